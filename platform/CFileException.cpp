// CFileException: a file operation that failed, with the framework's cause codes.
#include "platform/CFileException.h"

#include <cerrno>

// Holds the cause code, errno value and file name of a failed file operation, folds errno values
// into causes and gives each cause a fixed text. The constructor stores its arguments as they are
// and does not derive the cause from osError, so code that has only an errno value calls
// CauseFromErrno first.
CFileException::CFileException(int cause, int osError, const CString& fileName)
    : m_cause(cause), m_osError(osError), m_strFileName(fileName) {}

int CFileException::CauseFromErrno(int error) {
    switch (error) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return accessDenied; // opening a folder as a file is refused as access
    case EBADF: return invalidFile;
    case EBUSY: return sharingViolation;
    case ENOLCK: return lockViolation;
    case ENOSPC:
#ifdef EDQUOT // not every C library has quotas
    case EDQUOT:
#endif
    case EFBIG: return diskFull;
    case EIO: return hardIO;
    case ESPIPE:
    case EOVERFLOW: return badSeek;
    default: return genericException;
    }
}

const char* CFileException::what() const noexcept {
    // Indexed by the cause, so the order must follow the enum in the header: diskFull is 13 and
    // picks "disk full".
    static const char* const kText[] = {
        "no file error", "file error", "file not found", "bad path", "too many open files",
        "access denied", "invalid file", "cannot remove the current folder", "folder full",
        "bad seek", "hardware I/O error", "sharing violation", "lock violation", "disk full",
        "end of file"};
    // m_cause is a public int and can hold a number outside the enum, which would index past the
    // table.
    if (m_cause < none || m_cause > endOfFile) return kText[genericException];
    return kText[m_cause];
}

CString CFileException::Message() const { return MessageWithFile(m_strFileName); }
