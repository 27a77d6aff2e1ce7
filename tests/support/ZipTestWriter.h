// ZipTestWriter: builds zip archives in memory for the reader's tests, with the
// faults a test wants written into them (other methods, flags, CRCs, sizes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ZipTestEntry {
    std::string name;
    std::string data;
    uint16_t method = 8;          // 0 stored, 8 deflated (other values are written as stored)
    uint16_t flags = 0;           // bit 3 also writes a data descriptor and zero local sizes
    int localMethod = -1;         // the method the local header names, -1 for `method`
    int localNameLength = -1;     // the name length the local header gives, -1 for the real one
    int64_t crc = -1;             // the CRC-32 written, -1 for the real one
    int64_t localCrc = -1;        // the CRC-32 the local header gives, -1 for `crc`
    int64_t compressedSize = -1;  // the compressed size written in both headers, -1 for the real one
    int64_t uncompressedSize = -1;
    int64_t localOffset = -1;     // the local header offset the central header gives
    std::string localExtra;
    int localExtraLength = -1;    // the length the local header gives, -1 for the real one
    std::string centralExtra;
    std::string comment;
    uint16_t versionMadeBy = 20;  // MS-DOS host
    uint32_t externalAttributes = 0;
    uint16_t dosDate = (44 << 9) | (3 << 5) | 15; // 2024-03-15
    uint16_t dosTime = (13 << 11) | (45 << 5) | 10; // 13:45:20
    std::string rawData;          // when set, written as the entry's data in place of the packed bytes
};

class ZipTestWriter {
public:
    ZipTestEntry& Add(const std::string& name, const std::string& data, uint16_t method = 8);

    // The archive's bytes; `dataOffsets` gets where each entry's data start.
    std::string Build(std::vector<size_t>* dataOffsets = nullptr) const;

    // Raw deflate (window bits -15) of `data`.
    static std::string Deflate(const std::string& data);
    static uint32_t Crc(const std::string& data);

    std::vector<ZipTestEntry> entries;
    std::string prefix;   // bytes before the archive (offsets stay relative to the archive)
    std::string comment;
    uint16_t disk = 0, directoryDisk = 0;
    int entriesOnDisk = -1;   // -1 for the real count
    int64_t directoryOffset = -1;
    int64_t directorySize = -1;
};

// Bytes of text that compress poorly, the same for every seed.
std::string NoiseBytes(size_t count, uint32_t seed);
