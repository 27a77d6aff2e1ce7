// CFileException: a file operation that failed, with the framework's cause codes.
#pragma once

#include "platform/CException.h"
#include "platform/CString.h"

class CFileException : public CException {
public:
    // The framework's numbering; stored files and messages may carry it.
    enum {
        none = 0,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    explicit CFileException(int cause = none, int osError = -1, const CString& fileName = CString());

    // The cause for an errno value of the host (genericException when none fits).
    static int CauseFromErrno(int error);

    const char* what() const noexcept override;

    int m_cause;
    int m_osError; // errno of the failing call, -1 when there is none
    CString m_strFileName;

protected:
    // The cause, then the file name when known.
    CString Message() const override;
};
