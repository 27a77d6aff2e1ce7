// CKELEngineCtrl: the handlers of the engine's notifications. The first error
// of a Compile is recorded; later ones are ignored.
#include <algorithm>
#include <memory>

#include "control/CKELEngineCtrl.h"
#include "control/EngineErrorCode.h"
#include "interview/HostMessages.h"
#include "platform/Format.h"

namespace {

CString TextOf(LPARAM lParam) {
    return lParam ? CString(reinterpret_cast<const char16_t*>(lParam)) : CString();
}

// The offending text: from the 1-based start (a start of 0 or below quotes
// from the first character), for the length, cut at the script's end.
CString OffendingText(const CString& script, int32_t start, int32_t length) {
    const int size = script.GetLength();
    const int from = std::clamp(start - 1, 0, size);
    const int count = std::clamp(length, 0, size - from);
    return script.Mid(from, count);
}

} // namespace

void CKELEngineCtrl::RecordError(int code, const char16_t* pattern, const CString& text) {
    if (m_compileError != engineNoError) return;
    m_compileError = code;
    m_errorMessage = FormatText(pattern, text);
}

LRESULT CKELEngineCtrl::OnScriptError(WPARAM, LPARAM lParam) {
    // The record is ours from receipt, recorded or not.
    const std::unique_ptr<ScriptErrorRecord> record(reinterpret_cast<ScriptErrorRecord*>(lParam));
    if (!record || m_compileError != engineNoError) return 0;
    m_errorCode = record->Code;
    m_errorStart = record->Start;
    m_errorLength = record->Length;
    m_errorScript = record->Script;
    RecordError(engineScriptError, u"Error in script near '%s'",
                OffendingText(record->Script, record->Start, record->Length));
    return 0;
}

LRESULT CKELEngineCtrl::OnUnknownProperty(WPARAM, LPARAM lParam) {
    RecordError(enginePropertyNotFound, u"Unkown property '%s'", TextOf(lParam));
    return 0;
}

LRESULT CKELEngineCtrl::OnUnknownContent(WPARAM, LPARAM lParam) {
    RecordError(engineContentNotFound, u"Unkown content '%s'", TextOf(lParam));
    return 0;
}

LRESULT CKELEngineCtrl::OnInfiniteLoop(WPARAM, LPARAM lParam) {
    RecordError(engineInfiniteLoop, u"Infinite loop '%s'", TextOf(lParam));
    return 0;
}

LRESULT CKELEngineCtrl::OnIgnoredNotification(WPARAM, LPARAM) { return 0; }
