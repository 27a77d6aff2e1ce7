// ZipCentralDirectory: the directory reader of a zip archive: finds the end record,
// walks the central headers, checks local headers and reads one entry's data.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <zlib.h>

#include "kel/ZipFile.h"
#include "kel/ZipResult.h"

class ZipCentralDirectory {
public:
    // One central directory header, without its variable parts.
    struct Header {
        uint16_t versionMadeBy = 0, versionNeeded = 0, flags = 0, method = 0, dosTime = 0, dosDate = 0;
        uint32_t crc = 0, compressedSize = 0, uncompressedSize = 0;
        uint16_t nameLength = 0, extraLength = 0, commentLength = 0, diskStart = 0, internalAttributes = 0;
        uint32_t externalAttributes = 0, localOffset = 0;
    };
    enum : uint16_t { flagEncrypted = 0x0001, flagDataDescriptor = 0x0008 };
    enum : uint16_t { methodStored = 0, methodDeflated = 8 };

    ZipCentralDirectory();
    ~ZipCentralDirectory();
    ZipCentralDirectory(const ZipCentralDirectory&) = delete;
    ZipCentralDirectory& operator=(const ZipCentralDirectory&) = delete;

    // Reads the end record of the open file; a ZipDirCode.
    ZipDirCode Open(ZipFile* file);
    void Close();

    int EntryCount() const { return m_entryCount; }
    uint64_t BytesBefore() const { return m_bytesBefore; }

    // Walks to entry `index` (0 <= index < count) and reads its header and name.
    ZipDirCode GoToEntry(int index);
    int CurrentIndex() const { return m_currentIndex; }
    const Header& CurrentHeader() const { return m_header; }
    const std::string& CurrentName() const { return m_name; }

    // Checks the current entry's local header against its central header and reads
    // the local extra field; gives where the entry's data start.
    ZipDirCode CheckLocalHeader(uint64_t& dataOffset);

    // Opens the current entry for reading (its local header checked again).
    ZipDirCode OpenEntry();
    bool IsEntryOpen() const { return m_read != nullptr; }
    // Bytes produced into `buffer`, at most `size` and the entry's bytes not yet
    // produced; -1 when a read failed before anything was produced.
    int ReadEntry(void* buffer, uint32_t size, ZipExtractInfo* info);
    // Frees the read state; ZD_BadCrc when the whole entry was read and its CRC-32 differs.
    ZipDirCode CloseEntry();

private:
    struct EntryRead;

    ZipDirCode FindEndRecord(uint64_t& position);
    bool ReadAt(uint64_t position, void* buffer, uint32_t count);
    ZipDirCode ReadCurrentHeader();

    ZipFile* m_file = nullptr;
    int m_entryCount = 0;
    uint32_t m_directorySize = 0;
    uint32_t m_directoryOffset = 0;
    uint64_t m_bytesBefore = 0;
    int m_currentIndex = -1; // -1: the walk starts again from the first header
    uint64_t m_currentPosition = 0;
    Header m_header;
    std::string m_name;
    std::unique_ptr<EntryRead> m_read;
};
