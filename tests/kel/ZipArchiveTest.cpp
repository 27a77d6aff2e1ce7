// The zip reader: opening, listing, extraction into memory, files and handles,
// with archives built here (faults included) and archives made by real tools.
#include "kel/ZipArchive.h"
#include "kel/ZipHandle.h"
#include "platform/CFile.h"
#include "platform/PathUtils.h"
#include "tests/support/HostProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ZipTestWriter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>

namespace {

// TempFolder and the test data use UTF-8 strings, while the archive functions take paths as
// CString.
CString U16(const std::string& utf8) { return CString::FromUtf8(utf8); }

// GoogleTest builds a new fixture for each test, so every test starts with its own folder and an
// archive that is not open.
class ZipArchiveTest : public ::testing::Test {
protected:
    // Writes the archive to a file and opens it.
    int OpenBytes(const std::string& bytes, const std::string& name = "test.zip") {
        folder.Write(name, bytes);
        return archive.Open(U16(folder / name));
    }
    // Every byte of entry `index`, by calls of `chunk` bytes, with the last result.
    std::string ExtractByChunks(int index, uint32_t chunk, int& last, ZipExtractInfo& info) {
        // Extract answers ZR_More for each call that delivers bytes, even the one that delivers
        // the last of them, so the loop ends on a call that adds nothing. With 18 bytes and a
        // chunk of 1000, the first call produces 18 with ZR_More and the second returns ZR_Ok. An
        // error ends the loop as well, which is why callers check last.
        std::string out, buffer(chunk, '\0');
        while ((last = archive.Extract(index, buffer.data(), chunk, ZM_Memory, &info)) == ZR_More)
            out.append(buffer.data(), info.produced);
        return out;
    }

    // Declared before the archive, so the archive is destroyed first, while the folder still
    // exists.
    TempFolder folder;
    ZipArchive archive;
};

// The tests rely on these positions, sizes and methods: entry 0 has 18 bytes and entry 2 has
// 70003, both deflated (method 8), and entry 1 has 40000 noise bytes, stored (method 0).
ZipTestWriter ThreeEntries() {
    ZipTestWriter w;
    w.Add("Config.xml", "<Kel version=\"1\"/>", 8);
    w.Add("resources/static/logo.png", NoiseBytes(40000, 7), 0);
    w.Add("resources/dynamic/page.html", std::string(70000, 'x') + "end", 8);
    return w;
}

TEST_F(ZipArchiveTest, OpenResults) {
    ZipTestWriter empty; // only an end record, at position 0
    ZipTestWriter prefixed;
    prefixed.prefix = "#!stub\n";
    ZipTestWriter multiDisk = ThreeEntries();
    multiDisk.disk = 1;
    ZipTestWriter otherDirectoryDisk = ThreeEntries();
    otherDirectoryDisk.directoryDisk = 2;
    ZipTestWriter counts = ThreeEntries();
    counts.entriesOnDisk = 2;
    ZipTestWriter pastEnd = ThreeEntries();
    // The whole archive is well under 100000 bytes, because the long run of 'x' deflates to very
    // little, so a directory of this size cannot fit in front of the end record.
    pastEnd.directorySize = 100000;
    ZipTestWriter longComment = ThreeEntries();
    longComment.comment = std::string(1000, 'c');
    ZipTestWriter tooLongComment = ThreeEntries();
    // 65535 is the longest comment that the 16-bit length field of the end record can state. It
    // pushes the record out of the range the reader searches, so the result is ZD_Error, as for a
    // file that is no zip.
    tooLongComment.comment = std::string(65535, 'c');
    const std::string whole = ThreeEntries().Build();
    const struct {
        const char* what;
        std::string bytes;
        int result;
        int count;
    } cases[] = {
        {"not a zip", "just some text that is no archive at all", ZD_Error, 0},
        {"empty file", "", ZD_Error, 0},
        {"end record at position 0", empty.Build(), ZD_Error, 0},
        {"empty archive after data", prefixed.Build(), ZR_Ok, 0},
        {"three entries", whole, ZR_Ok, 3},
        {"1000-byte comment", longComment.Build(), ZR_Ok, 3},
        {"end record beyond the search", tooLongComment.Build(), ZD_Error, 0},
        {"other disk", multiDisk.Build(), ZD_BadZip, 0},
        {"directory on another disk", otherDirectoryDisk.Build(), ZD_BadZip, 0},
        {"entry counts differ", counts.Build(), ZD_BadZip, 0},
        {"directory past the end record", pastEnd.Build(), ZD_BadZip, 0},
        {"end record cut", whole.substr(0, whole.size() - 10), ZD_Error, 0},
    };
    // Each case is opened once from a file and once from memory, and both ways must give the same
    // code. ZD_Error stands for no end record found, ZD_BadZip for a record whose contents do not
    // agree.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ZipArchive a;
        folder.Write("case.zip", c.bytes);
        // Kept as a ZipOpenResult instead of an int, because the result is also asked whether its
        // code comes from the directory reader.
        const ZipOpenResult opened = a.Open(U16(folder / "case.zip"));
        EXPECT_EQ(opened, c.result);
        EXPECT_EQ(opened.IsDirectoryCode(), c.result == ZD_Error || c.result == ZD_BadZip);
        EXPECT_EQ(a.IsOpen(), c.result == ZR_Ok);
        if (c.result == ZR_Ok) {
            EXPECT_EQ(a.GetEntryCount(), c.count);
        }
        ZipArchive m;
        EXPECT_EQ(m.OpenMemory(c.bytes.data(), c.bytes.size()), c.result);
    }
    EXPECT_EQ(archive.Open(U16(folder / "missing.zip")), ZR_NoFile);
    EXPECT_EQ(archive.Open(U16(folder.Path())), ZR_NoFile); // a folder
}

