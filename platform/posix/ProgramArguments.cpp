// ProgramArguments's POSIX back-end: argv is taken as UTF-8.
#include "platform/ProgramArguments.h"

std::vector<CString> ProgramArguments(int argc, char** argv) {
    std::vector<CString> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(CString::FromUtf8(argv[i]));
    return arguments;
}
