// ZipFile: the byte source under the zip reader.
#include "kel/ZipFile.h"

#include <algorithm>
#include <cstring>

// Serves reads at a logical position from either a memory block or a CFile. Small file requests
// are copied out of one cached block, while a remainder of kBlock or more goes straight to the
// caller's buffer. ReadFromFile moves the descriptor only when it stands elsewhere, so sequential
// reads need no seek. Both ways of opening close the previous source first.
bool ZipFile::Open(const CString& fileName) {
    Close();
    if (!m_file.Open(fileName, CFile::modeRead | CFile::shareDenyWrite)) return false;
    try {
        m_seekable = m_file.IsSeekable();
        if (m_seekable) {
            m_origin = m_file.GetPosition();
            const uint64_t length = m_file.GetLength();
            m_size = length > m_origin ? length - m_origin : 0;
        }
    } catch (const CFileException&) {
        m_file.Abort();
        return false;
    }
    m_filePos = 0;
    m_block = std::make_unique<unsigned char[]>(kBlock);
    return true;
}

void ZipFile::OpenMemory(const void* data, size_t size) {
    Close();
    static const unsigned char empty = 0;
    // Read and IsOpen recognise a memory source by a non-null m_memory, so null data gets a
    // placeholder address with size 0 and reads as empty.
    m_memory = data ? static_cast<const unsigned char*>(data) : &empty;
    m_size = data ? size : 0;
    m_seekable = true;
}

void ZipFile::Close() {
    m_file.Abort();
    m_memory = nullptr;
    m_seekable = m_error = false;
    m_origin = m_size = m_pos = m_filePos = 0;
    m_block.reset();
    m_blockStart = m_blockLength = 0;
}

uint32_t ZipFile::ReadFromFile(void* buffer, uint32_t count, uint64_t at) {
    try {
        if (at != m_filePos) {
            m_file.Seek(static_cast<int64_t>(m_origin + at), CFile::begin);
            m_filePos = at;
        }
        const uint32_t n = m_file.Read(buffer, count);
        m_filePos += n;
        return n;
    } catch (const CFileException&) {
        m_error = true;
        m_filePos = UINT64_MAX; // unknown: seek again next time
        return 0;
    }
}

uint32_t ZipFile::Read(void* buffer, uint32_t count) {
    unsigned char* out = static_cast<unsigned char*>(buffer);
    if (m_memory) {
        // A position past the end leaves 0 bytes instead of wrapping the unsigned subtraction.
        const uint64_t left = m_pos < m_size ? m_size - m_pos : 0;
        const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(count, left));
        if (n) std::memcpy(out, m_memory + m_pos, n);
        m_pos += n;
        return n;
    }
    if (!m_file.IsOpen()) {
        m_error = true;
        return 0;
    }
    uint32_t done = 0;
    while (done < count) {
        // With bytes 0 to 4095 cached, 100 bytes wanted at 4090 take 6 from here; the block is
        // then refilled from 4096 for the other 94.
        if (m_pos >= m_blockStart && m_pos < m_blockStart + m_blockLength) {
            const uint32_t at = static_cast<uint32_t>(m_pos - m_blockStart);
            const uint32_t n = std::min(count - done, m_blockLength - at);
            std::memcpy(out + done, m_block.get() + at, n);
            done += n;
            m_pos += n;
            continue;
        }
        if (count - done >= kBlock) { // large reads go straight to the caller
            const uint32_t n = ReadFromFile(out + done, count - done, m_pos);
            done += n;
            m_pos += n;
            break;
        }
        m_blockLength = ReadFromFile(m_block.get(), kBlock, m_pos);
        m_blockStart = m_pos;
        // Nothing came back, at the end or after a failure; the bytes gathered so far are still
        // returned.
        if (m_blockLength == 0) break;
    }
    return done;
}
