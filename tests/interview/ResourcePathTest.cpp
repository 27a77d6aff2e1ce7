// The resource path of a screen: the options of the survey, the screen's
// group and the screen by precedence, the live path without a host and the
// test path as the host leaves it with one.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "interview/CMasqueSaisie.h"
#include "interview/HostMessages.h"
#include "platform/CInvalidArgException.h"
#include "survey/CEcran.h"
#include "survey/CGenerationSettings.h"
#include "survey/CInternetOptions.h"
#include "survey/CScreenGroup.h"
#include "tests/interview/TextTestSupport.h"
#include "tests/support/U8.h"

namespace {

// Checks which set of options supplies an interview's resource path, and what a host does to it.
// SetPaths marks a set as having paths of its own by clearing ResPath, and writes both paths under
// the owner's name either way. A set that keeps the defaults thus still holds a recognisable text,
// which would show up in the result if it were wrongly chosen. PathFixture builds a survey with
// two screen groups, and the tests call UpdateResourcePath and read m_resourcePath.
void SetPaths(CInternetOptions& options, const char16_t* owner, bool own) {
    options.ResPath = !own;
    options.ResPathLive = CString(owner) + u"/live/";
    options.ResPathTest = CString(owner) + u"/test/";
}

// The survey has paths of its own, and so has one of the two groups. The other keeps the defaults,
// so the word "plain" must not turn up in any path. The groups are handed to the survey and not
// deleted here.
struct PathFixture : TextFixture {
    PathFixture() {
        SetPaths(*survey.InternetOptions, u"survey", true);
        auto* own = new CScreenGroup;
        SetPaths(*own->Settings->Options, u"group", true);
        ownGroup = survey.AddScreenGroup(own);
        auto* plain = new CScreenGroup;
        SetPaths(*plain->Settings->Options, u"plain", false);
        defaultGroup = survey.AddScreenGroup(plain);
    }
    int ownGroup = -1, defaultGroup = -1;
};

TEST(ResourcePath, OptionsTakeOverByPrecedence) {
    enum Group { NoGroup, OwnGroup, DefaultGroup };
    const struct {
        const char* label;
        bool screen; // false: no screen at all
        Group group;
        bool screenOwn;
        const char* owner;
    } cases[] = {
        {"no screen", false, NoGroup, false, "survey"},
        {"a screen in no group keeping the defaults", true, NoGroup, false, "survey"},
        {"a group keeping the defaults", true, DefaultGroup, false, "survey"},
        {"a group with paths of its own", true, OwnGroup, false, "group"},
        {"a screen with paths of its own in such a group", true, OwnGroup, true, "screen"},
        {"a screen with paths of its own in no group", true, NoGroup, true, "screen"},
        {"a screen with paths of its own in a default group", true, DefaultGroup, true, "screen"},
    };
    for (const auto& c : cases) {
        for (bool host : {false, true}) {
            // A fresh fixture for each run keeps a path set by the previous case from passing for
            // this one's result.
            PathFixture f;
            if (host) f.WithHost();
            CEcran screen;
            SetPaths(*screen.Options, u"screen", c.screenOwn);
            // -1 stands for a screen in no group; the other two values are the indexes
            // AddScreenGroup returned.
            screen.GroupIndex = c.group == NoGroup ? -1 : c.group == OwnGroup ? f.ownGroup : f.defaultGroup;
            f.saisie->UpdateResourcePath(c.screen ? &screen : nullptr);
            // With a host the test path is offered and comes back with "changed/" added, so the
            // group's case expects "group/test/changed/" with a host and "group/live/" without
            // one.
            const std::string expected = std::string(c.owner) + (host ? "/test/changed/" : "/live/");
            EXPECT_EQ(U8(f.saisie->m_resourcePath), expected) << c.label << (host ? ", with a host" : "");
            // The marker gives the path that was set.
            EXPECT_EQ(f.Expand(u"??RESPATH??"), expected) << c.label;
        }
    }
}

TEST(ResourcePath, TheHostIsOfferedTheTestPathOnce) {
    PathFixture f;
    f.WithHost();
    CEcran screen;
    f.saisie->UpdateResourcePath(&screen);
    const auto offered = f.host.Of(WM_RESOURCE_PATH);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0]->lParam, 0);
    EXPECT_EQ(f.host.received.size(), 1u);

    // Without a host nothing is sent.
    PathFixture g;
    g.saisie->UpdateResourcePath(&screen);
    EXPECT_TRUE(g.host.received.empty());
    EXPECT_EQ(U8(g.saisie->m_resourcePath), "survey/live/");
}

TEST(ResourcePath, AGroupOutsideTheSurveysGroupsRaises) {
    PathFixture f;
    // This marker shows that the group index is checked before the path is touched: a call that
    // throws leaves the old value.
    f.saisie->m_resourcePath = u"kept";
    // -2 is not taken for "no group" as -1 is, and 2 is the first index past the two groups.
    for (int32_t group : {-2, 2, 1 << 30}) {
        CEcran screen;
        screen.GroupIndex = group;
        EXPECT_THROW(f.saisie->UpdateResourcePath(&screen), CInvalidArgException) << group;
        EXPECT_EQ(U8(f.saisie->m_resourcePath), "kept");
    }
}

TEST(ResourcePath, AnInterviewWithoutSurveyHasOnlyTheScreensOptions) {
    CMasqueSaisie bare;
    CEcran screen;
    bare.UpdateResourcePath(&screen);
    EXPECT_EQ(U8(bare.m_resourcePath), "");
    SetPaths(*screen.Options, u"screen", true);
    bare.UpdateResourcePath(&screen);
    EXPECT_EQ(U8(bare.m_resourcePath), "screen/live/");
    // The screen's own paths would win here, yet its group index is still checked, and without a
    // survey index 0 names no group.
    screen.GroupIndex = 0;
    EXPECT_THROW(bare.UpdateResourcePath(&screen), CInvalidArgException);
}

} // namespace
