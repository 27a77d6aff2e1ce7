// CRevision: its archive record.
#include "survey/CRevision.h"

#include "survey/CArchiveVersion.h"

// Stores and loads the plain fields first, then the three lists through one helper, so both
// directions share the list order.
KET_IMPLEMENT_CREATABLE(CRevision, CObjet, 1)

namespace {

void SerializeList(CArchiveVersion& ar, std::vector<int32_t>& list) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(list.size()));
        for (int32_t v : list) ar << v;
        return;
    }
    // A count of 3 asks for 12 remaining bytes below; widening to 64 bits first keeps the product
    // from wrapping.
    const DWORD count = ar.ReadCount();
    // Never sized beyond what the stream still holds.
    ar.Require(uint64_t(count) * 4);
    list.assign(count, 0);
    for (int32_t& v : list) ar >> v;
}

} // namespace

void CRevision::Serialize(CArchiveVersion& ar) {
    if (ar.IsStoring()) ar << Number << Text1 << Text2 << Date;
    else ar >> Number >> Text1 >> Text2 >> Date;
    SerializeList(ar, List1);
    SerializeList(ar, List2);
    SerializeList(ar, List3);
}
