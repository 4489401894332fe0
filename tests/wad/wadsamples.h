// Small WAD files built in code for the tests of the WAD commands.
#pragma once

#include <string>
#include <vector>

struct SampleLump {
    std::string name;
    std::string data;
};

// The bytes of a WAD: header, lump data from offset 12 in order, directory.
std::string SampleWadBytes(const char *magic, const std::vector<SampleLump> &lumps);
// A level: its marker and the ten lumps, each with data that names the
// level and the lump (so copies can be told apart).
std::vector<SampleLump> SampleLevel(const std::string &marker, const std::string &tag);
void AppendSampleLumps(std::vector<SampleLump> &to, const std::vector<SampleLump> &from);

// A fresh directory for one test, removed by RemoveSampleDir.
std::string MakeSampleDir();
void RemoveSampleDir(const std::string &dir);
void WriteSampleFile(const std::string &path, const std::string &bytes);
std::string ReadSampleFile(const std::string &path);
bool SampleFileExists(const std::string &path);
