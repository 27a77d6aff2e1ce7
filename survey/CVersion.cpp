// CVersion: its archive record.
#include "survey/CVersion.h"

#include "survey/CArchiveVersion.h"

// Stores or loads ID, name and description in one fixed order, whatever the format version.
KET_IMPLEMENT_CREATABLE(CVersion, CObjet, 1)

void CVersion::Serialize(CArchiveVersion& ar) {
    if (ar.IsStoring()) ar << ID << Name << Description;
    else ar >> ID >> Name >> Description;
}
