// RecordTestSupport: byte texts, record round trips and markup set-up.
#include "tests/survey/RecordTestSupport.h"

#include <gtest/gtest.h>

#include "platform/CArchiveException.h"

std::string HexBytes(std::string_view text) {
    std::string out;
    int nibbles = 0, value = 0;
    for (char c : text) {
        const int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
        if (d < 0) continue;
        value = value * 16 + d;
        if (++nibbles == 2) {
            out += char(value);
            nibbles = value = 0;
        }
    }
    return out;
}

std::string BytesToHex(std::string_view bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

std::string StoreRecord(CObjet& ob, int32_t version) {
    CArchiveVersion ar;
    ar.m_nVersion = version;
    ob.Serialize(ar);
    return std::string(ar.GetStoredBytes());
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
    return 1;
}

RootMarkup::RootMarkup(const CString& doc) {
    EXPECT_TRUE(xml.SetDoc(doc));
    EXPECT_TRUE(xml.FindElem());
}