// A second Open does not replace the archive that is open; the caller has to Close first, after
// which the same object can be used again.
TEST_F(ZipArchiveTest, OpenTwiceIsRefusedUntilClosed) {
    ASSERT_EQ(OpenBytes(ThreeEntries().Build()), ZR_Ok);
    EXPECT_EQ(archive.Open(U16(folder / "test.zip")), ZR_InUse);
    EXPECT_EQ(archive.Close(), ZR_Ok);
    EXPECT_EQ(archive.Open(U16(folder / "test.zip")), ZR_Ok);
    // The root for extracted files starts as the current directory, not the folder of the archive,
    // and ends in a slash.
    EXPECT_EQ(archive.GetRootFolder(), PathCurrentDirectory() + u'/');
}

TEST_F(ZipArchiveTest, ListingGivesNamesSizesAndTimes) {
    ZipTestWriter w = ThreeEntries();
    // The backslashes come back as forward slashes in the listing, as the expected name of entry 3
    // shows.
    w.Add("Resources\\Share\\a.css", "body{}", 0);
    // A name of 300 characters is longer than an entry can hold and is cut to ZipEntry::kMaxName,
    // without an error.
    w.Add(std::string(300, 'n'), "long", 0);
    w.prefix = std::string(5000, 'P');
    ASSERT_EQ(OpenBytes(w.Build()), ZR_Ok);

    ZipEntry e;
    // Index -1 asks about the archive as a whole: m_index then carries the number of entries, and
    // the name, size and time are blank. Other indexes outside 0 to 4 are refused.
    ASSERT_EQ(archive.GetEntry(-1, e), ZR_Ok);
    EXPECT_EQ(e.m_index, 5);
    EXPECT_TRUE(e.m_name.IsEmpty());
    EXPECT_EQ(e.m_uncompressedSize, 0u);
    EXPECT_EQ(e.m_modificationTime.m_dt, 0.0);
    EXPECT_EQ(archive.GetEntry(5, e), ZR_Args);
    EXPECT_EQ(archive.GetEntry(-2, e), ZR_Args);

    // The order is deliberately not that of the archive: it goes back from 2 to 0 and asks for 3
    // twice, so a listing must not depend on which entry was read before.
    const struct {
        int index;
        const char16_t* name;
        uint32_t size;
    } expected[] = {{2, u"resources/dynamic/page.html", 70003},
                    {0, u"Config.xml", 18},
                    {1, u"resources/static/logo.png", 40000},
                    {3, u"Resources/Share/a.css", 6},
                    {3, u"Resources/Share/a.css", 6}};
    for (const auto& x : expected) {
        ASSERT_EQ(archive.GetEntry(x.index, e), ZR_Ok) << x.index;
        EXPECT_EQ(e.m_index, x.index);
        EXPECT_EQ(e.m_name, x.name);
        EXPECT_EQ(e.m_uncompressedSize, x.size);
        EXPECT_EQ(e.m_modificationTime.GetYear(), 2024);
        EXPECT_EQ(e.m_modificationTime.GetMonth(), 3);
        EXPECT_EQ(e.m_modificationTime.GetDay(), 15);
        EXPECT_EQ(e.m_modificationTime.GetHour(), 13);
        EXPECT_EQ(e.m_modificationTime.GetMinute(), 45);
        // Zip times count in steps of two seconds, so only an even second can come back unchanged.
        EXPECT_EQ(e.m_modificationTime.GetSecond(), 20);
    }
    ASSERT_EQ(archive.GetEntry(1, e), ZR_Ok);
    EXPECT_EQ(e.m_compressedSize, 40000u); // stored
    ASSERT_EQ(archive.GetEntry(4, e), ZR_Ok);
    EXPECT_EQ(e.m_name, CString(std::u16string(ZipEntry::kMaxName, u'n')));
}

