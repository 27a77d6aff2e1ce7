// ProgramArguments's Windows back-end: the wide command line, split by the
// system's own rules.
#include "platform/ProgramArguments.h"

#include "platform/win/Win32.h"
#include "platform/win/WideText.h"

std::vector<CString> ProgramArguments(int, char**) {
    std::vector<CString> arguments;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(FromWideText(wide[i]));
    LocalFree(wide);
    return arguments;
}
