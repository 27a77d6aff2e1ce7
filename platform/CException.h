// CException: the base of the framework's exception kinds; thrown by value,
// caught by reference.
#pragma once

#include <exception>

#include "platform/Types.h"

// CString.h includes this header (for its bounds exception): the message
// form is declared over an incomplete CString.
class CString;

class CException : public std::exception {
public:
    const char* what() const noexcept override;

    // The message for the user in the framework's buffer form: at most
    // maxChars - 1 characters, then a terminator. False, with nothing written,
    // when maxChars is 0 or text is null. helpContext, when given, becomes 0.
    bool GetErrorMessage(char16_t* text, UINT maxChars, UINT* helpContext = nullptr) const;
    // The same message, cut to at most maxChars characters; a cut never
    // leaves half of a surrogate pair. Never empty for maxChars above 0.
    CString GetErrorMessage(UINT maxChars) const;

protected:
    // The whole message: what() with a capital, never empty. Kinds that
    // know a file name add it (MessageWithFile).
    virtual CString Message() const;
    // That text, then ": " and the file name when there is one.
    CString MessageWithFile(const CString& fileName) const;
};
