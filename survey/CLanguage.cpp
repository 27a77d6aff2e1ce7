// CLanguage: the names from the locale table and the archive record.
#include "survey/CLanguage.h"

#include "platform/Locale.h"
#include "survey/CArchiveVersion.h"

KET_IMPLEMENT_CREATABLE(CLanguage, CObjet, 1)

namespace {

// The system call fails on a text that does not fit the caller's buffer
// (terminator included); the name is then empty, as for an unknown LCID.
CString LocaleName(LCID lcid, int type, int bufferChars) {
    CString text;
    if (!GetLocaleInfoW(lcid, type, &text) || text.GetLength() >= bufferChars) text.Empty();
    return text;
}

} // namespace

CLanguage::CLanguage(LCID lcid) : ID(lcid) { LoadNames(); }

void CLanguage::LoadNames() {
    Abbreviation = LocaleName(ID, LOCALE_SABBREVLANGNAME, 10);
    Name = LocaleName(ID, LOCALE_SLANGUAGE, 200);
}

void CLanguage::Serialize(CArchiveVersion& ar) {
    if (ar.IsStoring()) {
        ar << ID << Default;
        return;
    }
    LCID id;
    bool isDefault;
    ar >> id >> isDefault;
    ID = id;
    LoadNames();
    Default = isDefault;
}