// Listing compares an entry's central header with its local one. A local header that can be read
// but does not agree gives ZR_Corrupt; one that lies past the end of the data gives ZR_Read. With
// flag 8 the CRC follows the data in a descriptor, so a different local CRC is accepted. An
// encrypted entry can be listed, though extracting it fails.
TEST_F(ZipArchiveTest, InconsistentEntriesAreRefusedWhenListed) {
    const struct {
        const char* what;
        // A plain function pointer is enough, since the lambdas capture nothing.
        void (*spoil)(ZipTestEntry&);
        int result;
    } cases[] = {
        {"local method differs", [](ZipTestEntry& e) { e.localMethod = 8; }, ZR_Corrupt},
        {"unknown method", [](ZipTestEntry& e) { e.method = 12; }, ZR_Corrupt},
        {"local name length differs", [](ZipTestEntry& e) { e.localNameLength = 3; }, ZR_Corrupt},
        {"local CRC differs", [](ZipTestEntry& e) { e.localCrc = 0x1234; }, ZR_Corrupt},
        {"local CRC differs, sizes in a descriptor", [](ZipTestEntry& e) { e.localCrc = 0x1234; e.flags = 8; },
         ZR_Ok},
        {"no local header there", [](ZipTestEntry& e) { e.localOffset = 1; }, ZR_Corrupt},
        {"local header beyond the file", [](ZipTestEntry& e) { e.localOffset = 0x7FFFFFF0; }, ZR_Read},
        {"local extra beyond the file", [](ZipTestEntry& e) { e.localExtraLength = 65000; }, ZR_Read},
        {"data descriptor", [](ZipTestEntry& e) { e.flags = 8; }, ZR_Ok},
        {"encrypted", [](ZipTestEntry& e) { e.flags = 1; }, ZR_Ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ZipTestWriter w = ThreeEntries();
        // The fault has to be set before Build. Entry 1 is stored, so a local method of 8
        // contradicts its central header.
        c.spoil(w.entries[1]);
        const std::string bytes = w.Build();
        ZipArchive a;
        // Opening succeeds in every case: the local headers are not judged until an entry is asked
        // for.
        ASSERT_EQ(a.OpenMemory(bytes.data(), bytes.size()), ZR_Ok);
        ZipEntry e;
        EXPECT_EQ(a.GetEntry(1, e), c.result);
        EXPECT_EQ(a.GetEntry(0, e), ZR_Ok);
        EXPECT_EQ(a.GetEntry(2, e), ZR_Ok); // the walk goes on past a bad entry
    }
}

// Central headers have variable length, so the place of each follows from the ones before it. Once
// one is unreadable, the entries after it cannot be reached, although their own headers are
// intact.
TEST_F(ZipArchiveTest, ACentralHeaderWithAWrongSignatureStopsTheWalkThere) {
    ZipTestWriter w = ThreeEntries();
    std::string bytes = w.Build();
    // The inner search finds the first central header and the outer one starts four bytes after
    // it, which gives the second. The length of 4 is passed so that exactly the signature is
    // compared.
    const size_t second = bytes.find(std::string("PK\1\2", 4), bytes.find(std::string("PK\1\2", 4)) + 4);
    bytes[second + 2] = 9;
    ASSERT_EQ(archive.OpenMemory(bytes.data(), bytes.size()), ZR_Ok);
    ZipEntry e;
    EXPECT_EQ(archive.GetEntry(0, e), ZR_Ok);
    EXPECT_EQ(archive.GetEntry(1, e), ZR_Corrupt);
    EXPECT_EQ(archive.GetEntry(2, e), ZR_Corrupt);
    // A failed walk does not spoil the archive: entries in front of the bad header can still be
    // listed.
    EXPECT_EQ(archive.GetEntry(0, e), ZR_Ok);
}

TEST_F(ZipArchiveTest, ExtractIntoExactAndLargerBuffers) {
    const ZipTestWriter w = ThreeEntries();
    ASSERT_EQ(OpenBytes(w.Build()), ZR_Ok);
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        const std::string& data = w.entries[size_t(index)].data;
        std::string exact(data.size(), '\0');
        ZipExtractInfo info;
        // A buffer of exactly the entry's size still gets ZR_More, although nothing is left. The
        // report's complete flag tells that the entry is finished; without it, only the next call
        // shows this, with ZR_Ok and no bytes.
        EXPECT_EQ(archive.Extract(index, exact.data(), uint32_t(exact.size()), ZM_Memory, &info), ZR_More);
        EXPECT_EQ(exact, data);
        EXPECT_EQ(info.produced, data.size());
        EXPECT_EQ(info.total, data.size());
        EXPECT_TRUE(info.complete);
        EXPECT_TRUE(info.crcMatched);
        EXPECT_EQ(archive.Extract(index, exact.data(), uint32_t(exact.size()), ZM_Memory, &info), ZR_Ok);
        EXPECT_EQ(info.produced, 0u);
        EXPECT_EQ(exact, data);

        std::string larger(data.size() + 100, '#');
        // The ZR_Ok above ended the extraction, so the same index now starts again at the first
        // byte.
        EXPECT_EQ(archive.Extract(index, larger.data(), uint32_t(larger.size()), ZM_Memory, &info), ZR_More);
        EXPECT_EQ(larger.substr(0, data.size()), data);
        // The 100 filler characters must survive, which shows that nothing is written behind the
        // data.
        EXPECT_EQ(larger.substr(data.size()), std::string(100, '#'));
        EXPECT_EQ(archive.Extract(index, larger.data(), uint32_t(larger.size())), ZR_Ok);
    }
}

// An entry stays open between calls with the same index, and each call continues where the last
// one stopped. The chunk sizes run from a single byte to one larger than some of the entries.
TEST_F(ZipArchiveTest, ExtractGoesOnFromCallToCall) {
    ZipTestWriter w = ThreeEntries();
    w.Add("noise.bin", NoiseBytes(100000, 3), 8);
    w.Add("empty.txt", "", 8);
    ASSERT_EQ(OpenBytes(w.Build()), ZR_Ok);
    for (const uint32_t chunk : {1u, 1000u, 16384u, 50000u}) {
        for (int index = 0; index < 5; ++index) {
            SCOPED_TRACE(testing::Message() << "chunk " << chunk << " entry " << index);
            int last = 0;
            ZipExtractInfo info;
            // Single-byte calls are left out for entries 2 and 3, with 70003 and 100000 bytes, to
            // save time; the 40000 bytes of entry 1 are still read that way.
            if (chunk == 1 && w.entries[size_t(index)].data.size() > 50000) continue;
            EXPECT_EQ(ExtractByChunks(index, chunk, last, info), w.entries[size_t(index)].data);
            EXPECT_EQ(last, ZR_Ok);
            EXPECT_TRUE(info.complete);
            EXPECT_TRUE(info.crcMatched);
        }
    }
    // Listing closes the entry open for extraction: the next call starts again.
    std::string part(10, '\0');
    ASSERT_EQ(archive.Extract(2, part.data(), 10), ZR_More);
    ZipEntry e;
    ASSERT_EQ(archive.GetEntry(0, e), ZR_Ok);
    ASSERT_EQ(archive.Extract(2, part.data(), 10), ZR_More);
    EXPECT_EQ(part, std::string(10, 'x'));
    // Another index closes the open one as well.
    ZipExtractInfo info;
    // The total counts from the start of this entry, so it is 10 and does not include the bytes
    // taken from entry 2. Ten of 18 bytes are read, hence not complete.
    ASSERT_EQ(archive.Extract(0, part.data(), 10, ZM_Memory, &info), ZR_More);
    EXPECT_EQ(info.total, 10u);
    EXPECT_FALSE(info.complete);
}

