// The owner of compiled code: each token freed once, by whichever owner holds it
// last; moves leave the source empty. ASan reports a double free or a leak.
#include <gtest/gtest.h>

#include <type_traits>
#include <utility>
#include <vector>

#include "language/CCoreLanguage.h"
#include "language/CompiledCode.h"

namespace {

// A token's owned object that counts how many are alive.
class Alive : public CObject {
public:
    Alive() { ++s_count; }
    ~Alive() override { --s_count; }
    static int s_count;
};
int Alive::s_count = 0;

// Code of `count` tokens, each owning one Alive.
CompiledCode CountedCode(int count) {
    CompiledCode code;
    for (int k = 0; k < count; ++k) {
        auto* token = new CToken();
        token->m_object = new Alive;
        code.Code().push_back(token);
    }
    return code;
}

static_assert(!std::is_copy_constructible_v<CompiledCode> && !std::is_copy_assignable_v<CompiledCode>);
static_assert(std::is_nothrow_move_constructible_v<CompiledCode> && std::is_nothrow_move_assignable_v<CompiledCode>);

TEST(CompiledCode, FreesItsTokensWhenItGoes) {
    {
        const CompiledCode code = CountedCode(3);
        EXPECT_EQ(Alive::s_count, 3);
        EXPECT_EQ(code.Code().size(), 3u);
        EXPECT_FALSE(code.IsEmpty());
    }
    EXPECT_EQ(Alive::s_count, 0);
}

TEST(CompiledCode, MoveLeavesTheSourceEmptyAndFreesOnce) {
    CompiledCode source = CountedCode(2);
    const CToken* first = source.Code()[0];
    {
        CompiledCode moved(std::move(source));
        EXPECT_TRUE(source.IsEmpty());
        ASSERT_EQ(moved.Code().size(), 2u);
        EXPECT_EQ(moved.Code()[0], first);
        EXPECT_EQ(Alive::s_count, 2);
    }
    EXPECT_EQ(Alive::s_count, 0); // freed by the new owner; the empty source frees nothing
    source.Code().push_back(new CToken()); // still usable, and freed when it goes
}

TEST(CompiledCode, MoveAssignmentFreesTheOldCodeFirst) {
    CompiledCode target = CountedCode(4);
    CompiledCode source = CountedCode(1);
    const CToken* kept = source.Code()[0];
    target = std::move(source);
    EXPECT_EQ(Alive::s_count, 1);
    EXPECT_TRUE(source.IsEmpty());
    ASSERT_EQ(target.Code().size(), 1u);
    EXPECT_EQ(target.Code()[0], kept);
    CompiledCode& alias = target;
    target = std::move(alias); // onto itself: the code stays
    EXPECT_EQ(Alive::s_count, 1);
    EXPECT_EQ(target.Code().size(), 1u);
    target.Clear();
    EXPECT_EQ(Alive::s_count, 0);
    EXPECT_TRUE(target.IsEmpty());
}

TEST(CompiledCode, HoldsWhatThePipelineCompilesAcrossMoves) {
    CCoreLanguage language;
    std::vector<CompiledCode> cache; // grows, so owners move while their code is in use
    int e = 0, s = 0, l = 0;
    for (const char16_t* script : {u"{1 To 4}.Sum()", u"\"ab\" + \"cd\"", u"DIM i = 2\ni * 21"}) {
        CompiledCode compiled;
        ASSERT_TRUE(language.CompileScript(CString(script), &compiled.Code(), &e, &s, &l)) << e;
        cache.push_back(std::move(compiled));
    }
    const char* expected[] = {"10", "abcd", "42"};
    for (size_t k = 0; k < cache.size(); ++k) {
        CToken* result = nullptr;
        int runError = 0;
        ASSERT_TRUE(language.Execute(&cache[k].Code(), &result, &runError, nullptr));
        EXPECT_EQ(language.ValueToString(result).ToUtf8(), expected[k]);
    }
    // A refused script leaves the owner empty, whatever it held before.
    EXPECT_FALSE(language.CompileScript(CString(u"1 +"), &cache[0].Code(), &e, &s, &l));
    EXPECT_TRUE(cache[0].IsEmpty());
}

} // namespace
