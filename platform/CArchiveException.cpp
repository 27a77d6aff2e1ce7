// CArchiveException: a stored stream that cannot be written or read.
#include "platform/CArchiveException.h"

// Pairs a cause code with a file name; the message is looked up from the code only when asked for.
CArchiveException::CArchiveException(int cause, const CString& fileName)
    : m_cause(cause), m_strFileName(fileName) {}

const char* CArchiveException::what() const noexcept {
    static const char* const kText[] = {
        "no archive error", "archive error", "write to a loading archive", "unexpected end of archive",
        "read from a storing archive", "bad object index in archive", "bad class in archive",
        "bad schema in archive"};
    // Text is indexed by cause, so its order must match the enum; an out-of-range cause reads as
    // "archive error".
    if (m_cause < none || m_cause > badSchema) return kText[genericException];
    return kText[m_cause];
}

CString CArchiveException::Message() const { return MessageWithFile(m_strFileName); }
