// The GUID seam: a fixed GUID while a test sets one, random ones otherwise.
#include "survey/GuidSource.h"

#include <gtest/gtest.h>

#include "tests/support/FixedGuid.h"

namespace {

TEST(GuidSource, FixedWhileSetRandomAfterwards) {
    const CGuid fixed(1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11});
    {
        FixedGuid scope(fixed);
        EXPECT_EQ(CreateGuid(), fixed);
        EXPECT_EQ(CreateGuid(), fixed);
    }
    const CGuid a = CreateGuid(), b = CreateGuid();
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(a == fixed);
    EXPECT_EQ(a.Data3 >> 12, 4); // a random (version 4) GUID
}

} // namespace
