// The example package's two outputs rendered whole, from its folder, with the
// texts left unexpanded (no passes installed).
#include <gtest/gtest.h>

#include "survey/CElement.h"
#include "tests/generation/GenerationTestSupport.h"
#include "tests/support/RepoFiles.h"
#include "tests/support/U8.h"

namespace {

// Runs the RatingStars example through KelGenerator and compares head, placeholder and foot as
// whole strings. SetUp loads the package from its folder before each test; a failed load ends the
// test there. Expected texts come from the package's own resources, so what is pinned is their
// wrapping, order and destination rather than their wording. The tests reach an output in two
// ways: by a requested id or, with an empty id, by its condition.
class ExamplePackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(m_package.LoadFromFolder(CString::FromUtf8(RepoPath("examples/kel/RatingStars").string())),
                  kelLoaded);
    }
    CString Dynamic(const char16_t* name) const { return m_package.GetResourceText(kelModeDynamic, name); }

    // Declared first, so the null passes are in force before the package is built and the earlier
    // ones return after the other members are gone.
    ScopedPasses m_noPasses{nullptr};
    CKelControl m_package;
    TableConditions m_conditions;
    CElement m_element;
};

TEST_F(ExamplePackageTest, StarsOutput) {
    GenerationRun run;
    // Drops the H:, P: and F: starting texts, so the comparisons below cover exactly what
    // generation wrote.
    run.head = run.placeholder = run.foot = CString();
    ASSERT_EQ(run.Run(m_package, &m_element, u"stars", m_conditions), kelGenerated);
    EXPECT_EQ(run.outputId, u"stars");
    EXPECT_TRUE(run.defaultGeneration);
    EXPECT_EQ(m_element.OutputIndex, 0);
    // The css inline, then the shared script linked; the image has position none.
    EXPECT_EQ(U8(run.head), "<style type=\"text/css\">" + U8(Dynamic(u"stars.css")) +
                                "</style>\r\n"
                                "<script type=\"text/javascript\" src=\"../Resources/Survey/rating-common.js\">"
                                "</script>\r\n");
    EXPECT_EQ(run.placeholder, Dynamic(u"panel.html"));
    EXPECT_EQ(U8(run.foot),
              "<script type=\"text/javascript\" defer=\"defer\">" + U8(Dynamic(u"stars.js")) + "</script>\r\n");
}

TEST_F(ExamplePackageTest, PlainOutputIgnoresTheHtmlYield) {
    GenerationRun run;
    ASSERT_EQ(run.Run(m_package, &m_element, u"plain", m_conditions), kelGenerated);
    EXPECT_EQ(run.outputId, u"plain");
    EXPECT_FALSE(run.defaultGeneration);
    EXPECT_EQ(m_element.OutputIndex, 1);
    // The starting text alone: this output adds nothing to the head.
    EXPECT_EQ(U8(run.head), "H:");
    EXPECT_EQ(run.placeholder, u"P:" + Dynamic(u"plain.txt"));
    EXPECT_EQ(run.foot, u"F:" + m_package.GetResourceText(kelModeStatic, u"legend.html"));
}

TEST_F(ExamplePackageTest, ConditionsChooseThePlainOutput) {
    // The first condition tested, the one ending in 1, is missing from this table and so does not
    // hold; the walk then reaches the one ending in 0, which makes two tests in all.
    TableConditions conditions({{u"Browser.Support(\"javascript\") = 0", KelOutputConditions::Outcome::Holds}});
    GenerationRun run;
    ASSERT_EQ(run.Run(m_package, &m_element, CString(), conditions), kelGenerated);
    EXPECT_EQ(run.outputId, u"plain");
    // Must stop the test on a mismatch, since the next line reads element 0.
    ASSERT_EQ(conditions.m_tested.size(), 2u);
    EXPECT_EQ(conditions.m_tested[0].first, u"Browser.Support(\"javascript\") = 1");
}

} // namespace
