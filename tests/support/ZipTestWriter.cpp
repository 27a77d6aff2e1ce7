// ZipTestWriter: builds zip archives in memory for the reader's tests.
#include "tests/support/ZipTestWriter.h"

#include <zlib.h>

#include <stdexcept>

namespace {

// Turns a list of ZipTestEntry records into the bytes of a zip archive: Build writes each local
// header with its data, then the central directory, then the end record. Numbers go out
// little-endian through Put16 and Put32, and Pick chooses between a test's override and the real
// value. Deflate and Crc get the real bytes and checksums from zlib. NoiseBytes stands apart and
// makes data that depends only on its count and seed.
void Put16(std::string& out, uint32_t v) {
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}
void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
// Zero is a real override, as only negative values ask for the real one: Pick(0, 57) gives 0 and
// Pick(-1, 57) gives 57.
uint32_t Pick(int64_t wanted, uint32_t real) { return wanted < 0 ? real : static_cast<uint32_t>(wanted); }

} // namespace

// The reference points into the entries vector, so the next Add may reallocate and leave it
// dangling; set an entry's fields before adding another.
ZipTestEntry& ZipTestWriter::Add(const std::string& name, const std::string& data, uint16_t method) {
    ZipTestEntry entry;
    entry.name = name;
    entry.data = data;
    entry.method = method;
    entries.push_back(entry);
    return entries.back();
}

std::string ZipTestWriter::Deflate(const std::string& data) {
    z_stream s{};
    if (deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    // deflateBound gives an upper bound for the output, so one deflate call with Z_FINISH can end
    // the stream, and a result other than Z_STREAM_END is an error.
    std::string out(deflateBound(&s, data.size()) + 16, '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    s.avail_in = static_cast<uInt>(data.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    const int z = deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    if (z != Z_STREAM_END) throw std::runtime_error("deflate");
    return out;
}

uint32_t ZipTestWriter::Crc(const std::string& data) {
    return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

std::string ZipTestWriter::Build(std::vector<size_t>* dataOffsets) const {
    std::string archive;
    std::vector<uint32_t> localOffsets;
    std::vector<std::string> packed;
    for (const ZipTestEntry& e : entries) {
        // rawData wins over the method, yet the CRC and the uncompressed size still come from
        // e.data, so a test can describe one content and store another.
        std::string data = !e.rawData.empty() ? e.rawData : e.method == 8 ? Deflate(e.data) : e.data;
        const uint32_t crc = Pick(e.crc, Crc(e.data));
        const uint32_t csize = Pick(e.compressedSize, static_cast<uint32_t>(data.size()));
        const uint32_t usize = Pick(e.uncompressedSize, static_cast<uint32_t>(e.data.size()));
        const bool descriptor = (e.flags & 8) != 0;
        localOffsets.push_back(static_cast<uint32_t>(archive.size()));
        Put32(archive, 0x04034b50);
        Put16(archive, 20);
        Put16(archive, e.flags);
        Put16(archive, e.localMethod < 0 ? e.method : static_cast<uint16_t>(e.localMethod));
        Put16(archive, e.dosTime);
        Put16(archive, e.dosDate);
        // With bit 3 set the three fields are zero here and the descriptor after the data carries
        // the values, so localCrc has no effect then.
        Put32(archive, descriptor ? 0 : Pick(e.localCrc, crc));
        Put32(archive, descriptor ? 0 : csize);
        Put32(archive, descriptor ? 0 : usize);
        Put16(archive, e.localNameLength < 0 ? static_cast<uint32_t>(e.name.size()) : uint32_t(e.localNameLength));
        Put16(archive, e.localExtraLength < 0 ? static_cast<uint32_t>(e.localExtra.size()) : uint32_t(e.localExtraLength));
        archive += e.name;
        archive += e.localExtra;
        if (dataOffsets) dataOffsets->push_back(prefix.size() + archive.size());
        archive += data;
        if (descriptor) {
            Put32(archive, 0x08074b50);
            Put32(archive, crc);
            Put32(archive, csize);
            Put32(archive, usize);
        }
        // The directory pass needs the stored length of each entry; the move comes after the last
        // use of data.
        packed.push_back(std::move(data));
    }
    const uint32_t directoryStart = static_cast<uint32_t>(archive.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const ZipTestEntry& e = entries[i];
        Put32(archive, 0x02014b50);
        Put16(archive, e.versionMadeBy);
        Put16(archive, 20);
        Put16(archive, e.flags);
        Put16(archive, e.method);
        Put16(archive, e.dosTime);
        Put16(archive, e.dosDate);
        Put32(archive, Pick(e.crc, Crc(e.data)));
        Put32(archive, Pick(e.compressedSize, static_cast<uint32_t>(packed[i].size())));
        Put32(archive, Pick(e.uncompressedSize, static_cast<uint32_t>(e.data.size())));
        Put16(archive, static_cast<uint32_t>(e.name.size()));
        Put16(archive, static_cast<uint32_t>(e.centralExtra.size()));
        Put16(archive, static_cast<uint32_t>(e.comment.size()));
        Put16(archive, 0);
        Put16(archive, 0);
        Put32(archive, e.externalAttributes);
        Put32(archive, Pick(e.localOffset, localOffsets[i]));
        archive += e.name;
        archive += e.centralExtra;
        archive += e.comment;
    }
    // Measured before the end record is appended, so it covers the central headers alone.
    const uint32_t directoryLength = static_cast<uint32_t>(archive.size()) - directoryStart;
    Put32(archive, 0x06054b50);
    Put16(archive, disk);
    Put16(archive, directoryDisk);
    Put16(archive, entriesOnDisk < 0 ? static_cast<uint32_t>(entries.size()) : uint32_t(entriesOnDisk));
    // The total stays real when entriesOnDisk is overridden, so the two counts can be made to
    // disagree.
    Put16(archive, static_cast<uint32_t>(entries.size()));
    Put32(archive, Pick(directorySize, directoryLength));
    Put32(archive, Pick(directoryOffset, directoryStart));
    Put16(archive, static_cast<uint32_t>(comment.size()));
    archive += comment;
    return prefix + archive;
}

std::string NoiseBytes(size_t count, uint32_t seed) {
    std::string out(count, '\0');
    // Adding 1 keeps seed 0 from starting at zero, where xorshift would stay for good: x starts at
    // 1, becomes 0x42021 after the three shifts, and the first byte is 0x21.
    uint32_t x = seed * 2654435761u + 1;
    for (char& c : out) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x & 0xFF);
    }
    return out;
}
