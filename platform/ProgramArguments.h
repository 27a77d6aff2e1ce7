// The arguments this process was started with, as texts. Under Windows they are
// read whole (UTF-16) from the process's own command line, since the narrow
// entry point passes them through the ANSI code page; elsewhere argv is UTF-8.
#pragma once

#include <string>
#include <vector>

#include "platform/CString.h"

// The arguments after the program's name.
std::vector<CString> ProgramArguments(int argc, char** argv);

// The same in UTF-8, for the command-line parsers of the tools.
inline std::vector<std::string> ProgramArgumentsUtf8(int argc, char** argv) {
    std::vector<std::string> utf8;
    for (const CString& argument : ProgramArguments(argc, argv)) utf8.push_back(argument.ToUtf8());
    return utf8;
}
