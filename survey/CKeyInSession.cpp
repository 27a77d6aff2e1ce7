// CKeyInSession: its record.
#include "survey/CKeyInSession.h"

#include "survey/ArchiveFields.h"

// Hands fourteen fields to SerializeFields in record order, which differs from their declaration
// order.
void CKeyInSession::Serialize(CArchiveVersion& ar) {
    SerializeFields(ar, Stat8, Stat2, Stat3, Stat4, Stat5, Stat6, Stat9, Stat10, Stat7, Date2, Date1, Stat1, Stat12,
                    Stat11);
}
