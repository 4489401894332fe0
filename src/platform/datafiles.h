// Where mavo finds its help file and its default INI file when they are
// named without a directory: the current directory first, then the user's
// configuration directory ($XDG_CONFIG_HOME/mavo/, by default
// ~/.config/mavo/), then the installed share/mavo/ (beside the program's
// bin/, and where the build was configured to install it).
#pragma once

#include <string>
#include <vector>

// The directories searched, in order, each ending in "/" ("./" first).
std::vector<std::string> DataFileDirectories();
// The file to open for a data file's name: a name with a directory is taken
// as it stands; a plain name is looked for (ignoring case, as every file
// look-up does) in DataFileDirectories(). "" when no place has it.
std::string FindDataFile(const char *name);
// The places searched, for the message when none has the file.
std::string DataFileSearchText();
