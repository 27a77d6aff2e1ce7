// CException: the base of the framework's exception kinds, and their messages.
#include "platform/CException.h"

#include <algorithm>

#include "platform/CString.h"

const char* CException::what() const noexcept { return "framework exception"; }

CString CException::Message() const {
    CString text = CString::FromUtf8(what());
    if (text.IsEmpty()) text = u"Framework exception";
    text.SetAt(0, FoldAsciiUpper(text[0]));
    return text;
}

CString CException::MessageWithFile(const CString& fileName) const {
    CString text = CException::Message();
    if (!fileName.IsEmpty()) text += u": " + fileName;
    return text;
}

CString CException::GetErrorMessage(UINT maxChars) const {
    CString text = Message();
    if (static_cast<UINT>(text.GetLength()) <= maxChars) return text;
    int keep = static_cast<int>(maxChars);
    // A high surrogate at the cut would stand alone.
    if (keep > 0 && text[keep - 1] >= 0xD800 && text[keep - 1] <= 0xDBFF) --keep;
    return text.Left(keep);
}

bool CException::GetErrorMessage(char16_t* text, UINT maxChars, UINT* helpContext) const {
    if (helpContext) *helpContext = 0;
    if (!text || maxChars == 0) return false;
    const CString message = GetErrorMessage(maxChars - 1);
    std::copy_n(message.GetString(), message.GetLength(), text);
    text[message.GetLength()] = u'\0';
    return true;
}
