// CFile: the framework's file class over the system's file (a POSIX descriptor, or
// a Windows handle opened by its UTF-16 path); paths are UTF-16 inside. Failures
// raise CFileException.
#pragma once

#include <cstdint>

#include "platform/CFileException.h"
#include "platform/CString.h"
#include "platform/Types.h"

class CFile {
public:
    // The framework's open flags (the access bits, then the share and create bits).
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    // Opens at once; raises CFileException on failure.
    CFile(const CString& fileName, UINT openFlags);
    ~CFile(); // closes without raising
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // False on failure, with the cause in *error when given; never raises.
    bool Open(const CString& fileName, UINT openFlags, CFileException* error = nullptr);
    // Bytes read, fewer only at the end of the file.
    UINT Read(void* buffer, UINT count);
    // Writes all bytes or raises.
    void Write(const void* buffer, UINT count);
    // The new position from the start of the file.
    uint64_t Seek(int64_t offset, SeekPosition from);
    uint64_t SeekToBegin() { return Seek(0, begin); }
    uint64_t SeekToEnd() { return Seek(0, end); }
    uint64_t GetPosition() const;
    uint64_t GetLength() const;
    void Flush();
    // Raises when closing loses written data; Abort closes and never raises.
    void Close();
    void Abort();

    bool IsOpen() const { return m_file != kNoFile; }
    // A regular disk file, as opposed to a pipe or a device (what GetFileType tells).
    bool IsSeekable() const;
    const CString& GetFilePath() const { return m_fileName; }

private:
    [[noreturn]] void ThrowLastError() const;

    static constexpr intptr_t kNoFile = -1; // no descriptor, and Windows' invalid handle
    intptr_t m_file = kNoFile;
    CString m_fileName;
};
