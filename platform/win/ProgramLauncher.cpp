// ProgramLauncher under Windows: the shell's "open" (ShellExecuteW), shown
// normally, no owner window. The arguments go as one parameter text that the
// program's runtime splits back into the same arguments; a program given with a
// folder is made absolute from this process's folder first.
#include "platform/ProgramLauncher.h"

#include <filesystem>
#include <system_error>

#include "platform/CommandLine.h"
#include "platform/NativePath.h"
#include "platform/PathUtils.h"
#include "platform/win/Win32.h"
#include "platform/win/WideText.h"

bool StartProgram(const CString& program, const std::vector<CString>& arguments, const CString& workingFolder) {
    if (program.IsEmpty() || HasEmbeddedNul(program) || HasEmbeddedNul(workingFolder)) return false;
    for (const CString& argument : arguments)
        if (HasEmbeddedNul(argument)) return false;
    // The shell would open a folder in a window of its own, and start a program
    // in a folder that is not there.
    if (PathIsDirectory(program)) return false;
    if (!workingFolder.IsEmpty() && !PathIsDirectory(workingFolder)) return false;
    CString file = program;
    if (program.FindOneOf(u"/\\:") >= 0) {
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(NativePath(program), ec);
        if (ec) return false;
        file = FromNativePath(absolute);
    }
    const CString parameters = JoinCommandLine(arguments);
    const HINSTANCE result =
        ::ShellExecuteW(nullptr, L"open", WideText(file), parameters.IsEmpty() ? nullptr : WideText(parameters),
                        workingFolder.IsEmpty() ? nullptr : WideText(workingFolder), SW_SHOWNORMAL);
    // Above 32 is success, as the shell has always answered.
    return reinterpret_cast<intptr_t>(result) > 32;
}