TEST_F(ZipArchiveTest, ExtractArguments) {
    ASSERT_EQ(OpenBytes(ThreeEntries().Build()), ZR_Ok);
    char buffer[4];
    // Three entries have the indexes 0 to 2, so 3 is the first one out of range.
    EXPECT_EQ(archive.Extract(3, buffer, 4), ZR_Args);
    EXPECT_EQ(archive.Extract(-1, buffer, 4), ZR_Args);
    EXPECT_EQ(archive.Extract(0, nullptr, 4), ZR_Args);
    // The mode must be one of the ZM_ values; 0 and 4 are none of them.
    EXPECT_EQ(archive.Extract(0, buffer, 4, 0), ZR_Args);
    EXPECT_EQ(archive.Extract(0, buffer, 4, 4), ZR_Args);
    // In handle mode the second argument is the CFile to write to, so it cannot be null.
    EXPECT_EQ(archive.Extract(0, nullptr, 0, ZM_Handle), ZR_Args);
    EXPECT_EQ(archive.Extract(0, buffer, 0), ZR_Ok); // no room: nothing produced
    ZipArchive closed;
    EXPECT_EQ(closed.Extract(0, buffer, 4), ZR_Args);
    ZipEntry e;
    EXPECT_EQ(closed.GetEntry(0, e), ZR_Args);
}

// Flag 8 says that CRC and sizes follow the data, so extraction cannot rely on the local header
// for them.
TEST_F(ZipArchiveTest, DataDescriptorEntriesExtract) {
    ZipTestWriter w = ThreeEntries();
    for (ZipTestEntry& e : w.entries) e.flags = 8;
    const std::string bytes = w.Build();
    ASSERT_EQ(archive.OpenMemory(bytes.data(), bytes.size()), ZR_Ok);
    for (int i = 0; i < 3; ++i) {
        std::string out;
        EXPECT_EQ(archive.ExtractWhole(i, out, 1 << 20), ZR_Ok);
        EXPECT_EQ(out, w.entries[size_t(i)].data);
    }
}

