// ZipCentralDirectory: the directory reader of a zip archive.
#include "kel/ZipCentralDirectory.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/LittleEndian.h"

namespace {

// Signatures as little-endian numbers: 0x06054b50 stands in the file as the bytes 50 4B 05 06.
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kLocalSignature = 0x04034b50;
// The sizes of the fixed parts only; names, extra fields and comments follow them with lengths of
// their own.
constexpr uint32_t kEndRecordSize = 22;
constexpr uint32_t kCentralHeaderSize = 46;
constexpr uint32_t kLocalHeaderSize = 30;
constexpr uint64_t kEndSearchLimit = 65535;
constexpr uint32_t kEndWindow = 1024;
constexpr uint32_t kReadBufferSize = 16384;

} // namespace

struct ZipCentralDirectory::EntryRead {
    std::unique_ptr<unsigned char[]> buffer;
    // Stored entries use next_in and avail_in too, as a plain cursor over the buffer; only
    // deflated ones initialize the stream for inflate.
    z_stream stream{};
    bool inflating = false;
    bool finished = false; // the deflate stream ended, or inflate failed
    uint16_t method = 0;
    // Kept per entry because ReadAt seeks every time, so other reads of the file in between don't
    // disturb an extraction.
    uint64_t dataPosition = 0; // the next compressed byte
    uint32_t compressedLeft = 0;
    uint32_t uncompressedLeft = 0;
    uint32_t total = 0;
    uint32_t crc = 0;
    uint32_t expectedCrc = 0;
};

ZipCentralDirectory::ZipCentralDirectory() = default;
// Closing the entry runs inflateEnd, which freeing EntryRead alone would not do.
ZipCentralDirectory::~ZipCentralDirectory() { CloseEntry(); }

bool ZipCentralDirectory::ReadAt(uint64_t position, void* buffer, uint32_t count) {
    m_file->Seek(position);
    return m_file->Read(buffer, count) == count;
}

// Finding nothing is not an error code here: the result is ZD_Ok with position 0, which Open
// checks.
ZipDirCode ZipCentralDirectory::FindEndRecord(uint64_t& position) {
    position = 0;
    if (!m_file->CanSeek()) return ZD_Ok;
    const uint64_t size = m_file->Size();
    const uint64_t limit = std::min(size, kEndSearchLimit);
    unsigned char window[kEndWindow + 4];
    // Windows of 1028 bytes stepping back by 1024, so a signature across two is seen.
    for (uint64_t back = 4; back < limit;) {
        back = std::min(back + kEndWindow, limit);
        const uint64_t start = size - back;
        const uint32_t length = static_cast<uint32_t>(std::min<uint64_t>(kEndWindow + 4, back));
        if (!ReadAt(start, window, length)) break;
        // Runs from the last place where four bytes fit down to 0, so the signature nearest the
        // end of the file wins.
        for (uint32_t i = length - 3; i-- > 0;) {
            if (ReadLE32(window + i) == kEndSignature) {
                position = start + i;
                return ZD_Ok;
            }
        }
    }
    return ZD_Ok;
}

ZipDirCode ZipCentralDirectory::Open(ZipFile* file) {
    Close();
    m_file = file;
    uint64_t endPosition = 0;
    FindEndRecord(endPosition);
    unsigned char record[kEndRecordSize];
    // A record at position 0 counts as none, as it always has.
    if (endPosition == 0 || !ReadAt(endPosition, record, kEndRecordSize)) {
        m_file = nullptr;
        return ZD_Error;
    }
    const uint16_t disk = ReadLE16(record + 4), directoryDisk = ReadLE16(record + 6);
    const uint16_t entriesHere = ReadLE16(record + 8), entries = ReadLE16(record + 10);
    m_directorySize = ReadLE32(record + 12);
    m_directoryOffset = ReadLE32(record + 16);
    // Added in 64 bits, since two 32-bit fields could wrap and slip past the comparison with
    // endPosition.
    const uint64_t directoryEnd = uint64_t(m_directoryOffset) + m_directorySize;
    // Accepts just archives on a single disk whose directory ends at or before the end record.
    if (disk != 0 || directoryDisk != 0 || entriesHere != entries || directoryEnd > endPosition) {
        m_file = nullptr;
        return ZD_BadZip;
    }
    // Bytes put in front of the archive shift every stored offset. With the end record at 5000,
    // offset 3800 and size 700, the directory should end at 4500, so 500 is added to each offset
    // from then on.
    m_bytesBefore = endPosition - directoryEnd;
    m_entryCount = entries;
    // No header is loaded yet; -1 makes GoToEntry begin at the first one.
    m_currentIndex = -1;
    return ZD_Ok;
}

void ZipCentralDirectory::Close() {
    CloseEntry();
    m_file = nullptr;
    m_entryCount = 0;
    m_directorySize = m_directoryOffset = 0;
    m_bytesBefore = 0;
    m_currentIndex = -1;
    m_currentPosition = 0;
    m_header = Header();
    m_name.clear();
}

