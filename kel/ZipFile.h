// ZipFile: the byte source under the zip reader, a file opened for reading or a
// memory block, with offsets counted from where it stood when opened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/CFile.h"
#include "platform/CString.h"

class ZipFile {
public:
    ZipFile() = default;
    ZipFile(const ZipFile&) = delete;
    ZipFile& operator=(const ZipFile&) = delete;

    bool Open(const CString& fileName);
    // The block must outlive the file; it is not copied.
    void OpenMemory(const void* data, size_t size);
    void Close();

    bool IsOpen() const { return m_memory != nullptr || m_file.IsOpen(); }
    bool CanSeek() const { return m_seekable; }
    bool HasError() const { return m_error; }

    // Bytes copied from the current position, fewer at the end or on a failed read
    // (which sets the error flag).
    uint32_t Read(void* buffer, uint32_t count);
    // Moves to an offset from the origin; the move itself is checked by the next read.
    void Seek(uint64_t offset) { m_pos = offset; }
    uint64_t Tell() const { return m_pos; }
    // Bytes from the origin to the end.
    uint64_t Size() const { return m_size; }

private:
    uint32_t ReadFromFile(void* buffer, uint32_t count, uint64_t at);

    CFile m_file;
    const unsigned char* m_memory = nullptr;
    bool m_seekable = false;
    bool m_error = false;
    uint64_t m_origin = 0;
    uint64_t m_size = 0;
    uint64_t m_pos = 0;
    uint64_t m_filePos = 0; // where the descriptor stands, from the origin

    // Small reads (headers, names) go through one block of the file.
    static constexpr uint32_t kBlock = 4096;
    std::unique_ptr<unsigned char[]> m_block;
    uint64_t m_blockStart = 0;
    uint32_t m_blockLength = 0;
};