TEST_F(ZipArchiveTest, FaultsShowInTheExtractionReport) {
    // The two ways to extract report faults differently. Extract hands out the bytes it gets and
    // leaves the verdict to the report: a bad CRC still gives ZR_More, and a stream damaged early
    // even gives ZR_Ok with complete false. ZR_Ok from Extract alone therefore does not prove a
    // whole entry. ExtractWhole turns each of these faults into an error code.
    const struct {
        const char* what;
        void (*spoil)(ZipTestEntry&);
        int first;      // the first Extract into an exact buffer
        bool complete, crcMatched;
        int whole;      // ExtractWhole
    } cases[] = {
        {"sound", [](ZipTestEntry&) {}, ZR_More, true, true, ZR_Ok},
        {"bad CRC", [](ZipTestEntry& e) { e.crc = 0xDEADBEEF; }, ZR_More, true, false, ZR_Corrupt},
        {"encrypted", [](ZipTestEntry& e) { e.flags = 1; }, ZR_Corrupt, false, false, ZR_Corrupt},
        {"damaged early", [](ZipTestEntry& e) { e.rawData = "\xff\xff\xff\xff garbage"; }, ZR_Ok, false, false,
         ZR_Flate},
        {"stream cut short",
         [](ZipTestEntry& e) {
             // Noise is needed here because it hardly shrinks: its first 1000 deflated bytes are a
             // small part of the stream. The run of 'x' would deflate to less than 1000 bytes, and
             // the cut would remove nothing.
             e.data = NoiseBytes(70000, 5);
             e.rawData = ZipTestWriter::Deflate(e.data).substr(0, 1000);
         },
         ZR_More, false, false, ZR_Flate},
        {"stored, sizes differ", [](ZipTestEntry& e) { e.method = 0; e.compressedSize = 10; }, ZR_More, false,
         false, ZR_Flate},
        {"data beyond the file",
         [](ZipTestEntry& e) {
             e.method = 0;
             e.data = "tiny";
             // The entry claims far more bytes than the archive has, and the very first call
             // fails, unlike the shortened stream above, which delivers some bytes first.
             e.compressedSize = 5000000;
         },
         ZR_Flate, false, false, ZR_Flate},
        {"local method differs", [](ZipTestEntry& e) { e.localMethod = 0; }, ZR_Corrupt, false, false,
         ZR_Corrupt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ZipTestWriter w = ThreeEntries();
        ZipTestEntry& target = w.entries[2];
        c.spoil(target);
        const std::string bytes = w.Build();
        ZipArchive a;
        ASSERT_EQ(a.OpenMemory(bytes.data(), bytes.size()), ZR_Ok);
        // Sized only after the fault is set, since some faults replace the data and with it the
        // size.
        std::string exact(target.data.size(), '\0');
        ZipExtractInfo info;
        EXPECT_EQ(a.Extract(2, exact.data(), uint32_t(exact.size()), ZM_Memory, &info), c.first);
        EXPECT_EQ(info.complete, c.complete);
        EXPECT_EQ(info.crcMatched, c.crcMatched);
        // The old content must be gone after a failure, so a caller never mistakes it for the
        // entry's bytes.
        std::string whole = "old";
        EXPECT_EQ(a.ExtractWhole(2, whole, 1 << 20), c.whole);
        EXPECT_EQ(whole.empty(), c.whole != ZR_Ok);
        // The other entries are untouched by the fault.
        EXPECT_EQ(a.ExtractWhole(0, whole, 1 << 20), ZR_Ok);
        EXPECT_EQ(whole, w.entries[0].data);
    }
}

// The limit is compared with the size the directory states, before any data is unpacked, and it is
// inclusive: 1000 bytes pass with a limit of 1000 and are refused with 999.
TEST_F(ZipArchiveTest, AnEntryOverTheLimitIsRefusedBeforeAnythingIsAllocated) {
    ZipTestWriter w;
    w.Add("Config.xml", "small", 8).uncompressedSize = 0xFFFFFFF0; // claims 4 GiB
    w.Add("exact.txt", std::string(1000, 'e'), 8);
    const std::string bytes = w.Build();
    ASSERT_EQ(archive.OpenMemory(bytes.data(), bytes.size()), ZR_Ok);
    std::string out;
    EXPECT_EQ(archive.ExtractWhole(0, out, 16u << 20), ZR_Args);
    EXPECT_EQ(archive.ExtractWhole(1, out, 999), ZR_Args);
    EXPECT_EQ(archive.ExtractWhole(1, out, 1000), ZR_Ok);
    // The string has room for at least two more bytes behind the 1000 of the entry.
    EXPECT_GE(out.capacity(), 1002u);
    // An index out of range gives the same code as an entry over the limit, so the code alone does
    // not tell the two apart.
    EXPECT_EQ(archive.ExtractWhole(2, out, 1000), ZR_Args);
    EXPECT_EQ(archive.ExtractWhole(-1, out, 1000), ZR_Args);
}

// What a reader makes of an archive: the open code, then per entry the listing
// code and name and the whole extraction's code and bytes.
std::string Transcript(ZipArchive& a, int open) {
    std::string t = std::to_string(open);
    if (open != ZR_Ok) return t;
    for (int i = 0; i < a.GetEntryCount(); ++i) {
        // Both are created anew for each entry, so a failed call cannot show values left from the
        // entry before.
        ZipEntry e;
        std::string data;
        const int listed = a.GetEntry(i, e);
        const int extracted = a.ExtractWhole(i, data, 1 << 20);
        t += "|" + std::to_string(listed) + " " + e.m_name.ToUtf8() + " " + std::to_string(extracted) + " " + data;
    }
    return t;
}

TEST_F(ZipArchiveTest, TruncatedArchivesGiveCodesNotCrashes) {
    ZipTestWriter w = ThreeEntries();
    w.comment = "note";
    const std::string whole = w.Build();
    int opened = 0;
    // Every length is tried below 200 bytes and within the last 400, where the end record lies;
    // between them steps of 61 keep the number of cuts down. The last stretch goes by single
    // bytes, so the full length is reached as well.
    for (size_t length = 0; length <= whole.size(); length += (length < 200 || whole.size() - length < 400) ? 1 : 61) {
        const std::string cut = whole.substr(0, length);
        ZipArchive a;
        const int open = a.OpenMemory(cut.data(), cut.size());
        ASSERT_TRUE(open == ZR_Ok || open == ZD_Error || open == ZD_BadZip) << length;
        if (open != ZR_Ok) continue;
        ++opened;
        for (int i = 0; i < a.GetEntryCount(); ++i) {
            ZipEntry e;
            const int listed = a.GetEntry(i, e);
            EXPECT_TRUE(listed == ZR_Ok || listed == ZR_Corrupt || listed == ZR_Read) << length;
            std::string data;
            const int extracted = a.ExtractWhole(i, data, 1 << 20);
            EXPECT_TRUE(extracted == ZR_Ok || extracted == ZR_Corrupt || extracted == ZR_Read ||
                        extracted == ZR_Flate) << length;
            // Where a cut archive does deliver an entry as good, its bytes must be the right ones.
            if (extracted == ZR_Ok) {
                EXPECT_EQ(data, w.entries[size_t(i)].data);
            }
        }
    }
    // Only cuts inside the comment keep the end record whole.
    EXPECT_EQ(opened, 5);
}

TEST_F(ZipArchiveTest, AFileAndTheSameBytesInMemoryReadAlike) {
    ZipTestWriter sound = ThreeEntries();
    sound.prefix = std::string(4093, 'p'); // headers across the file layer's blocks
    sound.Add(std::string(250, 'd') + "/name.txt", NoiseBytes(5000, 1), 8).flags = 8;
    ZipTestWriter damaged = sound;
    damaged.entries[1].localMethod = 8;
    damaged.entries[2].rawData = "\x03\x00broken";
    const std::string whole = sound.Build();
    // The third variant loses 30 bytes. The end record is 22 bytes long without a comment, so it
    // is gone entirely and both ways must fail to open alike.
    for (const std::string& bytes : {whole, damaged.Build(), whole.substr(0, whole.size() - 30)}) {
        ZipArchive fromFile, fromMemory;
        folder.Write("same.zip", bytes);
        const int openFile = fromFile.Open(U16(folder / "same.zip"));
        const int openMemory = fromMemory.OpenMemory(bytes.data(), bytes.size());
        // This compares the two ways with each other only; whether the results are right is left
        // to the other tests.
        EXPECT_EQ(Transcript(fromFile, openFile), Transcript(fromMemory, openMemory));
    }
    // A device is no seekable file: no end record is looked for.
    EXPECT_EQ(archive.Open(u"/dev/null"), ZD_Error);
}

TEST_F(ZipArchiveTest, FileModesWriteUnderTheRoot) {
    ZipTestWriter w = ThreeEntries();
    // A name that ends in a slash stands for a folder, and extracting it creates that folder.
    w.Add("folder/", "", 0);
    const std::string bytes = w.Build();
    ASSERT_EQ(archive.OpenMemory(bytes.data(), bytes.size()), ZR_Ok);
    archive.SetRootFolder(U16(folder.Path() + "/"));
    ZipExtractInfo info;
    // Without a destination the file takes the entry's own name below the root, and missing
    // folders are created. The file modes finish in one call, so success is ZR_Ok here and not
    // ZR_More, and produced covers the whole entry.
    EXPECT_EQ(archive.Extract(2, nullptr, 0, ZM_File, &info), ZR_Ok);
    EXPECT_EQ(info.produced, 70003u);
    EXPECT_TRUE(info.crcMatched);
    EXPECT_EQ(TempFolder::ReadFile(folder / "resources/dynamic/page.html"), w.entries[2].data);
    // In file mode the buffer argument carries the destination as UTF-16 text, relative to the
    // root. The cast is needed because the same parameter is an output buffer in memory mode and
    // so is not const.
    EXPECT_EQ(archive.Extract(0, const_cast<char16_t*>(u"out/a/copy.xml"), 0, ZM_File), ZR_Ok);
    EXPECT_EQ(TempFolder::ReadFile(folder / "out/a/copy.xml"), w.entries[0].data);
    EXPECT_EQ(archive.Extract(3, nullptr, 0, ZM_File), ZR_Ok);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "folder"));

    CFile out(U16(folder / "handle.bin"), CFile::modeWrite | CFile::modeCreate);
    EXPECT_EQ(archive.Extract(1, &out, 0, ZM_Handle, &info), ZR_Ok);
    // Extract leaves the caller's file open, so the test closes it before reading the result back.
    out.Close();
    EXPECT_EQ(TempFolder::ReadFile(folder / "handle.bin"), w.entries[1].data);
    CFile closed;
    EXPECT_EQ(archive.Extract(1, &closed, 0, ZM_Handle), ZR_Args);
}

