// Starting a program as the shell opens one (what a routing that opens a program
// does): the program, its parameters as one command-line text, and a working
// folder. Nothing waits for the program, nor reads what it returns.
#pragma once

#include <vector>

#include "platform/CString.h"

// Starts `program` with `parameters`, in `folder` when it is not empty. No shell
// reads the texts: the program's name is a name, and the parameters are split
// into arguments by the rules of the Windows command line (CommandLineArguments).
// Under Windows the shell's own open is used. False when it could not be started.
bool ShellOpenProgram(const CString& program, const CString& parameters, const CString& folder);

// The arguments of a command-line text by the Windows runtime's rules: blanks
// (space, tab) separate; double quotes group and are dropped; in a quoted part
// two double quotes give one; 2n backslashes before a double quote give n and the
// quote is markup, 2n+1 give n and a literal quote; other backslashes are kept.
std::vector<CString> CommandLineArguments(const CString& parameters);
