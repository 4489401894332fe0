/*
 * Formats the message and ends the argument list before throwing it as BuildAbort.
 */
#include "nodebuilder/buildfail.h"

#include <cstdarg>

#include "platform/text.h"

void AbortBuild(const char *format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatTextList(format, args);
    va_end(args);
    throw BuildAbort{text};
}