TEST_F(ZipArchiveTest, WriteErrorsInTheFileModes) {
    const ZipTestWriter w = ThreeEntries();
    const std::string bytes = w.Build();
    ASSERT_EQ(archive.OpenMemory(bytes.data(), bytes.size()), ZR_Ok);
    archive.SetRootFolder(U16(folder.Path()));
    folder.Write("readonly.bin", "");
    CFile readOnly(U16(folder / "readonly.bin"), CFile::modeRead);
    EXPECT_EQ(archive.Extract(1, &readOnly, 0, ZM_Handle), ZR_Write);
    // A folder already stands where the file should be created.
    std::filesystem::create_directories(folder / "taken/page.html");
    EXPECT_EQ(archive.Extract(2, const_cast<char16_t*>(u"taken/page.html"), 0, ZM_File), ZR_Write);
    // Here a plain file stands where a folder is needed, so the path below it cannot be made.
    folder.Write("file", "");
    EXPECT_EQ(archive.Extract(2, const_cast<char16_t*>(u"file/below.html"), 0, ZM_File), ZR_Write);
    // The archive is still usable afterwards.
    std::string out;
    EXPECT_EQ(archive.ExtractWhole(1, out, 1 << 20), ZR_Ok);
    EXPECT_EQ(out, w.entries[1].data);
}

// Works on the layer below ZipArchive, where the order of calls matters: GoToEntry selects an
// entry, OpenEntry starts it, ReadEntry returns the number of bytes read, and CloseEntry gives the
// verdict on the CRC.
TEST(ZipCentralDirectoryTest, TheDirectoryReadersOwnCodes) {
    ZipTestWriter w = ThreeEntries();
    // A wrong CRC for entry 0 only; entry 2 keeps its real one for comparison.
    w.entries[0].crc = 42;
    const std::string bytes = w.Build();
    ZipFile file;
    file.OpenMemory(bytes.data(), bytes.size());
    ZipCentralDirectory directory;
    ASSERT_EQ(directory.Open(&file), ZD_Ok);
    EXPECT_EQ(directory.EntryCount(), 3);
    char buffer[64];
    EXPECT_EQ(directory.ReadEntry(buffer, sizeof buffer, nullptr), ZD_NoOpenEntry);
    EXPECT_EQ(directory.CloseEntry(), ZD_NoOpenEntry);
    EXPECT_EQ(directory.GoToEntry(3), ZD_BadState);
    EXPECT_EQ(directory.GoToEntry(-1), ZD_BadState);
    const struct {
        int index;
        int close; // after every byte was read
    } cases[] = {{0, ZD_BadCrc}, {2, ZD_Ok}};
    for (const auto& c : cases) {
        ASSERT_EQ(directory.GoToEntry(c.index), ZD_Ok);
        EXPECT_EQ(directory.CurrentName(), w.entries[size_t(c.index)].name);
        ASSERT_EQ(directory.OpenEntry(), ZD_Ok);
        std::string out(w.entries[size_t(c.index)].data.size(), '\0');
        EXPECT_EQ(directory.ReadEntry(out.data(), uint32_t(out.size()), nullptr), int(out.size()));
        EXPECT_EQ(directory.CloseEntry(), c.close);
    }
    // A CRC-32 is only compared once the whole entry was read.
    ASSERT_EQ(directory.GoToEntry(0), ZD_Ok);
    ASSERT_EQ(directory.OpenEntry(), ZD_Ok);
    // Only 4 of the 18 bytes are read, so CloseEntry answers ZD_Ok although the stored CRC is
    // wrong. ZD_Ok vouches for the data only after a full read.
    EXPECT_EQ(directory.ReadEntry(buffer, 4, nullptr), 4);
    EXPECT_EQ(directory.CloseEntry(), ZD_Ok);
    EXPECT_EQ(directory.BytesBefore(), 0u);
}

