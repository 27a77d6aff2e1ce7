// ZipArchive: one open zip archive: list its entries, extract one into memory, a
// file under the root folder or an open file; over zlib's raw inflate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "kel/ZipCentralDirectory.h"
#include "kel/ZipEntry.h"
#include "kel/ZipFile.h"
#include "kel/ZipResult.h"
#include "platform/CString.h"

class ZipArchive {
public:
    ZipArchive() = default;
    ~ZipArchive() { Close(); }
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // ZR_Ok, ZR_InUse, ZR_NoFile, or the directory reader's code (ZD_Error when the
    // file is no archive, ZD_BadZip when its end record does not hold).
    ZipOpenResult Open(const CString& fileName);
    // The same over a memory block, which must outlive the archive.
    ZipOpenResult OpenMemory(const void* data, size_t size);
    ZipResult Close();
    bool IsOpen() const { return m_open; }
    int GetEntryCount() const { return m_directory.EntryCount(); }

    // Index -1 gives the entry count in m_index and every other field zero; ZR_Args
    // for an index outside -1..count-1; ZR_Corrupt or ZR_Read for a bad entry.
    ZipResult GetEntry(int index, ZipEntry& entry);

    // ZM_Memory: ZR_More when bytes were produced (the entry stays open and the next
    // call with the same index goes on), ZR_Ok when nothing was left (the entry is
    // closed), ZR_Flate when the archive could not be read. ZM_File and ZM_Handle
    // write the whole entry: ZR_Ok once it is complete and its CRC-32 matches. An
    // encrypted entry or inconsistent headers give ZR_Corrupt, whatever the mode.
    ZipResult Extract(int index, void* buffer, uint32_t size, int mode = ZM_Memory, ZipExtractInfo* info = nullptr);

    // The whole entry into `bytes` (capacity left for two more bytes): ZR_Ok only when
    // it is complete and matches its CRC-32. An entry larger than `maxSize` is ZR_Args
    // before anything is allocated; ZR_Flate when it comes out short, ZR_Corrupt when
    // its CRC-32 differs or it cannot be opened.
    ZipResult ExtractWhole(int index, std::string& bytes, uint32_t maxSize);

    // Where ZM_File writes: the current folder when the archive was opened, with '/' appended.
    const CString& GetRootFolder() const { return m_rootFolder; }
    void SetRootFolder(const CString& folder) { m_rootFolder = folder; }

private:
    ZipOpenResult Opened(ZipDirCode directoryCode);
    void CloseOpenEntry();
    ZipResult OpenForExtraction(int index);
    ZipResult ExtractToFile(CFile& out, ZipExtractInfo* info);
    ZipResult ExtractToNamedFile(int index, const char16_t* name, ZipExtractInfo* info);

    ZipFile m_file;
    ZipCentralDirectory m_directory;
    bool m_open = false;
    int m_openIndex = -1; // the entry open for extraction
    ZipEntry m_cachedEntry;
    int m_cachedIndex = -1;
    CString m_rootFolder;
};
