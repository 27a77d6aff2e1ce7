// ShellOpenProgram's Windows back-end: the shell's "open" with the texts as they
// are, shown normally, no owner window.
#include "platform/ShellOpen.h"

#include "platform/win/Win32.h"
#include "platform/win/WideText.h"

bool ShellOpenProgram(const CString& program, const CString& parameters, const CString& folder) {
    if (program.IsEmpty() || HasEmbeddedNul(program) || HasEmbeddedNul(parameters) || HasEmbeddedNul(folder))
        return false;
    const HINSTANCE result =
        ::ShellExecuteW(nullptr, L"open", WideText(program), parameters.IsEmpty() ? nullptr : WideText(parameters),
                        folder.IsEmpty() ? nullptr : WideText(folder), SW_SHOWNORMAL);
    // Above 32 is success, as the shell has always answered.
    return reinterpret_cast<intptr_t>(result) > 32;
}