TEST_F(ZipArchiveTest, FileModesRefusePathsThatClimbOut) {
    TempFolder outside;
    ZipTestWriter w;
    // The root is a subfolder, so a path that climbs one level would land in this test's own
    // folder, where the end of the test looks for it.
    std::filesystem::create_directory(folder / "root");
    // A link out of the root, where the system lets the test make one.
    const bool linked = MakeSymlink(outside.Path(), folder / "root/link");
    std::vector<const char*> names = {"../escape.txt", "a/../../escape.txt", "/tmp/escape.txt", "C:/escape.txt",
                                      "\\\\server\\share\\escape.txt", "..\\escape.txt"};
    if (linked) names.push_back("link/escape.txt");
    for (const char* name : names) w.Add(name, "hostile", 8);
    // Added after all the names, so its index is the number of names, with or without the link.
    w.Add("bad-crc.txt", "data", 8).crc = 1;
    const std::string bytes = w.Build();
    ASSERT_EQ(archive.OpenMemory(bytes.data(), bytes.size()), ZR_Ok);
    archive.SetRootFolder(U16(folder / "root/"));
    for (int i = 0; i < int(std::size(names)); ++i) {
        SCOPED_TRACE(names[i]);
        // Each path is tried twice: as the entry's own name, and then as the destination asked for
        // with entry 0. Drive and server forms are refused on every system, not just where they
        // have a meaning.
        EXPECT_EQ(archive.Extract(i, nullptr, 0, ZM_File), ZR_Args);
        const std::u16string asked = U16(names[i]).str();
        EXPECT_EQ(archive.Extract(0, const_cast<char16_t*>(asked.c_str()), 0, ZM_File), ZR_Args);
    }
    EXPECT_TRUE(std::filesystem::is_empty(outside.Path()));
    EXPECT_FALSE(std::filesystem::exists(folder / "escape.txt"));
    // File mode reports a bad CRC as ZR_Corrupt by itself, whereas Extract into memory shows it
    // only in the report.
    EXPECT_EQ(archive.Extract(int(std::size(names)), nullptr, 0, ZM_File), ZR_Corrupt);
}

TEST_F(ZipArchiveTest, HandleFunctions) {
    const std::string bytes = ThreeEntries().Build();
    folder.Write("h.zip", bytes);
    // A value that is not null, so that the check below proves that a failed open resets the
    // handle. It is never dereferenced.
    ZipHandle* h = reinterpret_cast<ZipHandle*>(1);
    EXPECT_EQ(ZipHandleOpen(U16(folder / "none.zip"), h), ZR_NoFile);
    EXPECT_EQ(h, nullptr);
    // ZipLastResult repeats the code of the latest call, including successes and ZR_More, so it
    // has to be read before the next call.
    EXPECT_EQ(ZipLastResult(), ZR_NoFile);
    ASSERT_EQ(ZipHandleOpen(U16(folder / "h.zip"), h), ZR_Ok);
    ZipEntry e;
    EXPECT_EQ(ZipHandleGetEntry(h, -1, e), ZR_Ok);
    EXPECT_EQ(e.m_index, 3);
    EXPECT_EQ(ZipHandleGetEntry(h, 3, e), ZR_Args);
    EXPECT_EQ(ZipLastResult(), ZR_Args);
    EXPECT_EQ(ZipHandleGetEntry(h, 0, e), ZR_Ok);
    EXPECT_EQ(ZipLastResult(), ZR_Ok);
    std::string out(e.m_uncompressedSize, '\0');
    EXPECT_EQ(ZipHandleExtract(h, 0, out.data(), uint32_t(out.size())), ZR_More);
    EXPECT_EQ(ZipLastResult(), ZR_More);
    EXPECT_EQ(out, "<Kel version=\"1\"/>");

    ZipHandle other;
    // A kind that opened handles do not have. The functions tell a foreign handle (ZR_NotHandle)
    // from a null one (ZR_Args).
    other.kind = 7;
    EXPECT_EQ(ZipHandleGetEntry(nullptr, 0, e), ZR_Args);
    EXPECT_EQ(ZipHandleGetEntry(&other, 0, e), ZR_NotHandle);
    EXPECT_EQ(ZipHandleExtract(&other, 0, out.data(), 1), ZR_NotHandle);
    EXPECT_EQ(ZipHandleClose(nullptr), ZR_Args);
    EXPECT_EQ(ZipHandleClose(&other), ZR_NotHandle);
    EXPECT_EQ(ZipHandleClose(h), ZR_Ok);

    ASSERT_EQ(ZipHandleOpenMemory(bytes.data(), bytes.size(), h), ZR_Ok);
    EXPECT_EQ(ZipHandleClose(h), ZR_Ok);
    EXPECT_EQ(ZipHandleOpenMemory("nothing", 7, h), ZD_Error);
    EXPECT_EQ(h, nullptr);
}

