// The interview key: every key is refused, whatever its form, the number is
// left alone and the generator is not drawn from.
#include "interview/InterviewKey.h"

#include <gtest/gtest.h>

#include "interview/CMasqueSaisie.h"
#include "platform/CrtRand.h"

namespace {

TEST(InterviewKey, EveryKeyIsRefused) {
    const struct {
        const char* label;
        const char16_t* key;
    } cases[] = {
        {"empty", u""},
        {"15 letters", u"ABCDEFGHIJKLMNO"},
        {"16 letters", u"ABCDEFGHIJKLMNOP"},
        {"a long key", u"QWERTYUIOPASDFGHJKLZXCVBNMQWERTY"},
        {"lower case", u"abcdefghijklmnop"},
        {"digits", u"1234567890123456"},
    };
    for (const auto& c : cases) {
        int32_t number = 1234;
        CrtSrand(77);
        const int expectedDraw = CrtRand();
        CrtSrand(77);
        EXPECT_FALSE(DecodeInterviewKey(c.key, &number)) << c.label;
        EXPECT_EQ(number, 1234) << c.label;
        EXPECT_EQ(CrtRand(), expectedDraw) << c.label;
    }
}

TEST(InterviewKey, TheInterviewIdOfAnyKeyIsMinusOne) {
    CMasqueSaisie saisie;
    EXPECT_EQ(saisie.GetInterviewId(), -1);
    saisie.m_password = u"ABCDEFGHIJKLMNOPQRST";
    EXPECT_EQ(saisie.GetInterviewId(), -1);
}

} // namespace
