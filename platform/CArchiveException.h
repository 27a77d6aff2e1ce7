// CArchiveException: a stored stream that cannot be written or read, with the
// framework's causes.
#pragma once

#include "platform/CException.h"
#include "platform/CString.h"

class CArchiveException : public CException {
public:
    // The framework's numbering.
    enum {
        none = 0,
        genericException,
        readOnly,  // writing to a loading archive
        endOfFile, // the stream ended early
        writeOnly, // reading from a storing archive
        badIndex,  // a back-reference beyond the objects read so far
        badClass,  // an unknown or unexpected class
        badSchema, // a class stored with another schema
    };

    explicit CArchiveException(int cause = none, const CString& fileName = CString());

    const char* what() const noexcept override;

    int m_cause;
    CString m_strFileName;

protected:
    // The cause, then the file name when known.
    CString Message() const override;
};
