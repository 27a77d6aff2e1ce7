// Benchmark of package loading from a zip archive: the example package, and a package of
// 200 resource texts of 50 KB each beside the same archive read by zlib directly, bare and
// keeping every entry widened to UTF-16 as the loader keeps its texts.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kel/CKelControl.h"
#include "platform/LittleEndian.h"
#include "tests/support/KelTestSupport.h"

namespace {

const int kFiles = 200;
const size_t kFileBytes = 50 * 1024;

std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() / ("bench-kel-" + std::to_string(::getpid()) + "-" + name)).string();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A style sheet of about `bytes` bytes, different for each seed.
std::string StyleSheet(size_t bytes, int seed) {
    std::string out;
    char line[160];
    for (int rule = 0; out.size() < bytes; ++rule) {
        const unsigned colour = static_cast<unsigned>(rule * 2654435761u + static_cast<unsigned>(seed) * 40503u) & 0xFFFFFF;
        std::snprintf(line, sizeof line, ".kel-%d-rule-%d { color: #%06X; margin: %dpx %dpx; }\n", seed, rule, colour,
                      rule % 17, (rule + seed) % 23);
        out += line;
    }
    out.resize(bytes);
    return out;
}

const std::string& ExampleArchive() {
    static const std::string path = [] {
        const std::string p = TempPath("example.zip");
        WriteFile(p, ZipOfFolder(ExamplePath("kel/RatingStars")).Build());
        return p;
    }();
    return path;
}

const std::string& LargeArchive() {
    static const std::string path = [] {
        std::string config = "<control version=\"1\"><info><name>Large</name></info><outputs><output id=\"o\">";
        for (int i = 0; i < kFiles; ++i)
            config += "<content fileName=\"s" + std::to_string(i) + ".css\" mode=\"dynamic\" type=\"css\"/>";
        config += "</output></outputs></control>";
        ZipTestWriter zip;
        zip.Add("Config.xml", config);
        for (int i = 0; i < kFiles; ++i)
            zip.Add("resources/dynamic/s" + std::to_string(i) + ".css", StyleSheet(kFileBytes, i));
        const std::string p = TempPath("large.zip");
        WriteFile(p, zip.Build());
        return p;
    }();
    return path;
}

void LoadZip(benchmark::State& state, const std::string& path, size_t texts) {
    const CString archive = CString::FromUtf8(path);
    for (auto _ : state) {
        CKelControl package;
        CString message;
        if (package.LoadFromZip(archive, message) != kelLoaded || package.m_dynamicTexts.size() < texts)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(package.m_dynamicTexts.size());
    }
}

void BM_LoadExampleZip(benchmark::State& state) { LoadZip(state, ExampleArchive(), 1); }
void BM_LoadLargeZip(benchmark::State& state) {
    LoadZip(state, LargeArchive(), kFiles);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFiles * static_cast<int64_t>(kFileBytes));
}

// The floor: the central directory walked as a minizip-style reader walks it, every
// entry's local header read, its data read in 16 KB pieces and inflated into one buffer,
// CRC-32 checked; the bytes of entries matching it are counted. With `kept`, each entry's
// bytes are also widened into a text of their own, kept until the end (no decoding rules).
size_t ReadWithZlib(const std::string& path, std::vector<std::u16string>* kept = nullptr) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return 0;
    std::fseek(f, 0, SEEK_END);
    const int64_t length = std::ftell(f);
    unsigned char end[22];
    std::fseek(f, length - 22, SEEK_SET);
    size_t total = 0;
    if (std::fread(end, 1, 22, f) == 22 && ReadLE32(end) == 0x06054b50) {
        const uint16_t count = ReadLE16(end + 10);
        std::vector<unsigned char> directory(ReadLE32(end + 12));
        std::fseek(f, ReadLE32(end + 16), SEEK_SET);
        (void)!std::fread(directory.data(), 1, directory.size(), f);
        std::vector<unsigned char> in(16384), out;
        const unsigned char* h = directory.data();
        for (uint16_t i = 0; i < count; ++i) {
            const uint16_t method = ReadLE16(h + 10);
            const uint32_t crc = ReadLE32(h + 16), packed = ReadLE32(h + 20), size = ReadLE32(h + 24);
            const uint32_t offset = ReadLE32(h + 42);
            unsigned char local[30];
            std::fseek(f, offset, SEEK_SET);
            (void)!std::fread(local, 1, 30, f);
            std::fseek(f, ReadLE16(local + 26) + ReadLE16(local + 28), SEEK_CUR);
            out.resize(size);
            z_stream z{};
            inflateInit2(&z, -15);
            z.next_out = out.data();
            z.avail_out = size;
            uint32_t left = packed;
            while (left > 0) {
                const uint32_t piece = left < in.size() ? left : static_cast<uint32_t>(in.size());
                (void)!std::fread(in.data(), 1, piece, f);
                left -= piece;
                if (method == 0) {
                    std::memcpy(out.data() + (size - z.avail_out), in.data(), piece);
                    z.avail_out -= piece;
                    continue;
                }
                z.next_in = in.data();
                z.avail_in = piece;
                if (inflate(&z, Z_SYNC_FLUSH) == Z_STREAM_END) break;
            }
            inflateEnd(&z);
            if (crc32(0, out.data(), size) == crc) total += size;
            if (kept) kept->emplace_back(out.data(), out.data() + size);
            h += 46 + ReadLE16(h + 28) + ReadLE16(h + 30) + ReadLE16(h + 32);
        }
    }
    std::fclose(f);
    return total;
}

// Both floors must produce every byte of every entry, else they time nothing.
void ZlibFloor(benchmark::State& state, bool keep) {
    const std::string& path = LargeArchive();
    const size_t expected = ReadWithZlib(path);
    if (expected < kFiles * kFileBytes) state.SkipWithError("zlib floor read short");
    for (auto _ : state) {
        std::vector<std::u16string> kept;
        if (ReadWithZlib(path, keep ? &kept : nullptr) != expected) state.SkipWithError("zlib floor read short");
        benchmark::DoNotOptimize(kept.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFiles * static_cast<int64_t>(kFileBytes));
}

void BM_LargeZipByZlib(benchmark::State& state) { ZlibFloor(state, false); }
void BM_LargeZipByZlibKeepingUtf16(benchmark::State& state) { ZlibFloor(state, true); }

BENCHMARK(BM_LoadExampleZip)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadLargeZip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeZipByZlib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargeZipByZlibKeepingUtf16)->Unit(benchmark::kMillisecond);

} // namespace
