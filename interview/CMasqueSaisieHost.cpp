// CMasqueSaisie: the notifications sent to the host window on behalf of the
// text passes and survey functions. Without a host window nothing is sent and
// nothing is allocated.
#include <memory>

#include "interview/CMasqueSaisie.h"
#include "interview/HostMessages.h"
#include "platform/CWnd.h"

namespace {

LPARAM TextParam(const CString& text) { return reinterpret_cast<LPARAM>(text.GetString()); }

} // namespace

bool CMasqueSaisie::HasHostWindow() const { return m_pHost && IsWindow(m_pHost->GetSafeHwnd()); }

bool CMasqueSaisie::SendToHost(UINT message, WPARAM wParam, LPARAM lParam) const {
    if (!m_pHost) return false;
    return DeliverMessage(m_pHost->GetSafeHwnd(), message, wParam, lParam);
}

void CMasqueSaisie::ReportScriptError(const CString& script, int32_t code, int32_t start, int32_t length) const {
    if (!HasHostWindow()) return;
    auto record = std::make_unique<ScriptErrorRecord>();
    record->Script = script;
    record->Code = code;
    record->Start = start;
    record->Length = length;
    // The host owns the record once it received it; undelivered, it is ours to free.
    if (SendToHost(WM_SCRIPT_ERROR, 0, reinterpret_cast<LPARAM>(record.get()))) record.release();
}

void CMasqueSaisie::NotifyUnknownQuestion(const CString& shortcut, const CString& argument) const {
    SendToHost(WM_UNKNOWN_QUESTION, static_cast<WPARAM>(TextParam(shortcut)), TextParam(argument));
}

void CMasqueSaisie::NotifyEvaluationFailed(int code, const CString& script) const {
    // The code travels by its bits, as a negative code would in a message parameter.
    SendToHost(WM_SCRIPT_RUN_FAILED, static_cast<WPARAM>(static_cast<intptr_t>(code)), TextParam(script));
}

void CMasqueSaisie::NotifyInfiniteLoop(const CString& text) const { SendToHost(WM_INFINITE_LOOP, 0, TextParam(text)); }

void CMasqueSaisie::NotifyUnknownMarker(const CString& name) const {
    SendToHost(WM_UNKNOWN_MARKER, 0, TextParam(name));
}
