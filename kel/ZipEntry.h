// ZipEntry: what listing an archive entry gives: its index, its whole path in the
// archive with '/' separators, attributes, times and sizes.
#pragma once

#include <cstdint>

#include "platform/COleDateTime.h"
#include "platform/CString.h"
#include "platform/Types.h"

class ZipEntry {
public:
    // Longest name kept, in UTF-16 units (a Windows path).
    static constexpr int kMaxName = 259;
    // File attribute bits as Windows reports them.
    enum : DWORD { attrReadOnly = 0x01, attrDirectory = 0x10, attrArchive = 0x20 };

    void Clear();
    // The name from its stored bytes: ANSI code page, up to the first zero byte,
    // '\' read as '/', cut at kMaxName units.
    static CString NameFromBytes(const char* bytes, size_t count);
    // A DOS date and time, years counted from 1980; invalid fields give an invalid date.
    static COleDateTime FromDosDateTime(WORD date, WORD time);
    // Windows attributes from the host system byte and the external attributes.
    static DWORD AttributesFrom(WORD versionMadeBy, DWORD externalAttributes, const CString& name);

    int m_index = -1; // for the listing of index -1, the entry count
    CString m_name;
    DWORD m_attributes = 0;
    COleDateTime m_accessTime;
    COleDateTime m_creationTime;
    COleDateTime m_modificationTime;
    uint32_t m_compressedSize = 0;
    uint32_t m_uncompressedSize = 0;
};
