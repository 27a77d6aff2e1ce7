// RecordTestSupport: record round trips, truncation checks and markup set-up.
#include "tests/survey/RecordTestSupport.h"

#include <gtest/gtest.h>

#include "platform/CArchiveException.h"

// Stores a record through the archive and loads it back at a chosen version, so tests can compare
// its bytes and tell an endOfFile failure from any other outcome.
std::string StoreRecord(CObjet& ob, int32_t version) {
    return StoredBytes(version, [&ob](CArchiveVersion& ar) { ob.Serialize(ar); });
}

bool LoadRecord(CObjet& ob, std::string_view bytes, int32_t version) {
    CArchiveVersion ar(bytes);
    ar.m_nVersion = version;
    ob.Serialize(ar);
    return ar.GetRemaining() == 0;
}

int PrefixFailureOtherThanEndOfFile(CObjet& fresh, std::string_view prefix, int32_t version) {
    try {
        LoadRecord(fresh, prefix, version);
    } catch (const CArchiveException& e) {
        return e.m_cause == CArchiveException::endOfFile ? 0 : 1;
    }
    // A load that returns normally counts as bad too, because a cut record has to throw.
    return 1;
}

RootMarkup::RootMarkup(const CString& doc) { EXPECT_TRUE(OpenFragment(xml, doc.GetString(), nullptr)); }
