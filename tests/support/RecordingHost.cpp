/*
 * Logs each message the window receives, copying the text behind lParam for the message numbers
 * that carry one, so that tests can check them afterwards.
 */
#include "tests/support/RecordingHost.h"

#include "platform/CString.h"

namespace {

// WM_USER + 0x59 to 0x5C and 0x5F carry a text in lParam.
bool CarriesText(UINT message) {
    return (message >= WM_USER + 0x59 && message <= WM_USER + 0x5C) || message == WM_USER + 0x5F;
}

} // namespace

std::vector<UINT> RecordingHost::Messages() const {
    std::vector<UINT> out;
    for (const Notice& n : notices) out.push_back(n.message);
    return out;
}

LRESULT RecordingHost::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    std::string text;
    // The text is copied during the call, so the notice does not depend on the sender's buffer; a
    // null lParam leaves it empty.
    if (CarriesText(message) && lParam) text = CString(reinterpret_cast<const char16_t*>(lParam)).ToUtf8();
    notices.push_back({message, wParam, text});
    return 0;
}
