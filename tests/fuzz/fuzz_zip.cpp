// libFuzzer target: arbitrary bytes opened as a zip archive (memory form), every
// entry listed and extracted, by chunks and whole; nothing may crash or leak, and
// the reports of the extraction must add up.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kel/ZipArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ZipArchive archive;
    if (archive.OpenMemory(data, size) != ZR_Ok) return 0;
    ZipEntry entry;
    if (archive.GetEntry(-1, entry) != ZR_Ok || entry.m_index != archive.GetEntryCount()) std::abort();
    const int count = archive.GetEntryCount();
    // Chunk sizes from the input, so both small and whole-buffer reads are tried.
    const uint32_t chunk = 1 + (size ? data[size / 2] : 0) * 67;
    std::string buffer(chunk, '\0');
    for (int i = 0; i < count && i < 512; ++i) {
        if (archive.GetEntry(i, entry) != ZR_Ok) continue;
        uint64_t produced = 0;
        ZipExtractInfo info;
        int r;
        while ((r = archive.Extract(i, buffer.data(), chunk, ZM_Memory, &info)) == ZR_More) {
            produced += info.produced;
            if (info.produced == 0 || info.produced > chunk || info.total != produced) std::abort();
            if (produced > (64u << 20)) break; // a bomb: enough seen
        }
        if (r != ZR_More && produced > entry.m_uncompressedSize) std::abort();
        std::string whole;
        if (archive.ExtractWhole(i, whole, 1u << 20) == ZR_Ok && whole.size() != entry.m_uncompressedSize)
            std::abort();
    }
    // Backwards, so the walk restarts from the first header.
    for (int i = count - 1; i >= 0 && i >= count - 8; --i) archive.GetEntry(i, entry);
    return 0;
}
