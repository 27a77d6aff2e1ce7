// Benchmark of the zip reader over a package-sized archive (200 deflated files of 50 KB
// and a descriptor): listing, and listing with whole extraction, beside a bare zlib
// loop over the same entries (stdio reads, raw inflate, CRC-32) as the floor.
#include <zlib.h>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kel/ZipArchive.h"
#include "platform/LittleEndian.h"
#include "tests/support/ZipTestWriter.h"

namespace {

const int kFiles = 200;
// 51,200 bytes a page, so the extraction benchmarks report 200 * 51,200 = 10,240,000 bytes a pass.
// The small descriptor is extracted as well but left out of that figure.
const size_t kFileSize = 50 * 1024;

// Page-like text: repeated markup with numbers that vary, so it packs about as HTML does.
std::string PageText(int file) {
    std::string text;
    for (int line = 0; text.size() < kFileSize; ++line)
        text += "<div class=\"row r" + std::to_string((line * 7 + file) % 13) + "\"><span>{% Q" +
                std::to_string(line % 40) + " %}</span> value " + std::to_string(line * 31 + file) + "</div>\n";
    // The loop overshoots by up to a line; the cut, which may fall inside a tag, makes each page
    // exactly the size that the throughput figures assume.
    text.resize(kFileSize);
    return text;
}

struct Package {
    Package() {
        ZipTestWriter w;
        // Method 8 is deflate in the zip format. The zlib loop inflates each entry without looking
        // at its method, so every entry here has to be added with it.
        w.Add("Config.xml", "<?xml version=\"1.0\"?><Kel Name=\"bench\"/>", 8);
        for (int i = 0; i < kFiles; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "resources/dynamic/page%03d.html", i);
            w.Add(name, PageText(i), 8);
        }
        path = (std::filesystem::temp_directory_path() / ("ket-bench-" + std::to_string(::getpid()) + ".zip")).string();
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before a benchmark opens it.
        std::ofstream(path, std::ios::binary) << w.Build();
    }
    ~Package() { std::filesystem::remove(path); }
    std::string path;
};

const Package& ThePackage() {
    static const Package package;
    return package;
}

void BM_ZipReaderList(benchmark::State& state) {
    const CString path = CString::FromUtf8(ThePackage().path);
    for (auto _ : state) {
        ZipArchive archive;
        if (archive.Open(path) != ZR_Ok) state.SkipWithError("open");
        ZipEntry entry;
        // The index runs until GetEntry returns something other than ZR_Ok, which is how the end
        // of the list shows.
        for (int i = 0; archive.GetEntry(i, entry) == ZR_Ok; ++i) benchmark::DoNotOptimize(entry.m_uncompressedSize);
    }
}
BENCHMARK(BM_ZipReaderList)->Unit(benchmark::kMicrosecond);

void BM_ZipReaderExtractAll(benchmark::State& state) {
    const CString path = CString::FromUtf8(ThePackage().path);
    std::string bytes;
    for (auto _ : state) {
        ZipArchive archive;
        if (archive.Open(path) != ZR_Ok) state.SkipWithError("open");
        ZipEntry entry;
        for (int i = 0; archive.GetEntry(i, entry) == ZR_Ok; ++i)
            if (archive.ExtractWhole(i, bytes, 64u << 20) != ZR_Ok) state.SkipWithError("extract");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kFiles * int64_t(kFileSize));
}
BENCHMARK(BM_ZipReaderExtractAll)->Unit(benchmark::kMillisecond);

// The floor: what any reader must do for these entries, with nothing checked but the CRC-32.
void BM_ZlibFloorExtractAll(benchmark::State& state) {
    // Declared outside the loop so that later passes reuse the capacity instead of allocating
    // again.
    std::vector<unsigned char> packed, out;
    for (auto _ : state) {
        FILE* f = std::fopen(ThePackage().path.c_str(), "rb");
        unsigned char end[22], central[46], local[30];
        // The end record is 22 bytes long when no archive comment follows it, which this seek
        // relies on. Its offset 10 holds the entry count and offset 16 the start of the central
        // directory.
        std::fseek(f, -22, SEEK_END);
        if (std::fread(end, 1, 22, f) != 22) state.SkipWithError("end");
        long directory = long(ReadLE32(end + 16));
        for (int i = 0, count = ReadLE16(end + 10); i < count; ++i) {
            std::fseek(f, directory, SEEK_SET);
            if (std::fread(central, 1, 46, f) != 46) state.SkipWithError("central");
            const uint32_t crc = ReadLE32(central + 16), csize = ReadLE32(central + 20), usize = ReadLE32(central + 24);
            // Steps over the 46 fixed bytes and the name, extra field and comment behind them: a
            // 10-byte name with neither of the others moves it by 56.
            directory += 46 + ReadLE16(central + 28) + ReadLE16(central + 30) + ReadLE16(central + 32);
            std::fseek(f, long(ReadLE32(central + 42)), SEEK_SET);
            if (std::fread(local, 1, 30, f) != 30) state.SkipWithError("local");
            // The local header has its own name and extra lengths, which may differ from the
            // central ones, so the data is located with these.
            std::fseek(f, ReadLE16(local + 26) + ReadLE16(local + 28), SEEK_CUR);
            packed.resize(csize);
            out.resize(usize);
            if (std::fread(packed.data(), 1, csize, f) != csize) state.SkipWithError("data");
            z_stream z{};
            // Negative window bits select raw deflate, because zip entries carry no zlib header or
            // trailer. The zeroed stream makes zlib use its default allocator.
            inflateInit2(&z, -MAX_WBITS);
            z.next_in = packed.data();
            z.avail_in = csize;
            z.next_out = out.data();
            z.avail_out = usize;
            // All the input and room for the whole output are supplied, so a single call can
            // finish the entry.
            inflate(&z, Z_SYNC_FLUSH);
            inflateEnd(&z);
            if (crc32(0, out.data(), usize) != crc) state.SkipWithError("crc");
        }
        std::fclose(f);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kFiles * int64_t(kFileSize));
}
BENCHMARK(BM_ZlibFloorExtractAll)->Unit(benchmark::kMillisecond);

} // namespace
