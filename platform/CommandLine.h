// CommandLine: the Windows rules by which a program's parameter text becomes
// its arguments, and the quoting that makes any text exactly one argument.
// Portable: the program launchers of every platform share them.
#pragma once

#include <string_view>
#include <vector>

#include "platform/CString.h"

// The arguments of a parameter text, as the C runtime of a Windows program
// reads its command line:
// - blanks and tabs outside double quotes separate arguments; a double quote
//   turns quoting on or off and is dropped; pieces quoted and not quoted with
//   nothing between them make one argument ("" alone is an empty argument);
// - 2n backslashes before a double quote give n backslashes and the quote
//   acts; 2n+1 give n backslashes and a literal quote;
// - inside quotes, two double quotes give one literal quote and quoting goes on;
// - any other backslash is literal; every other character is kept.
std::vector<CString> SplitCommandLine(std::u16string_view text);

// The text enclosed in double quotes so that SplitCommandLine reads it back as
// exactly one argument equal to it: each run of backslashes before a double
// quote, and the run before the closing quote, is doubled, then each double
// quote is escaped by a backslash.
CString QuoteCommandLineArgument(std::u16string_view value);

// The arguments, each quoted, separated by one blank: the parameter text that
// SplitCommandLine reads back as the same arguments.
CString JoinCommandLine(const std::vector<CString>& arguments);
