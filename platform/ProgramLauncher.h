// ProgramLauncher: starting another program the way the shell opens one:
// directly (never through a command interpreter), without waiting for it.
// Each platform gives its own implementation of StartProgram (platform/posix/,
// platform/win/).
#pragma once

#include <vector>

#include "platform/CString.h"

// Starts the program with the arguments, in the working folder (empty: the
// process's own), and returns at once: the program runs on its own and leaves
// nothing behind for this process to collect. A program without a path
// separator is looked for as the platform looks for commands; a relative
// path is taken from this process's folder. False when it
// could not be started: an empty program, a text holding U+0000 (which no
// argument can carry), or the platform refused it.
bool StartProgram(const CString& program, const std::vector<CString>& arguments, const CString& workingFolder);