ZipDirCode ZipCentralDirectory::ReadCurrentHeader() {
    unsigned char h[kCentralHeaderSize];
    if (!ReadAt(m_currentPosition, h, kCentralHeaderSize)) return ZD_Error;
    if (ReadLE32(h) != kCentralSignature) return ZD_BadZip;
    Header& c = m_header;
    c.versionMadeBy = ReadLE16(h + 4);
    c.versionNeeded = ReadLE16(h + 6);
    c.flags = ReadLE16(h + 8);
    c.method = ReadLE16(h + 10);
    c.dosTime = ReadLE16(h + 12);
    c.dosDate = ReadLE16(h + 14);
    c.crc = ReadLE32(h + 16);
    c.compressedSize = ReadLE32(h + 20);
    c.uncompressedSize = ReadLE32(h + 24);
    c.nameLength = ReadLE16(h + 28);
    c.extraLength = ReadLE16(h + 30);
    c.commentLength = ReadLE16(h + 32);
    c.diskStart = ReadLE16(h + 34);
    c.internalAttributes = ReadLE16(h + 36);
    c.externalAttributes = ReadLE32(h + 38);
    c.localOffset = ReadLE32(h + 42);
    m_name.resize(c.nameLength);
    // The name follows the fixed part directly, so this read goes on from the current position
    // without a seek. The bytes are kept undecoded.
    if (c.nameLength && m_file->Read(m_name.data(), c.nameLength) != c.nameLength) return ZD_Error;
    return ZD_Ok;
}

// Headers vary in length, so an entry is reached only by walking from an earlier one. Rising
// indexes continue from the current header, while a lower index starts over at the first.
ZipDirCode ZipCentralDirectory::GoToEntry(int index) {
    if (!m_file || index < 0 || index >= m_entryCount) return ZD_BadState;
    if (m_currentIndex < 0 || index < m_currentIndex) {
        m_currentIndex = 0;
        m_currentPosition = m_bytesBefore + m_directoryOffset;
        if (const ZipDirCode r = ReadCurrentHeader()) {
            // m_header may be half replaced after a failure; -1 keeps it from being used and makes
            // the next call start over.
            m_currentIndex = -1;
            return r;
        }
    }
    while (m_currentIndex < index) {
        // Still uses the lengths of the header being left, so it must come before the next read.
        // With an 8-byte name, no extra field and no comment, the step is 54 bytes.
        m_currentPosition += kCentralHeaderSize + uint64_t(m_header.nameLength) + m_header.extraLength +
                             m_header.commentLength;
        ++m_currentIndex;
        if (const ZipDirCode r = ReadCurrentHeader()) {
            m_currentIndex = -1;
            return r;
        }
    }
    return ZD_Ok;
}

// Needs a successful GoToEntry first, as it compares the local header with the current directory
// header.
ZipDirCode ZipCentralDirectory::CheckLocalHeader(uint64_t& dataOffset) {
    if (!m_file || m_currentIndex < 0) return ZD_BadState;
    const uint64_t position = m_bytesBefore + m_header.localOffset;
    unsigned char h[kLocalHeaderSize];
    if (!ReadAt(position, h, kLocalHeaderSize)) return ZD_Error;
    if (ReadLE32(h) != kLocalSignature) return ZD_BadZip;
    const uint16_t flags = ReadLE16(h + 6), method = ReadLE16(h + 8);
    if (method != m_header.method || (method != methodStored && method != methodDeflated)) return ZD_BadZip;
    // With the data descriptor flag the CRC and sizes may follow the data instead of standing in
    // the local header, so they are compared only when neither header has the flag.
    if (!((flags | m_header.flags) & flagDataDescriptor) &&
        (ReadLE32(h + 14) != m_header.crc || ReadLE32(h + 18) != m_header.compressedSize ||
         ReadLE32(h + 22) != m_header.uncompressedSize))
        return ZD_BadZip;
    if (ReadLE16(h + 26) != m_header.nameLength) return ZD_BadZip;
    // The local extra field can differ in length from the directory's, so the data offset must use
    // this one.
    const uint16_t extraLength = ReadLE16(h + 28);
    const uint64_t extraPosition = position + kLocalHeaderSize + m_header.nameLength;
    unsigned char extra[512];
    m_file->Seek(extraPosition);
    // The content is not used; reading it through proves that the file reaches the start of the
    // data.
    for (uint32_t left = extraLength; left > 0;) {
        const uint32_t n = std::min<uint32_t>(left, sizeof extra);
        if (m_file->Read(extra, n) != n) return ZD_Error;
        left -= n;
    }
    // A local header at 100 with an 8-byte name and 20 extra bytes puts the data at 100 + 30 + 8 +
    // 20 = 158.
    dataOffset = extraPosition + extraLength;
    return ZD_Ok;
}

