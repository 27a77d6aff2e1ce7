// ZipEntry: the listing of one archive entry.
#include "kel/ZipEntry.h"

#include <string_view>

// Turns raw zip header fields into listing values. The three conversions are static and leave
// every entry untouched, while clearing assigns a default-built object, so m_index goes back to
// -1.
void ZipEntry::Clear() { *this = ZipEntry(); }

CString ZipEntry::NameFromBytes(const char* bytes, size_t count) {
    std::string_view stored(bytes, count);
    stored = stored.substr(0, stored.find('\0'));
    CString name = CString::FromAnsi(stored);
    name.Replace(u'\\', u'/');
    if (name.GetLength() > kMaxName) name = name.Left(kMaxName);
    return name;
}

COleDateTime ZipEntry::FromDosDateTime(WORD date, WORD time) {
    // Date 0x5821 splits into 44, 1 and 1, giving 1 January 2024. Seconds are stored in units of
    // two, so a stored 29 becomes 58.
    return COleDateTime(1980 + (date >> 9), (date >> 5) & 0x0F, date & 0x1F, time >> 11, (time >> 5) & 0x3F,
                        (time & 0x1F) * 2);
}

DWORD ZipEntry::AttributesFrom(WORD versionMadeBy, DWORD externalAttributes, const CString& name) {
    const bool folderName = !name.IsEmpty() && name[name.GetLength() - 1] == u'/';
    DWORD attributes;
    if ((versionMadeBy >> 8) == 3) { // a Unix host keeps its mode in the high word
        const DWORD mode = externalAttributes >> 16;
        const bool folder = (mode & 0170000) == 0040000 || folderName;
        attributes = folder ? attrDirectory : attrArchive;
        // A mode of 0 carries no permissions, so it must not count as read-only. Mode 0100444
        // lacks the 0200 owner write bit and gives 0x21.
        if (mode != 0 && !(mode & 0200)) attributes |= attrReadOnly;
    } else {
        attributes = externalAttributes & 0xFF;
        if (folderName) attributes |= attrDirectory;
    }
    return attributes;
}
