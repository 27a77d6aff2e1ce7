// The arguments this process was started with, as texts. Under Windows they are
// read whole (UTF-16) from the process's own command line, since the narrow
// entry point passes them through the ANSI code page; elsewhere argv is UTF-8.
#pragma once

#include <vector>

#include "platform/CString.h"

// The arguments after the program's name.
std::vector<CString> ProgramArguments(int argc, char** argv);
