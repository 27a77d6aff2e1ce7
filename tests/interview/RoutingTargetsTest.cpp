// Routing targets: texts expanded at their target record and kept once, the
// end of the tree as the target of a routing without question, removal by
// expanded text with the last pair as fallback; the two operations that do
// nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interview/CMasqueSaisie.h"
#include "platform/CInvalidArgException.h"
#include "survey/CFiltre.h"
#include "survey/CQuestion.h"
#include "tests/interview/ScriptTestSupport.h"
#include "tests/interview/TextTestSupport.h"
#include "tests/support/U8.h"

namespace {

struct TargetFixture : TextFixture {
    // A routing with the text and target question (an ID, -1 for none); its index.
    int Routing(const CString& text, int32_t targetQuestion = -1) {
        auto* routing = new CFiltre;
        routing->RoutingType = CFiltre::RoutingTarget0;
        routing->TargetQuestion = targetQuestion;
        routing->TargetText1 = text;
        survey.Routings.push_back(routing);
        return static_cast<int>(survey.Routings.size()) - 1;
    }
    // The list as "text@record, ...".
    std::string List() const {
        std::string out;
        const int n = saisie->m_routingTargetTexts.GetSize();
        EXPECT_EQ(static_cast<size_t>(n), saisie->m_routingTargetResponses.size());
        for (int i = 0; i < n; ++i) {
            if (i) out += ", ";
            out += U8(saisie->m_routingTargetTexts[i]);
            if (static_cast<size_t>(i) < saisie->m_routingTargetResponses.size())
                out += "@" + std::to_string(saisie->m_routingTargetResponses[size_t(i)]);
        }
        return out;
    }
    std::string End() const { return std::to_string(saisie->GetResponseCount()); }
};

TEST(RoutingTargets, ATextIsListedOnce) {
    TargetFixture f;
    const int routing = f.Routing(u"page ??SEED??");
    EXPECT_TRUE(f.saisie->AddRoutingTarget(3, routing));
    EXPECT_FALSE(f.saisie->AddRoutingTarget(5, routing));
    EXPECT_EQ(f.List(), "page 1@" + f.End());
    // Texts compare exactly.
    EXPECT_TRUE(f.saisie->AddRoutingTarget(-1, f.Routing(u"Page ??SEED??")));
    EXPECT_EQ(f.List(), "page 1@" + f.End() + ", Page 1@" + f.End());
}

TEST(RoutingTargets, TheTargetIsTheQuestionsFirstRecordAfterThePosition) {
    TargetFixture f;
    const int32_t how = f.Question(u"HOW").ID;
    const int first = f.Record(u"HOW", 0), second = f.Record(u"HOW", 1), last = f.Record(u"HOW", 2);
    const int count = f.saisie->GetResponseCount();
    const struct {
        const char* label;
        int position;
        int target; // -1: not added
    } cases[] = {
        {"from no position", -1, first},   {"from before the first", 0, first},
        {"from the first", first, second}, {"from just before the last", last - 1, last},
        {"from the last", last, -1},       {"from the last record", count - 1, -1},
    };
    for (const auto& c : cases) {
        TargetFixture g;
        // The text is expanded at the target record.
        const int routing = g.Routing(u"??NROREPONSE?? {%=1+1%} !!3!!", how);
        EXPECT_EQ(g.saisie->AddRoutingTarget(c.position, routing), c.target >= 0) << c.label;
        EXPECT_EQ(g.List(), c.target < 0 ? "" : std::to_string(c.target) + " 2 3@" + std::to_string(c.target))
            << c.label;
    }
    EXPECT_FALSE(f.saisie->AddRoutingTarget(-1, f.Routing(u"x", 9999))); // no such question
    EXPECT_THROW(f.saisie->AddRoutingTarget(count, f.Routing(u"x", how)), CInvalidArgException);
    EXPECT_THROW(f.saisie->AddRoutingTarget(-1, -1), CInvalidArgException);
    EXPECT_THROW(f.saisie->AddRoutingTarget(-1, static_cast<int>(f.survey.Routings.size())), CInvalidArgException);
    EXPECT_EQ(f.List(), "");
}

TEST(RoutingTargets, WithoutQuestionTheTextIsExpandedAtTheEndOfTheTree) {
    TargetFixture f;
    Answer(*f.saisie, u"HOW", 0, u"first");
    Answer(*f.saisie, u"HOW", 2, u"last");
    // The lists of a record give nothing there; the other markers keep the position.
    const CString lists =
        u"[??LabelsAsXml??|??ImagesAsXml??|??LoopLabelsAsXml??|??LoopImagesAsXml??|??LoopLoopLabelsAsXml??|"
        u"??LoopLoopImagesAsXml??|??SubQuestionsAsXml??|??SEMIOPENSASXML??]";
    ASSERT_TRUE(f.saisie->AddRoutingTarget(2, f.Routing(lists + u" ??NROREPONSE?? ??HOW?? {%=2%} !!3!!")));
    EXPECT_EQ(f.List(), "[|||||||] " + f.End() + " last 2 3@" + f.End());
    // Only there: the passes on their own still refuse a position outside the tree.
    CString text(u"??LabelsAsXml??");
    EXPECT_THROW(f.saisie->ReplaceMarkers(text, f.saisie->GetResponseCount(), -1, nullptr, 0),
                 CInvalidArgException);
}

TEST(RoutingTargets, RemovingByTextFallsBackToTheLastPair) {
    TargetFixture f;
    for (const char16_t* text : {u"a", u"b??SEED??", u"c", u"d"}) ASSERT_TRUE(f.saisie->AddRoutingTarget(-1, f.Routing(text)));
    const std::string end = "@" + f.End();
    // The text is expanded before it is looked for.
    EXPECT_TRUE(f.saisie->RemoveRoutingTarget(-1, u"b??SEED??"));
    EXPECT_EQ(f.List(), "a" + end + ", c" + end + ", d" + end);
    // Not listed (texts compare exactly): the last pair goes.
    EXPECT_TRUE(f.saisie->RemoveRoutingTarget(-1, u"A"));
    EXPECT_EQ(f.List(), "a" + end + ", c" + end);
    EXPECT_TRUE(f.saisie->RemoveRoutingTarget(-1, u"a"));
    EXPECT_EQ(f.List(), "c" + end);
    EXPECT_TRUE(f.saisie->RemoveRoutingTarget(-1, u""));
    EXPECT_EQ(f.List(), "");
    EXPECT_TRUE(f.saisie->RemoveRoutingTarget(-1, u""));
    EXPECT_TRUE(f.saisie->RemoveRoutingTarget(-1, u"x"));
    EXPECT_EQ(f.List(), "");
}

TEST(RoutingTargets, TheReservedOperationsDoNothing) {
    TargetFixture f;
    ASSERT_TRUE(f.saisie->AddRoutingTarget(-1, f.Routing(u"a")));
    const CString path = f.saisie->m_resourcePath;
    CMasqueSaisie& saisie = *f.saisie;
    saisie.ReservedRoutingOperation(-5, 99);
    saisie.ReservedPositionOperation(1 << 30);
    EXPECT_EQ(f.List(), "a@" + f.End());
    EXPECT_EQ(saisie.m_resourcePath, path);
}

} // namespace
