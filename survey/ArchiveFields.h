// ArchiveFields: one field list that both stores and loads, so a record's
// order is written down once.
#pragma once

#include "survey/CArchiveVersion.h"

// Each field in turn, in the archive's direction.
template <class... T>
void SerializeFields(CArchiveVersion& ar, T&... fields) {
    if (ar.IsStoring()) (ar << ... << fields);
    else (ar >> ... >> fields);
}
