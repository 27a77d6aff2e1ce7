// Result codes, extraction modes and the extraction report of the zip reader.
#pragma once

#include <cstdint>

// What the reader's operations return.
enum ZipResult : int32_t {
    ZR_Ok = 0,
    ZR_NoFile = 0x200,       // the file cannot be opened
    ZR_Write = 0x400,        // write error (file modes only)
    ZR_More = 0x600,         // extraction produced bytes; the entry stays open for the next call
    ZR_Corrupt = 0x700,      // the entry's headers are inconsistent (or it is encrypted)
    ZR_Read = 0x800,         // a read failed
    ZR_Args = 0x10000,       // bad argument: null handle, index out of range, unknown mode
    ZR_NotHandle = 0x80000,  // the handle is not a zip handle
    ZR_InUse = 0x1000000,    // the archive object is already open
    ZR_Flate = 0x5000000,    // extraction failed reading the archive
};

// The directory reader's own codes; ZipArchive::Open passes them on unchanged.
enum ZipDirCode : int32_t {
    ZD_Ok = 0,
    ZD_Error = -1,         // read error, or no end record
    ZD_NoOpenEntry = -100, // no entry open for reading
    ZD_BadState = -102,
    ZD_BadZip = -103,      // inconsistent end record or header
    ZD_NoMemory = -104,
    ZD_BadCrc = -105,      // CRC-32 mismatch on a completely read entry
};

// What ZipArchive::Open returns, from one of two families told apart by sign: the
// archive's own ZR_Ok, ZR_InUse or ZR_NoFile, or, when the file opened but holds no
// readable directory, the directory reader's code passed on unchanged (ZD_Error,
// ZD_BadZip). It reads as the code's value, so it compares with either family
// (ZR_Ok and ZD_Ok are both 0).
class ZipOpenResult {
public:
    constexpr ZipOpenResult(ZipResult result) : m_code(result) {}
    constexpr ZipOpenResult(ZipDirCode code) : m_code(code) {}
    constexpr operator int32_t() const { return m_code; }
    // A code of the directory reader, not of the archive.
    constexpr bool IsDirectoryCode() const { return m_code < 0; }

private:
    int32_t m_code;
};

// Where Extract puts an entry's bytes.
enum ZipExtractMode : int {
    ZM_File = 1,   // buffer: a const char16_t* file name under the root folder (null: the entry's name)
    ZM_Handle = 2, // buffer: an open CFile* to write to
    ZM_Memory = 3, // buffer: memory of `size` bytes
};

// What one Extract call produced, so a caller can tell a whole, verified entry
// from a cut or damaged one.
struct ZipExtractInfo {
    uint32_t produced = 0;   // bytes written by this call
    uint32_t total = 0;      // bytes of the entry produced so far, this call included
    bool complete = false;   // every uncompressed byte of the entry has been produced
    bool crcMatched = false; // complete, and the CRC-32 of the bytes equals the header's
};