ZipDirCode ZipCentralDirectory::OpenEntry() {
    CloseEntry();
    uint64_t dataOffset = 0;
    if (const ZipDirCode r = CheckLocalHeader(dataOffset)) return r;
    // The nothrow form lets a failed allocation return ZD_NoMemory instead of throwing.
    std::unique_ptr<EntryRead> read(new (std::nothrow) EntryRead);
    if (!read) return ZD_NoMemory;
    read->buffer.reset(new (std::nothrow) unsigned char[kReadBufferSize]);
    if (!read->buffer) return ZD_NoMemory;
    read->method = m_header.method;
    read->dataPosition = dataOffset;
    read->compressedLeft = m_header.compressedSize;
    read->uncompressedLeft = m_header.uncompressedSize;
    read->expectedCrc = m_header.crc;
    if (read->method == methodDeflated) {
        // Negative window bits select raw deflate data, because zip entries carry no zlib header
        // or trailer.
        if (inflateInit2(&read->stream, -MAX_WBITS) != Z_OK) return ZD_NoMemory;
        // Set only after a successful init, since CloseEntry calls inflateEnd on the strength of
        // it.
        read->inflating = true;
    }
    m_read = std::move(read);
    return ZD_Ok;
}

int ZipCentralDirectory::ReadEntry(void* buffer, uint32_t size, ZipExtractInfo* info) {
    if (!m_read) return ZD_NoOpenEntry;
    EntryRead& r = *m_read;
    unsigned char* out = static_cast<unsigned char*>(buffer);
    // Limits the output to the caller's buffer, to what the header still declares, and to what the
    // int return value can express.
    const uint32_t room = std::min({size, r.uncompressedLeft, uint32_t(INT32_MAX)});
    uint32_t produced = 0;
    bool failed = false;
    while (produced < room && !r.finished) {
        // Refills only once the buffer is used up, because next_in is reset to its start and
        // unread input would be lost.
        if (r.stream.avail_in == 0 && r.compressedLeft > 0) {
            const uint32_t n = std::min(kReadBufferSize, r.compressedLeft);
            if (!ReadAt(r.dataPosition, r.buffer.get(), n)) {
                failed = true;
                break;
            }
            r.dataPosition += n;
            r.compressedLeft -= n;
            r.stream.next_in = r.buffer.get();
            r.stream.avail_in = n;
        }
        if (r.method == methodStored) {
            // The compressed data ended before the declared size; the entry then stays incomplete.
            if (r.stream.avail_in == 0) break;
            const uint32_t n = std::min(r.stream.avail_in, room - produced);
            std::memcpy(out + produced, r.stream.next_in, n);
            r.stream.next_in += n;
            r.stream.avail_in -= n;
            produced += n;
            continue;
        }
        const uInt inBefore = r.stream.avail_in;
        r.stream.next_out = out + produced;
        r.stream.avail_out = room - produced;
        const int z = inflate(&r.stream, Z_SYNC_FLUSH);
        const uint32_t made = (room - produced) - r.stream.avail_out;
        produced += made;
        // Z_BUF_ERROR only means that no progress was possible, so it isn't treated as damage. Any
        // other error ends the entry, but bytes made before it still count.
        if (z == Z_STREAM_END || (z != Z_OK && z != Z_BUF_ERROR)) {
            r.finished = true;
            break;
        }
        // No progress: the input is spent (a refill came before, whenever one could).
        if (made == 0 && r.stream.avail_in == inBefore) break;
    }
    // Continues the running CRC over this call's output alone, so a read in pieces gives the same
    // value as a single read.
    if (produced) r.crc = static_cast<uint32_t>(crc32(r.crc, out, produced));
    r.total += produced;
    r.uncompressedLeft -= produced;
    if (info) {
        info->produced = produced;
        info->total = r.total;
        // Judged by the declared size, not by the end of the deflate stream.
        info->complete = r.uncompressedLeft == 0;
        info->crcMatched = info->complete && r.crc == r.expectedCrc;
    }
    // After a read error, bytes already produced are delivered first. The position was not
    // advanced, so the next call tries the same block again and reports the error if it still
    // fails.
    if (failed && produced == 0) return ZD_Error;
    return static_cast<int>(produced);
}

ZipDirCode ZipCentralDirectory::CloseEntry() {
    if (!m_read) return ZD_NoOpenEntry;
    // Must be worked out before m_read is reset. An entry closed before all its bytes were read
    // has no final CRC to compare and gives ZD_Ok.
    const bool badCrc = m_read->uncompressedLeft == 0 && m_read->crc != m_read->expectedCrc;
    if (m_read->inflating) inflateEnd(&m_read->stream);
    m_read.reset();
    return badCrc ? ZD_BadCrc : ZD_Ok;
}
