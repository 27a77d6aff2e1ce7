// CScreenGroup: the ScreenGroup reader and the screens it adds to the
// questionnaire, the group record, and the questionnaire's screen lookups.
#include "survey/CScreenGroup.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/CArchiveException.h"
#include "platform/CRuntimeClass.h"
#include "survey/CEcran.h"
#include "survey/CElement.h"
#include "survey/CGenerationSettings.h"
#include "survey/CQuestionnaire.h"
#include "tests/survey/RecordTestSupport.h"

namespace {

// Checks how screen groups get from XML into a questionnaire, how a group is archived, and how the
// questionnaire numbers and finds its screens. Reading a group adds its screens to the
// questionnaire's common list, and the group keeps only their positions there, while each screen
// holds the position of its group. The XML tests go through ReadGroups and then inspect the
// questionnaire with ScreenAt and GroupAt. The record tests build expected bytes by hand and load
// them back, including flags other than 0 and 1 and counts that do not fit the stream.
CEcran* ScreenAt(const CQuestionnaire& survey, size_t index) { return dynamic_cast<CEcran*>(survey.Screens[index]); }
// The list is indexed unchecked and the cast gives null for another type, so the index must be
// that of an existing group.
CScreenGroup* GroupAt(const CQuestionnaire& survey, size_t index) {
    return dynamic_cast<CScreenGroup*>(survey.ScreenGroups[index]);
}

// Reads every ScreenGroup child of <ScreenGroups>body</ScreenGroups>.
int ReadGroups(CQuestionnaire& survey, const CString& body) {
    CMarkup xml;
    // EXPECT is used since ASSERT can only stand in a function returning void, and this one
    // returns the count.
    EXPECT_TRUE(OpenFragment(xml, (u"<ScreenGroups>" + body + u"</ScreenGroups>").GetString(), u"ScreenGroups"));
    // Each successful LoadFromXml call moves the markup on by one group, and the false result
    // after the last one ends the loop. Other elements in between, such as Other in the first
    // test, are passed over.
    int groups = 0;
    while (CScreenGroup::LoadFromXml(xml, survey)) ++groups;
    return groups;
}

TEST(CScreenGroup, TwoGroupsOfTwoScreens) {
    CQuestionnaire survey;
    EXPECT_EQ(ReadGroups(survey,
                         u"<ScreenGroup ID='7' Name='First'><Screens><Screen ID='10'/><Screen ID='11'/></Screens>"
                         u"</ScreenGroup><Other/>"
                         u"<ScreenGroup ID='x' Name='Second'><Screens><Screen ID='12'><Controls><Control ID='1'/>"
                         u"</Controls></Screen><Screen/></Screens></ScreenGroup>"),
              2);
    // The sizes are asserted, not just expected, because the lines below index both lists.
    ASSERT_EQ(survey.ScreenGroups.size(), 2u);
    ASSERT_EQ(survey.Screens.size(), 4u);
    const CScreenGroup& first = *GroupAt(survey, 0);
    const CScreenGroup& second = *GroupAt(survey, 1);
    // These are positions in the questionnaire's list, not screen IDs. The second group therefore
    // goes on at 2 and 3.
    EXPECT_EQ(first.ScreenIndexes, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(second.ScreenIndexes, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(first.Owner, &survey);
    EXPECT_EQ(first.Settings->ID, 7);
    EXPECT_EQ(first.Settings->Name, u"First");
    EXPECT_TRUE(first.Settings->Flag);
    // An ID that is not a number, here 'x', reads as 0.
    EXPECT_EQ(second.Settings->ID, 0);
    EXPECT_EQ(second.Settings->Name, u"Second");
    // The last screen has no ID attribute and ends with 0.
    const int32_t ids[] = {10, 11, 12, 0};
    const int32_t groups[] = {0, 0, 1, 1};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const CEcran& screen = *ScreenAt(survey, i);
        // The screen's ID is its element's, though the questionnaire numbered it when adding it.
        EXPECT_EQ(screen.ID, ids[i]);
        EXPECT_EQ(screen.GroupIndex, groups[i]);
        EXPECT_EQ(screen.Owner, &survey);
    }
    // The maximum counts the numbers given on adding, 1 to 4. The IDs 10, 11 and 12 taken from the
    // elements afterwards do not raise it.
    EXPECT_EQ(survey.MaxScreenID, 4);
    EXPECT_EQ(ScreenAt(survey, 2)->Controls.GetSize(), 1);
}

TEST(CScreenGroup, ChildrenAreSearchedForwardOnly) {
    const struct {
        const char16_t* group;
        size_t screens;
        bool templateRead;
    } cases[] = {
        {u"<ScreenGroup><Template>A = \"1\" </Template><IO/><Screens><Screen/></Screens></ScreenGroup>", 1, true},
        // The settings' children come first: Screens placed before them are lost.
        {u"<ScreenGroup><Screens><Screen/></Screens><Template>A = \"1\" </Template></ScreenGroup>", 0, true},
        {u"<ScreenGroup><Screens><Screen/><Screen/></Screens></ScreenGroup>", 2, false},
        {u"<ScreenGroup/>", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.group).ToUtf8());
        CQuestionnaire survey;
        // The group itself counts as read even when its screens are not picked up.
        EXPECT_EQ(ReadGroups(survey, c.group), 1);
        EXPECT_EQ(survey.Screens.size(), c.screens);
        const CPropertyList& templ = GroupAt(survey, 0)->Settings->Template;
        EXPECT_EQ(templ.GetString(u"A", u"none"), c.templateRead ? u"1" : u"none");
        // Without a Template child the constructor's keys are gone as well.
        EXPECT_EQ(templ.GetString(u"ScreenScript", u"none"), u"none");
    }
    // A Screen directly under ScreenGroups is no group, so the first read already fails and
    // nothing is added.
    CQuestionnaire empty;
    EXPECT_EQ(ReadGroups(empty, u"<Screen/>"), 0);
    EXPECT_TRUE(empty.ScreenGroups.empty());
}

TEST(CScreenGroup, AddScreenIndexAppends) {
    CScreenGroup group;
    // The return value is the place of the new entry within the group, not the screen index passed
    // in. Entries stay in order of adding, so 5 remains ahead of 2.
    EXPECT_EQ(group.AddScreenIndex(5), 0);
    EXPECT_EQ(group.AddScreenIndex(2), 1);
    EXPECT_EQ(group.ScreenIndexes, (std::vector<int32_t>{5, 2}));
    EXPECT_FALSE(group.Flag);
    EXPECT_EQ(group.Owner, nullptr);
    // Looking the class up by its text name works only if it is registered under exactly that
    // name.
    std::unique_ptr<CObject> created(CRuntimeClass::FromName(u"CScreenGroup")->CreateObject());
    EXPECT_NE(dynamic_cast<CScreenGroup*>(created.get()), nullptr);
}

TEST(CScreenGroup, RecordHasNoVersionTest) {
    for (int32_t version : {402, 501, 503}) {
        SCOPED_TRACE(version);
        CScreenGroup group;
        group.Flag = true;
        group.Settings->ID = 3;
        group.Settings->Name = u"g";
        group.AddScreenIndex(4);
        // An index of -1 is stored and loaded like any other, without a check against the screens.
        group.AddScreenIndex(-1);
        // The settings are stored on their own at the same version and spliced into the expected
        // bytes. The test thus pins only the group's framing: flag, settings, count, indexes.
        const std::string settings = StoreRecord(*group.Settings, version);
        const std::string bytes = StoreRecord(group, version);
        EXPECT_EQ(ToHexText(bytes),
                  ToHexText(RecordBytes().i32(1).raw(settings).i32(2).i32(4).i32(-1).str()));

        CScreenGroup back;
        back.AddScreenIndex(9);
        ASSERT_TRUE(LoadRecord(back, bytes, version));
        EXPECT_TRUE(back.Flag);
        EXPECT_EQ(back.Settings->ID, 3);
        EXPECT_EQ(back.Settings->Name, u"g");
        // Loading appends to the positions already there.
        EXPECT_EQ(back.ScreenIndexes, (std::vector<int32_t>{9, 4, -1}));
        EXPECT_EQ(PrefixesNotEndOfFile<CScreenGroup>(bytes, version), 0);
    }
}

TEST(CScreenGroup, OnlyAStoredOneIsTrue) {
    CScreenGroup group;
    const std::string settings = StoreRecord(*group.Settings, 503);
    // Only 1 loads as true. The values 2 and -1, which a plain non-zero test would accept, give
    // false.
    for (int32_t flag : {0, 1, 2, -1}) {
        SCOPED_TRACE(flag);
        CScreenGroup back;
        ASSERT_TRUE(LoadRecord(back, RecordBytes().i32(flag).raw(settings).i32(0).str(), 503));
        EXPECT_EQ(back.Flag, flag == 1);
    }
    // A count beyond the stream ends it without sizing anything from it.
    CScreenGroup back;
    // A try block is used instead of EXPECT_THROW so that the exception's cause can be checked
    // too.
    try {
        // The count promises 0x7FFFFFFF indexes but one follows. Not even that one may remain in
        // the group after the exception.
        LoadRecord(back, RecordBytes().i32(1).raw(settings).i32(0x7FFFFFFF).i32(1).str(), 503);
        ADD_FAILURE() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
    EXPECT_TRUE(back.ScreenIndexes.empty());
    // A negative count loads as an empty list and raises nothing. The group from the failed load
    // is reused, so its list had to be empty already.
    ASSERT_TRUE(LoadRecord(back, RecordBytes().i32(1).raw(settings).i32(-5).str(), 503));
    EXPECT_TRUE(back.ScreenIndexes.empty());
}

TEST(CQuestionnaireScreens, AddScreenNumbersAndRaisesTheMaximum) {
    CQuestionnaire survey;
    // The cases build on each other, as all screens go into one questionnaire. An ID of 0 or less
    // is replaced by the maximum plus one: after 7, ID 0 becomes 8. A positive ID is kept and
    // raises the maximum only if larger, so 3 leaves it at 8 and 20 lifts it to 20.
    const struct {
        int32_t id, givenId, maxAfter;
    } cases[] = {{7, 7, 7}, {0, 8, 8}, {3, 3, 8}, {-4, 9, 9}, {20, 20, 20}, {-1, 21, 21}};
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto* screen = new CEcran;
        screen->ID = c.id;
        EXPECT_EQ(survey.AddScreen(screen), index++);
        EXPECT_EQ(screen->ID, c.givenId);
        EXPECT_EQ(screen->Owner, &survey);
        EXPECT_EQ(survey.MaxScreenID, c.maxAfter);
    }
    auto* group = new CScreenGroup;
    EXPECT_EQ(survey.AddScreenGroup(group), 0);
    EXPECT_EQ(group->Owner, &survey);
}

TEST(CQuestionnaireScreens, FindScreenByIDGivesTheFirst) {
    CQuestionnaire survey;
    // AddScreen lets the second 5 stand, which leaves two screens with the same ID for the lookup
    // to choose from.
    for (int32_t id : {5, 6, 5}) {
        auto* screen = new CEcran;
        screen->ID = id;
        survey.AddScreen(screen);
    }
    int index = -1;
    CEcran* screen = nullptr;
    ASSERT_TRUE(survey.FindScreenIndexByID(5, &index));
    EXPECT_EQ(index, 0);
    ASSERT_TRUE(survey.FindScreenByID(6, &screen));
    EXPECT_EQ(screen, ScreenAt(survey, 1));
    // Both outputs are reset so that the checks below can show a failed lookup leaves them
    // untouched.
    index = -1;
    screen = nullptr;
    EXPECT_FALSE(survey.FindScreenIndexByID(7, &index));
    EXPECT_FALSE(survey.FindScreenByID(7, &screen));
    EXPECT_EQ(index, -1);
    EXPECT_EQ(screen, nullptr);
    // ID 5 was found before, so the failing lookup afterwards is due to Clear.
    survey.Clear();
    EXPECT_TRUE(survey.Screens.empty());
    EXPECT_FALSE(survey.FindScreenByID(5, &screen));
}

} // namespace
