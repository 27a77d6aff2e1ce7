// ZipArchive: one open zip archive over the directory reader.
#include "kel/ZipArchive.h"

#include <memory>

#include "platform/PathUtils.h"

namespace {

// Listing and opening report read failures apart from everything else.
ZipResult FromDirectoryCode(ZipDirCode code) { return code == ZD_Error ? ZR_Read : ZR_Corrupt; }

} // namespace

ZipOpenResult ZipArchive::Open(const CString& fileName) {
    if (m_open) return ZR_InUse;
    // Set before the file is opened, so even a failed open replaces a folder given earlier through
    // SetRootFolder.
    m_rootFolder = PathCurrentDirectory() + u'/';
    if (!m_file.Open(fileName)) return ZR_NoFile;
    return Opened(m_directory.Open(&m_file));
}

ZipOpenResult ZipArchive::OpenMemory(const void* data, size_t size) {
    if (m_open) return ZR_InUse;
    m_rootFolder = PathCurrentDirectory() + u'/';
    m_file.OpenMemory(data, size);
    return Opened(m_directory.Open(&m_file));
}

// Common end of both open calls. On failure the file is closed and m_open stays false, so another
// open can follow.
ZipOpenResult ZipArchive::Opened(ZipDirCode directoryCode) {
    if (directoryCode != ZD_Ok) {
        m_file.Close();
        return directoryCode;
    }
    m_open = true;
    m_openIndex = -1;
    m_cachedIndex = -1;
    return ZR_Ok;
}

// Goes from the inside out: the entry reads through the directory, and the directory holds a
// pointer to m_file. It may be called again on a closed archive, as the destructor does after an
// explicit Close.
ZipResult ZipArchive::Close() {
    CloseOpenEntry();
    m_directory.Close();
    m_file.Close();
    m_open = false;
    m_cachedIndex = -1;
    return ZR_Ok;
}

void ZipArchive::CloseOpenEntry() {
    if (m_openIndex < 0) return;
    m_directory.CloseEntry(); // a CRC-32 mismatch here is reported by ZipExtractInfo instead
    m_openIndex = -1;
}

ZipResult ZipArchive::GetEntry(int index, ZipEntry& entry) {
    if (!m_open || index < -1 || index >= m_directory.EntryCount()) return ZR_Args;
    // Reading another header moves the directory's current entry, so an extraction in progress
    // ends here. A later ZM_Memory call for that index starts again from its first byte.
    CloseOpenEntry();
    if (index == -1) {
        entry.Clear();
        entry.m_index = m_directory.EntryCount();
        return ZR_Ok;
    }
    if (index == m_cachedIndex) {
        entry = m_cachedEntry;
        return ZR_Ok;
    }
    // The cache is invalid while it is being refilled, so an early return or an exception can't
    // leave an index paired with the wrong entry.
    m_cachedIndex = -1;
    if (const ZipDirCode r = m_directory.GoToEntry(index)) return FromDirectoryCode(r);
    uint64_t dataOffset = 0;
    // Only the check matters here and the offset is dropped; an entry whose local header disagrees
    // with the directory is not listed.
    if (const ZipDirCode r = m_directory.CheckLocalHeader(dataOffset)) return FromDirectoryCode(r);

    const ZipCentralDirectory::Header& h = m_directory.CurrentHeader();
    const std::string& stored = m_directory.CurrentName();
    ZipEntry& e = m_cachedEntry;
    e.m_index = index;
    e.m_name = ZipEntry::NameFromBytes(stored.data(), stored.size());
    e.m_attributes = ZipEntry::AttributesFrom(h.versionMadeBy, h.externalAttributes, e.m_name);
    e.m_modificationTime = ZipEntry::FromDosDateTime(h.dosDate, h.dosTime);
    // The directory header supplies a single time, which serves for all three fields.
    e.m_accessTime = e.m_creationTime = e.m_modificationTime;
    e.m_compressedSize = h.compressedSize;
    e.m_uncompressedSize = h.uncompressedSize;
    m_cachedIndex = index;
    entry = e;
    return ZR_Ok;
}

// Expects an index the caller has checked against the count. m_openIndex is set only after every
// step succeeded, so a failure leaves no entry marked open.
ZipResult ZipArchive::OpenForExtraction(int index) {
    CloseOpenEntry();
    if (const ZipDirCode r = m_directory.GoToEntry(index)) return FromDirectoryCode(r);
    // Encryption is not supported: refused here, so listing still shows the entry.
    if (m_directory.CurrentHeader().flags & ZipCentralDirectory::flagEncrypted) return ZR_Corrupt;
    if (const ZipDirCode r = m_directory.OpenEntry()) return r == ZD_NoMemory ? ZR_Flate : FromDirectoryCode(r);
    m_openIndex = index;
    return ZR_Ok;
}

