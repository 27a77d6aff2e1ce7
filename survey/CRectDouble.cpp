// CRectDouble: its record.
#include "survey/CRectDouble.h"

#include "survey/ArchiveFields.h"

// The single field list serves both directions, so its order is the stored layout.
CRectDouble::~CRectDouble() = default;

void CRectDouble::Serialize(CArchiveVersion& ar) { SerializeFields(ar, X, Y, W, H); }