// Archives made by real tools, built into the test's folder at run time.
class RealToolArchiveTest : public ZipArchiveTest {
protected:
    // The shell's own lookup decides: it exits with 0 if the tool can be run, and the output is
    // discarded.
    static bool Have(const char* tool) {
        return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
    }
    // Each call starts a new shell, so the change of folder has to be part of every command.
    int Run(const std::string& command) {
        return std::system(("cd '" + folder.Path() + "' && " + command).c_str());
    }
    void WriteTree() {
        // The keys are the names expected in the archives. The files go below pkg/, and the tools
        // name them relative to that folder, so the prefix does not appear in the listing.
        files = {{"Config.xml", "<Kel><Outputs/></Kel>\n"},
                 {"Resources/Dynamic/page.html", std::string(30000, 'h') + "<p>end</p>"},
                 {"Resources/Static/logo.bin", NoiseBytes(70000, 11)},
                 {"Resources/Share/empty.css", ""}};
        for (const auto& [name, data] : files) folder.Write("pkg/" + name, data);
    }
    // Every file of the tree is listed once and extracts whole and verified.
    void ExpectTree(const std::string& zipName) {
        ZipArchive a;
        // A failed ASSERT leaves only this helper; the calling test goes on with its next archive.
        ASSERT_EQ(a.Open(U16(folder / zipName)), ZR_Ok);
        std::map<std::string, std::string> seen;
        for (int i = 0; i < a.GetEntryCount(); ++i) {
            ZipEntry e;
            ASSERT_EQ(a.GetEntry(i, e), ZR_Ok) << i;
            const std::string name = e.m_name.ToUtf8();
            // Some tools also write entries for folders. They are checked for their attribute and
            // then skipped, because the expected tree holds files only.
            if (!name.empty() && name.back() == '/') {
                EXPECT_TRUE(e.m_attributes & ZipEntry::attrDirectory) << name;
                continue;
            }
            std::string data;
            ASSERT_EQ(a.ExtractWhole(i, data, 1 << 24), ZR_Ok) << name;
            seen[name] = data;
        }
        EXPECT_EQ(seen, files);
    }
    // Filled by WriteTree, which must run before ExpectTree; otherwise the archive would be
    // compared with an empty tree.
    std::map<std::string, std::string> files;
};

TEST_F(RealToolArchiveTest, DebianZip) {
    if (!Have("zip")) GTEST_SKIP() << "zip is not installed";
    WriteTree();
    ASSERT_EQ(Run("cd pkg && zip -q -r -X ../deflated.zip ."), 0);
    ExpectTree("deflated.zip");
    // Option -0 stores without compression. Without -X the tool also keeps its extra fields in the
    // headers, which the reader has to step over.
    ASSERT_EQ(Run("cd pkg && zip -q -r -0 ../stored.zip ."), 0);
    ExpectTree("stored.zip");
    // Written to a pipe, zip puts the sizes in data descriptors.
    ASSERT_EQ(Run("cd pkg && zip -q -r - . | cat > ../streamed.zip"), 0);
    ExpectTree("streamed.zip");
    // A self-extracting stub in front.
    ASSERT_EQ(Run("printf '#!/bin/sh\\nexit 0\\n' > sfx.zip && cat deflated.zip >> sfx.zip"), 0);
    // The stub is 17 bytes long and was simply put in front, so every offset recorded in the
    // archive is 17 too small and the reader has to make up for it.
    ExpectTree("sfx.zip");
}

TEST_F(RealToolArchiveTest, PythonZipfile) {
    if (!Have("python3")) GTEST_SKIP() << "python3 is not installed";
    WriteTree();
    // Takes the method and the output name, with "-" for standard output. It adds a comment of
    // 1000 bytes, so the end record is not at the very end, and writes files only, without folder
    // entries.
    const char* script =
        "import os, sys, zipfile\n"
        "method = {'stored': zipfile.ZIP_STORED, 'deflated': zipfile.ZIP_DEFLATED}[sys.argv[1]]\n"
        "out = open(sys.argv[2], 'wb') if sys.argv[2] != '-' else sys.stdout.buffer\n"
        "with zipfile.ZipFile(out, 'w', method) as z:\n"
        "    z.comment = b'k' * 1000\n"
        "    for root, dirs, names in os.walk('pkg'):\n"
        "        for n in sorted(names):\n"
        "            p = os.path.join(root, n)\n"
        "            z.write(p, os.path.relpath(p, 'pkg'))\n";
    folder.Write("make.py", script);
    ASSERT_EQ(Run("python3 make.py deflated py-deflated.zip"), 0);
    ExpectTree("py-deflated.zip");
    ASSERT_EQ(Run("python3 make.py stored py-stored.zip"), 0);
    ExpectTree("py-stored.zip");
    // A pipe cannot be rewound to fill in the headers, so zipfile puts CRC and sizes behind the
    // data.
    ASSERT_EQ(Run("python3 make.py deflated - | cat > py-streamed.zip"), 0);
    ExpectTree("py-streamed.zip");
}

} // namespace
