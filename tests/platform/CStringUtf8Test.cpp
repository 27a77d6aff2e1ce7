// UTF-8 conversions of long texts: ASCII runs at every alignment beside multi-byte characters.
#include "platform/CString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An encoder of its own, one code point at a time, as the reference.
std::string Reference(const std::u16string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        uint32_t cp = s[i];
        // A high surrogate forms a pair only when a low one follows, and ++i then consumes both
        // units. D834 DD1E gives 0x10000 + (0x34 << 10) + 0x11E = 0x1D11E.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[++i] - 0xDC00);
        else if (cp >= 0xD800 && cp <= 0xDFFF)
            cp = 0xFFFD;
        int n = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
        static const unsigned char kLead[] = {0, 0, 0xC0, 0xE0, 0xF0};
        std::string bytes(static_cast<size_t>(n), '\0');
        // Continuation bytes are filled from the last one backwards, six bits each, so that what
        // is left of cp fits the lead byte: U+20AC gives AC, then 82, then E0 | 2 = E2.
        for (int k = n - 1; k > 0; --k, cp >>= 6) bytes[static_cast<size_t>(k)] = char(0x80 | (cp & 0x3F));
        bytes[0] = char(n == 1 ? cp : (kLead[n] | cp));
        out += bytes;
    }
    return out;
}

TEST(CStringUtf8Test, LongTextsAtEveryAlignment) {
    const std::u16string inserts[] = {u"\u00E9", u"\u20AC", u"\U0001D11E", u"\xD800", u"\x7F\x80", u"\u07FF\u0800"};
    for (const std::u16string& insert : inserts) {
        for (size_t at = 0; at < 12; ++at) {
            std::u16string s = u"<Question ID=\"12\">caption</Question>\r\n";
            s.insert(at, insert);
            // The second copy ends the text, so a conversion also has to finish on a multi-byte
            // character.
            s += insert;
            const std::string utf8 = CString(s).ToUtf8();
            EXPECT_EQ(utf8, Reference(s)) << at;
            // A lone surrogate is encoded as U+FFFD, so decoding cannot bring it back.
            if (insert != u"\xD800") {
                EXPECT_EQ(CString::FromUtf8(utf8).str(), s) << at;
            }
        }
    }
}

} // namespace