ZipResult ZipArchive::Extract(int index, void* buffer, uint32_t size, int mode, ZipExtractInfo* info) {
    // Cleared first, so the early error returns don't leave results of a previous call in it.
    if (info) *info = ZipExtractInfo();
    if (!m_open || index < 0 || index >= m_directory.EntryCount()) return ZR_Args;
    switch (mode) {
    case ZM_Memory: {
        if (!buffer && size) return ZR_Args;
        // The same index continues where the last call stopped, and another index starts afresh. A
        // 100-byte entry read through a 60-byte buffer gives ZR_More with 60, ZR_More with 40,
        // then ZR_Ok with 0.
        if (index != m_openIndex)
            if (const ZipResult r = OpenForExtraction(index)) return r;
        const int produced = m_directory.ReadEntry(buffer, size, info);
        if (produced > 0) return ZR_More;
        CloseOpenEntry();
        // ZR_Ok means only that this call produced nothing, which a zero size also causes;
        // info->complete tells whether the entry came whole.
        return produced < 0 ? ZR_Flate : ZR_Ok;
    }
    case ZM_Handle: {
        CFile* out = static_cast<CFile*>(buffer);
        if (!out || !out->IsOpen()) return ZR_Args;
        // Unlike ZM_Memory this always reopens the entry, so the file gets it from the first byte
        // even after a partial memory read.
        if (const ZipResult r = OpenForExtraction(index)) return r;
        return ExtractToFile(*out, info);
    }
    case ZM_File:
        return ExtractToNamedFile(index, static_cast<const char16_t*>(buffer), info);
    default:
        return ZR_Args;
    }
}

ZipResult ZipArchive::ExtractToNamedFile(int index, const char16_t* name, ZipExtractInfo* info) {
    if (const ZipResult r = OpenForExtraction(index)) return r;
    const std::string& stored = m_directory.CurrentName();
    const CString target = name ? CString(name) : ZipEntry::NameFromBytes(stored.data(), stored.size());
    // A trailing separator marks a folder entry: its path is resolved, but no file is opened and
    // no data is read.
    const bool folder = !target.IsEmpty() && IsPathSeparator(target[target.GetLength() - 1]);
    CString path;
    const PathResolve resolved = PathResolveForWrite(m_rootFolder, target, path, folder);
    if (resolved != PathResolve::found) {
        CloseOpenEntry();
        return resolved == PathResolve::refused ? ZR_Args : ZR_Write;
    }
    if (folder) {
        CloseOpenEntry();
        if (info) info->complete = info->crcMatched = true;
        return ZR_Ok;
    }
    CFile out;
    if (!out.Open(path, CFile::modeWrite | CFile::modeCreate)) {
        CloseOpenEntry();
        return ZR_NoFile;
    }
    ZipResult result = ExtractToFile(out, info);
    try {
        // Closing can fail as well; that turns a success into ZR_Write but doesn't hide an earlier
        // error.
        out.Close();
    } catch (const CFileException&) {
        if (result == ZR_Ok) result = ZR_Write;
    }
    return result;
}

// Copies the open entry in chunks and closes it whatever the outcome; closing `out` is left to the
// caller.
ZipResult ZipArchive::ExtractToFile(CFile& out, ZipExtractInfo* info) {
    constexpr uint32_t kChunk = 16384;
    const std::unique_ptr<unsigned char[]> chunk(new unsigned char[kChunk]);
    ZipExtractInfo step;
    uint32_t written = 0;
    ZipResult result = ZR_Ok;
    for (;;) {
        // Each call overwrites step, so after the loop it holds the state of the final call, with
        // the completeness and CRC result for the whole entry.
        const int produced = m_directory.ReadEntry(chunk.get(), kChunk, &step);
        if (produced < 0) {
            result = ZR_Flate;
            break;
        }
        if (produced == 0) break;
        try {
            out.Write(chunk.get(), static_cast<UINT>(produced));
        } catch (const CFileException&) {
            result = ZR_Write;
            break;
        }
        written += static_cast<uint32_t>(produced);
    }
    CloseOpenEntry();
    if (info) {
        *info = step;
        // step.produced covers just the last call, which is 0 on a normal end, so the sum replaces
        // it.
        info->produced = written;
    }
    // ReadEntry returns 0 both at the end and when input runs out early. Completeness is tested
    // first because crcMatched is also false for a short entry, which must give ZR_Flate rather
    // than ZR_Corrupt.
    if (result == ZR_Ok && !step.complete) result = ZR_Flate;
    if (result == ZR_Ok && !step.crcMatched) result = ZR_Corrupt;
    return result;
}

ZipResult ZipArchive::ExtractWhole(int index, std::string& bytes, uint32_t maxSize) {
    ZipEntry entry;
    ZipResult r = index < 0 ? ZR_Args : GetEntry(index, entry);
    // The declared size is a sufficient bound, as ReadEntry never produces more than that.
    if (r == ZR_Ok && entry.m_uncompressedSize > maxSize) r = ZR_Args;
    if (r != ZR_Ok) {
        bytes.clear();
        return r;
    }
    // A buffer used again is not cleared first: only bytes beyond its old size are zeroed.
    bytes.reserve(size_t(entry.m_uncompressedSize) + 2);
    bytes.resize(entry.m_uncompressedSize);
    ZipExtractInfo info;
    // One call is enough, since ReadEntry loops until the buffer is full or the input ends. An
    // empty entry returns ZR_Ok here, others ZR_More.
    r = Extract(index, bytes.data(), entry.m_uncompressedSize, ZM_Memory, &info);
    // ZR_More leaves the entry open, so it is closed here before the result is judged.
    CloseOpenEntry();
    if (r != ZR_More && r != ZR_Ok) {
        bytes.clear();
        return r;
    }
    if (!info.complete || !info.crcMatched) {
        bytes.clear();
        return info.complete ? ZR_Corrupt : ZR_Flate;
    }
    return ZR_Ok;
}
