// Byte-to-UTF-16 conversions of texts whose special bytes fall at every place of the
// blocks the converters work in: before, on and after each block edge.
#include "platform/CString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const size_t kLengths[] = {0, 1, 7, 8, 9, 31, 32, 33, 63, 64, 65, 127, 128, 129, 200};

TEST(CStringWideningTest, AnsiRowBytesAtEveryPlace) {
    for (const size_t length : kLengths) {
        const std::string plain(length, 'q');
        ASSERT_EQ(CString::FromAnsi(plain).str(), std::u16string(length, u'q'));
        for (size_t at = 0; at < length; ++at) {
            for (const char special : {'\x80', '\x9F', '\xA0'}) {
                std::string bytes = plain;
                bytes[at] = special;
                // A row byte not mended would come back as '?'.
                const CString text = CString::FromAnsi(bytes);
                ASSERT_EQ(text.GetLength(), static_cast<int>(length));
                ASSERT_EQ(text.ToAnsi(), bytes) << length << " " << at;
            }
        }
    }
}

TEST(CStringWideningTest, Utf8AfterAsciiRunsOfEveryLength) {
    struct Case {
        const char* bytes;
        std::u16string text;
    };
    const Case cases[] = {{"\xC3\xA9", u"\u00E9"}, {"\xF0\x9F\x98\x80", u"\U0001F600"}, {"\xFF", u"\uFFFD"},
                          {"\xE2\x82", u"\uFFFD"}};
    for (const size_t length : kLengths) {
        const std::string ascii(length, 'w');
        ASSERT_EQ(CString::FromUtf8(ascii).str(), std::u16string(length, u'w'));
        for (const Case& c : cases) {
            const std::string bytes = ascii + c.bytes + "z";
            EXPECT_EQ(CString::FromUtf8(bytes).str(), std::u16string(length, u'w') + c.text + u"z") << length;
        }
    }
}

} // namespace
