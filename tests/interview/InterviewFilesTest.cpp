// Interview files: the record's bytes at every version gate, round trips of
// every field, file names and file errors, the screen group and GUID items,
// and refused files (cuts at every byte, damaged trees, bad counts), which
// leave the interview as it was.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "interview/CMasqueSaisie.h"
#include "platform/CFile.h"
#include "survey/CArchiveVersion.h"
#include "survey/CGenerationSettings.h"
#include "survey/CReponse.h"
#include "survey/CScreenGroup.h"
#include "survey/CSemiOpen.h"
#include "survey/ModuleStrings.h"
#include "tests/interview/InterviewTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/U8.h"

namespace {

// The message of a file in a folder that is not there: what the system tells
// (ENOENT under POSIX, ERROR_PATH_NOT_FOUND under Windows).
#ifdef _WIN32
const std::string kNoFolderMessage = "Bad path: ";
#else
// Ends in a colon and a space, so that a test can append the file name directly.
const std::string kNoFolderMessage = "File not found: ";
#endif

// The archive forms written by hand, so that the record is checked against
// the format and not against the archive that wrote it.
class Bytes {
public:
    // Returns the object, like the other writers here, so that a record can be spelled out as one
    // chain in file order.
    Bytes& Byte(uint8_t v) {
        m_b += char(v);
        return *this;
    }
    // Low byte first: 0x407 gives 07 04. The cast to unsigned before the shift keeps a negative
    // number from dragging its sign along, so -1 gives FF FF.
    Bytes& I16(int16_t v) { return Byte(uint8_t(uint16_t(v) & 0xFF)).Byte(uint8_t(uint16_t(v) >> 8)); }
    Bytes& I32(int32_t v) {
        // Least significant byte first, in two's complement: the marker -503 is FFFFFE09 and is
        // written as 09 FE FF FF.
        for (int i = 0; i < 4; ++i) Byte(uint8_t(uint32_t(v) >> (8 * i)));
        return *this;
    }
    Bytes& F64(double v) {
        uint64_t bits;
        // The bit pattern of the double is copied, not its value converted, and then goes out low
        // byte first like the integers.
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 8; ++i) Byte(uint8_t(bits >> (8 * i)));
        return *this;
    }
    // The Unicode form of a short text: FF FE FF, a one-byte length, UTF-16LE.
    Bytes& Text(std::u16string_view t) {
        // The int16 FFFE is stored low byte first, which yields the FE FF after the first FF. The
        // length counts UTF-16 units and must stay below 255, since FF in its place announces a
        // longer length. "Q2" becomes FF FE FF 02 51 00 32 00, and an empty text takes four bytes.
        Byte(0xFF).I16(int16_t(0xFFFE)).Byte(uint8_t(t.size()));
        for (char16_t c : t) I16(int16_t(c));
        return *this;
    }
    // Twelve bytes: the status as an int32, then the day value, which is written even when the
    // status is null.
    Bytes& Date(const COleDateTime& d) { return I32(d.m_status).F64(d.m_dt); }
    // Takes bytes that are already in archive form, so no length or marker is put before them.
    Bytes& Raw(std::string_view raw) {
        m_b += raw;
        return *this;
    }
    const std::string& str() const { return m_b; }

private:
    std::string m_b;
};

// The loop variable is unsigned so that bytes from 80 up index the digit table properly. The tests
// compare this text instead of the raw bytes, which makes a mismatch readable in the failure
// message.
std::string Hex(std::string_view bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
        out += ' ';
    }
    return out;
}

const CGuid kGuid(0x01234567, 0x89AB, 0xCDEF, {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE});
// The same value as kGuid, in 38 characters with the braces. The size sums of the screen group
// test count on that length.
constexpr char16_t kGuidText[] = u"{01234567-89AB-CDEF-1032-547698BADCFE}";

// Splits a version such as 503 into major 5 and minor 3; 310 gives 3 and 10, so the minor number
// takes two decimal digits.
void SetVersion(CQuestionnaire& survey, int32_t version) {
    survey.MajorVersion = version / 100;
    survey.MinorVersion = version % 100;
}

// Questions 10 (a chapter holding 20) and 30; screen groups whose settings
// hold the IDs 5, 7 (flagged) and 7.
class InterviewFiles : public ::testing::Test {
protected:
    // The questions get the indexes 0, 1 and 2 in this order and the groups likewise. The tests
    // address both by index, while the files hold their IDs, so a new entry in the middle would
    // shift the expectations below.
    InterviewFiles() {
        SurveyBuilder b(survey);
        b.Chapter(10, 1);
        b.Question(20, 2);
        b.Question(30, 1);
        AddGroup(5, false);
        AddGroup(7, true);
        AddGroup(7, false);
    }
    void AddGroup(int32_t settingsId, bool flag) {
        auto* group = new CScreenGroup;
        group->Settings->ID = settingsId;
        group->Flag = flag;
        survey.AddScreenGroup(group);
    }
    CQuestionnaire survey;
};

// Dereferences without a check, so the index must be one the interview already holds.
CReponse& Record(CMasqueSaisie& s, int index) { return *s.GetResponseAt(index); }

// Every field the record carries, each with its own value.
void Fill(CMasqueSaisie& s) {
    s.m_screenGroup = 2;
    s.m_nSeed = 4242;
    s.m_started = 1;
    s.m_field5 = 505;
    s.m_field6 = 66;
    s.m_languageFamily = 2;
    s.m_lcid = 0x407;
    s.m_ipAddress = u"10.0.0.9";
    s.m_startTime = COleDateTime(45000.25);
    s.m_endTime = COleDateTime(45000.5);
    // Only the status turns null while the day value stays at 45000.5, which shows that the file
    // carries the two separately.
    s.m_endTime.m_status = COleDateTime::null;
    s.m_field12 = true;
    s.m_field13 = 1313;
    s.m_field14 = 1414;
    s.m_callId = 1515;
    s.m_field24 = 2424;
    s.m_quotas = u"Q1=3";
    s.m_quotasToDo = u"Q2";
    s.m_field30 = 3030;
    s.m_field31 = 3131;
    s.m_lastResult = 32;
    s.m_lastSubResult = -33;
    s.m_field36 = 3636;
    s.m_field37 = 3737;
    s.m_field38 = 3838;
    s.m_versionId = 39;
    CKeyInSession& k = s.m_keyInSession;
    int32_t* stats[] = {&k.Stat1, &k.Stat2, &k.Stat3, &k.Stat4, &k.Stat5,  &k.Stat6,
                        &k.Stat7, &k.Stat8, &k.Stat9, &k.Stat10, &k.Stat11, &k.Stat12};
    // Statistic n gets the value 100 + n, from 101 for Stat1 to 112 for Stat12. ExpectedFile
    // relies on this to write them from a list of their numbers.
    for (int i = 0; i < 12; ++i) *stats[i] = 101 + i;
    k.Date1 = COleDateTime(1.5);
    k.Date2 = COleDateTime(2.5);
    s.m_field53 = 5353;
    s.m_guid = kGuid;
    s.m_callCount = 5555;
    s.m_interviewSetting = 5656;
    s.m_field57 = true;
    s.m_browserIdentity = u"Mozilla";
    s.m_browserResolution = u"1024x768";
    s.m_browserCapabilities = u"js";

    // The records stand in tree order: record 0 counts one descendant, record 1 names 0 as its
    // parent, and record 2 is at the top again with -1. A record's subtree follows it directly.
    AddRecord(s, 0, -1, 1, 2);
    AddRecord(s, 1, 0, 0, 4, u"1;3", 0);
    CReponse& second = Record(s, 1);
    // The first and last records keep their defaults, and this one departs from them in its link,
    // routing, extra text, time and both flags, so a swapped pair of fields shows up in the bytes.
    second.LinkType = 3;
    second.LinkTarget = 0;
    second.RoutingID = 40;
    second.ExtraText = u"x";
    second.Time = 17;
    second.Flag = true;
    second.Visible = false;
    AddRecord(s, 2, -1, 0, 0, u"abc");

    auto* answer = new CSemiOpen;
    answer->ID = 1;
    // Only the question's ID is given here, not the owner; the round trip checks that the owner is
    // found from it.
    answer->QuestionID = 30;
    answer->Number1 = 5;
    answer->SemiOpenType = 1;
    answer->SetCaption(0x407, u"other");
    s.m_semiOpens.Add(answer);
}

// A record in its archive form at the version.
void RecordBytes(Bytes& b, int32_t v, int32_t questionId, int16_t state, std::u16string_view value, int16_t linkType,
                 int32_t target, int32_t parent, int32_t descendants, bool flag, bool visible, int32_t ref,
                 int32_t routing, std::u16string_view extra, int32_t time) {
    // The question is written by its ID, not by the index held in memory: index 0 of the fixture
    // is stored as 10.
    b.I32(questionId).I16(state).Text(value).I16(linkType).I32(target).I32(parent).I32(descendants);
    b.I32(flag).I32(visible); // the model's bools are four bytes
    // The reference and the routing ID are four bytes each from 502 on and two bytes each before,
    // where -1 is FF FF and has to be read back as a signed number.
    if (v >= 502) b.I32(ref).I32(routing);
    else b.I16(int16_t(ref)).I16(int16_t(routing));
    b.Text(extra);
    // 311 is the first version with a time; a 310 record ends after its extra text.
    if (v >= 311) b.I32(time);
}

// The answer's bytes come from its own Serialize, so the expected file checks where the answer
// stands and at which version it is written, not its inner layout. The interview must hold at
// least one answer.
std::string SemiOpenBytes(CMasqueSaisie& s, int32_t v) {
    CArchiveVersion ar;
    // The version has to be in the archive before the answer is written, because no survey sets it
    // on this path.
    ar.m_nVersion = v;
    static_cast<CSemiOpen*>(s.m_semiOpens[0])->Serialize(ar);
    return std::string(ar.GetStoredBytes());
}

// The file of Fill's interview at version v.
std::string ExpectedFile(int32_t v, const std::string& semiOpen, std::u16string_view guidText = kGuidText) {
    Bytes b;
    // The marker is the negated version, -403 for 403. At 402 and below the file begins with the
    // interview number instead, so the sign of the first int32 tells the two forms apart.
    if (v > 402) b.I32(-v);
    b.I32(4242).I32(1).I32(66).I16(2).Text(u"10.0.0.9");
    b.I32(COleDateTime::valid).F64(45000.25).I32(COleDateTime::null).F64(45000.5);
    // The record count comes right before the records, in the order of the response tree.
    b.I32(3);
    // Question 10 is the tree's root with one descendant. The values Fill left alone appear as
    // they are stored: no link, reference or routing as -1, visible as 1, time 0.
    RecordBytes(b, v, 10, 2, u"", 0, -1, -1, 1, false, true, -1, -1, u"", 0);
    RecordBytes(b, v, 20, 4, u"1;3", 3, 0, 0, 0, true, false, 0, 40, u"x", 17);
    RecordBytes(b, v, 30, 0, u"abc", 0, -1, -1, 0, false, true, -1, -1, u"", 0);
    b.I32(2424);
    // The count of semi-open answers, then the single answer. It follows field 24, which separates
    // it from the records.
    b.I32(1).Raw(semiOpen);
    // The file order is not the order of the members: field 5 comes after fields 30 and 31, and
    // the language after field 13.
    b.I32(3030).I32(3131).I32(505).I32(1313).I32(0x407);
    b.Text(u"Q1=3").I32(1515).I32(3636).Text(u"Q2").I32(3737).I32(3838).I32(39);
    // Statistics 8, 2, 3, 4, 5, 6, 9, 10, 7, the second date, the first, 1, 12, 11.
    for (int stat : {8, 2, 3, 4, 5, 6, 9, 10, 7}) b.I32(100 + stat);
    b.Date(COleDateTime(2.5)).Date(COleDateTime(1.5));
    // Statistics 1, 12 and 11 come after the two dates, so the block is not one unbroken run of
    // numbers.
    for (int stat : {1, 12, 11}) b.I32(100 + stat);
    b.I32(1414);
    // The group is stored as the ID 7 and not as its index 2, since a survey may hold its groups
    // in another order when the file is read.
    b.I32(7); // the settings of group 2
    // The gates are strict: a file of version 500 ends before this item, and 501 is the first to
    // carry it.
    if (v > 500) b.I32(5353);
    // The two results are written in two bytes each, so -33 is DF FF, while the call count and the
    // setting take four.
    if (v > 501) b.Text(guidText).I16(32).I16(-33).I32(5555).I32(5656);
    // The first byte is field 57 and the last one field 12, with the three browser texts in
    // between.
    if (v > 502) b.Byte(1).Text(u"Mozilla").Text(u"1024x768").Text(u"js").Byte(1);
    return b.str();
}

// No version is set here: the survey's own decides the layout, so SetVersion must be called
// before. Serialize is called directly, so an error leaves as an exception and not as an error
// text.
std::string Store(CMasqueSaisie& s) {
    CArchiveVersion ar;
    s.Serialize(ar);
    return std::string(ar.GetStoredBytes());
}

// The status is part of the text, so two dates with the same day but another status differ. A day
// prints with six decimals: 45000.25 as 45000.250000.
std::string DateText(const COleDateTime& d) { return std::to_string(d.m_status) + "@" + std::to_string(d.m_dt); }

// The fields the record carries, as text (the two closing texts apart).
std::string Fields(const CMasqueSaisie& s) {
    std::ostringstream o;
    // Everything goes into one string, so a single comparison covers all of it and the labels show
    // which field differs. A field added to the record should be added here too, or the tests of
    // refused files would not notice its change.
    o << "group " << s.m_screenGroup << " seed " << s.m_nSeed << " started " << s.m_started << " f5 " << s.m_field5
      << " f6 " << s.m_field6 << " family " << s.m_languageFamily << " lcid " << s.m_lcid << " ip "
      << U8(s.m_ipAddress) << " start " << DateText(s.m_startTime) << " end " << DateText(s.m_endTime) << " f12 "
      << s.m_field12 << " f13 " << s.m_field13 << " f14 " << s.m_field14 << " call " << s.m_callId << " f24 "
      << s.m_field24 << " quotas " << U8(s.m_quotas) << "/" << U8(s.m_quotasToDo) << " f30 " << s.m_field30
      << " f31 " << s.m_field31 << " results " << s.m_lastResult << "/" << s.m_lastSubResult << " f36-39 "
      << s.m_field36 << "," << s.m_field37 << "," << s.m_field38 << "," << s.m_versionId << " f53 " << s.m_field53
      << " guid " << U8(s.m_guid.ToString()) << " calls " << s.m_callCount << " setting " << s.m_interviewSetting
      << " f57 " << s.m_field57 << " browser " << U8(s.m_browserIdentity) << "/" << U8(s.m_browserResolution) << "/"
      << U8(s.m_browserCapabilities);
    const CKeyInSession& k = s.m_keyInSession;
    o << " keys";
    for (int32_t v : {k.Stat1, k.Stat2, k.Stat3, k.Stat4, k.Stat5, k.Stat6, k.Stat7, k.Stat8, k.Stat9, k.Stat10,
                      k.Stat11, k.Stat12})
        o << " " << v;
    o << " " << DateText(k.Date1) << " " << DateText(k.Date2) << " records";
    for (int i = 0; i < s.GetResponseCount(); ++i) {
        const CReponse& r = *s.GetResponseAt(i);
        // In memory a record names its question by index, so this also checks that the ID read
        // from the file was turned back into the right position.
        o << " [" << r.QuestionIndex << " " << r.State << " " << U8(r.Value) << " " << r.LinkType << ">"
          << r.LinkTarget << " ^" << r.Parent << "+" << r.DescendantCount << " " << r.Flag << r.Visible << " ref "
          << r.RecordRef << " routing " << r.RoutingID << " " << U8(r.ExtraText) << " t" << r.Time << "]";
    }
    o << " semi-opens";
    for (CObject* ob : s.m_semiOpens) {
        const auto& a = *static_cast<const CSemiOpen*>(ob);
        // An answer without an owner prints -1, so a lost owner shows as a difference and is never
        // dereferenced.
        o << " [" << a.ID << " q" << a.QuestionID << " owner " << (a.Owner ? a.Owner->ID : -1) << " "
          << U8(a.GetCaptionForLanguage(0x407)) << " " << a.Number1 << "," << a.SemiOpenType << "," << a.Number2
          << "," << a.Number3 << " " << DateText(a.Date) << " " << a.Language << "]";
    }
    return o.str();
}

// What an interview holds besides the record, which no load may change.
std::string OtherFields(const CMasqueSaisie& s) {
    std::ostringstream o;
    // The two routing lists are compared by their size only.
    o << U8(s.m_dataFolder) << "|" << U8(s.m_callInfo) << "|" << U8(s.m_agentName) << "|" << U8(s.m_password) << "|"
      << U8(s.m_resourcePath) << "|" << U8(s.m_field27) << "|" << U8(s.m_interviewText1) << "|" << U8(s.m_field45)
      << "|" << s.m_field18 << "|" << s.m_field19 << "|" << s.m_field21 << "|" << s.m_programsEnabled << "|"
      << s.m_field40 << "|" << s.m_mode << "|" << s.m_resolutionX << "x" << s.m_resolutionY << "|" << s.m_field52
      << "|" << s.m_routingTargetTexts.GetSize() << "|" << s.m_routingTargetResponses.size();
    return o.str();
}

// A target for loads: other values everywhere, and the two closing texts set.
void FillOther(CMasqueSaisie& t) {
    // The values must differ from those of Fill, or a field the load skipped would look restored.
    // Several tests name them again as what a load leaves alone: -53, the call count 2, "old",
    // "sixteen" and "seventeen".
    t.m_nSeed = 9;
    t.m_screenGroup = 1;
    t.m_field53 = -53;
    t.m_guid = CGuid(0xAAAAAAAA, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10});
    t.m_lastResult = 1;
    t.m_callCount = 2;
    t.m_interviewSetting = 3;
    t.m_field57 = false;
    t.m_browserIdentity = u"old";
    t.m_field12 = false;
    t.m_field16 = u"sixteen";
    t.m_field17 = u"seventeen";
    t.m_callInfo = u"call info";
    t.m_agentName = u"agent";
    t.m_password = u"key";
    t.m_mode = 4;
    t.m_resolutionX = 800;
    t.m_routingTargetTexts.Add(u"r");
    // A record is already present, so a load that appended to the tree instead of replacing it
    // would give one too many.
    AddRecord(t, 2, -1, 0, 2, u"old");
}

// Goes through a real file, because the file loads turn an exception into false and an error text,
// whereas Serialize on an archive throws. The name in.dat is part of the messages expected later.
bool LoadBytes(CMasqueSaisie& s, const TempFolder& folder, const std::string& bytes) {
    folder.Write("in.dat", bytes);
    return s.LoadFromFileName(CString::FromUtf8(folder / "in.dat"));
}

TEST_F(InterviewFiles, RecordBytesAtEveryVersionGate) {
    // 310 has no record time, 402 no marker, 403 the marker; items 20, 21 and
    // 22 come strictly above 500, 501 and 502.
    for (int32_t v : {310, 402, 403, 500, 501, 502, 503, 600}) {
        // The version is set before the interview is stored; the loop runs both sides of each
        // gate, such as 402 and 403 for the marker or 500 and 501 for field 53.
        SetVersion(survey, v);
        CMasqueSaisie s(&survey);
        Fill(s);
        const std::string expected = ExpectedFile(v, SemiOpenBytes(s, v));
        EXPECT_EQ(Hex(Store(s)), Hex(expected)) << "version " << v;
    }
}

TEST_F(InterviewFiles, RoundTripRestoresEveryField) {
    CMasqueSaisie s(&survey);
    Fill(s);
    const std::string bytes = Store(s);

    CMasqueSaisie t(&survey);
    FillOther(t);
    // Taken before the load, so the later comparison shows that what the file does not carry is
    // untouched.
    const std::string others = OtherFields(t);
    CArchiveVersion ar(bytes);
    t.Serialize(ar);
    EXPECT_EQ(Fields(t), Fields(s));
    // Mode 4, the width 800, the agent's name and the routing text are among what has to survive
    // here.
    EXPECT_EQ(OtherFields(t), others);
    // The writer leaves out the two closing texts: the target keeps its own.
    EXPECT_EQ(U8(t.m_field16), "sixteen");
    EXPECT_EQ(U8(t.m_field17), "seventeen");
    // Semi-open answers come back owned by the question of their ID.
    ASSERT_EQ(t.m_semiOpens.GetSize(), 1);
    // Index 2 is question 30, the ID the answer was given; the pointer must be the survey's own
    // object.
    EXPECT_EQ(static_cast<CSemiOpen*>(t.m_semiOpens[0])->Owner, survey.Questions[2]);
    // And the copy writes the same file.
    EXPECT_EQ(Hex(Store(t)), Hex(bytes));
}

// A file without marker comes from a survey of 4.02 or lower; one below 4.02
// is read back at its own version, so its records keep their layout.
TEST_F(InterviewFiles, ReadingKeepsWhatTheVersionLacks) {
    const struct {
        // Each flag tells whether the version carries that item. At 500 only the time is there,
        // because the later gates exclude their own number; 503 carries all four.
        int32_t version;
        bool time, field53, identity, browser;
    } cases[] = {{310, false, false, false, false}, {311, true, false, false, false},
                 {402, true, false, false, false},  {500, true, false, false, false},
                 {501, true, true, false, false},   {502, true, true, true, false},
                 {503, true, true, true, true}};
    for (const auto& c : cases) {
        SetVersion(survey, c.version);
        CMasqueSaisie s(&survey);
        Fill(s);
        const std::string bytes = Store(s);
        CMasqueSaisie t(&survey);
        FillOther(t);
        CArchiveVersion ar(bytes);
        t.Serialize(ar);
        // Holds with and without a marker: the 503 file brings its version along, while the 310
        // file has none and takes that of the survey.
        EXPECT_EQ(ar.m_nVersion, c.version);
        // Nothing may be left over, since a gate read differently from how it was written would
        // leave bytes or run out of them.
        EXPECT_EQ(ar.GetRemaining(), 0u) << c.version;
        EXPECT_EQ(t.m_nSeed, 4242) << c.version;
        EXPECT_EQ(t.m_versionId, 39) << c.version;
        // Below 501 the target keeps its own -53: a missing item leaves the field alone and does
        // not clear it.
        EXPECT_EQ(t.m_field53, c.field53 ? 5353 : -53) << c.version;
        EXPECT_EQ(t.m_guid == kGuid, c.identity) << c.version;
        EXPECT_EQ(t.m_callCount, c.identity ? 5555 : 2) << c.version;
        EXPECT_EQ(U8(t.m_browserIdentity), c.browser ? "Mozilla" : "old") << c.version;
        EXPECT_EQ(t.m_field12, c.browser) << c.version;
        ASSERT_EQ(t.GetResponseCount(), 3) << c.version;
        EXPECT_EQ(U8(Record(t, 2).Value), "abc") << c.version;
        EXPECT_EQ(Record(t, 1).RoutingID, 40) << c.version;
        // Records are built anew by a load, so without a stored time this is 0, the default of a
        // new record.
        EXPECT_EQ(Record(t, 1).Time, c.time ? 17 : 0) << c.version;
        // Writing the loaded interview at the same version must give the same bytes, which also
        // covers fields not named above.
        EXPECT_EQ(Hex(Store(t)), Hex(bytes)) << c.version;
    }
}

// Read with a later survey, an unmarked file is taken at 4.02.
TEST_F(InterviewFiles, AnUnmarkedFileOfAnOlderSurveyReadsAt402) {
    SetVersion(survey, 402);
    CMasqueSaisie s(&survey);
    Fill(s);
    const std::string bytes = Store(s);
    // Raised between writing and reading, so the reader sees a first number that is not negative
    // while its survey says 503.
    SetVersion(survey, 503);
    CMasqueSaisie t(&survey);
    CArchiveVersion ar(bytes);
    t.Serialize(ar);
    EXPECT_EQ(ar.m_nVersion, 402);
    // The time 17 shows that the layout of 402 was used, which has it, as every version from 311
    // on does.
    EXPECT_EQ(Record(t, 1).Time, 17);
    // Item 21 is not in a 402 file, so the new interview keeps its empty GUID.
    EXPECT_EQ(t.m_guid, CGuid());
}

TEST_F(InterviewFiles, TheTwoClosingTextsAreRead) {
    CMasqueSaisie s(&survey);
    Fill(s);
    // The writer never puts these two texts out, so they are appended by hand after item 22.
    const std::string bytes = Store(s) + Bytes().Text(u"p").Text(u"q").str();
    CMasqueSaisie t(&survey);
    FillOther(t);
    CArchiveVersion ar(bytes);
    t.Serialize(ar);
    EXPECT_EQ(U8(t.m_field16), "p");
    EXPECT_EQ(U8(t.m_field17), "q");
    EXPECT_EQ(Fields(t), Fields(s));

    // Not below 503: there the bytes after the last item are left unread.
    SetVersion(survey, 502);
    CMasqueSaisie old(&survey);
    Fill(old);
    CMasqueSaisie u(&survey);
    FillOther(u);
    // At 502 the twelve extra bytes are no error: the load ends after item 21 and the target keeps
    // its own text.
    CArchiveVersion oldAr(Store(old) + Bytes().Text(u"p").Text(u"q").str());
    u.Serialize(oldAr);
    EXPECT_EQ(U8(u.m_field16), "sixteen");
}

TEST_F(InterviewFiles, ScreenGroupTravelsAsItsSettingsID) {
    // Group 1 is flagged: ID 7 comes back as group 2.
    const struct {
        const char* label;
        int32_t group;
        int32_t stored;
        int32_t loaded;
    } cases[] = {{"the first group", 0, 5, 0},           {"a flagged group gives way", 1, 7, 2},
                 {"an unflagged group", 2, 7, 2},         {"past the groups", 3, -1, 0},
                 {"below the groups", -1, -1, 0}};
    for (const auto& c : cases) {
        // Holds no records or answers and only empty texts, which keeps the sizes behind item 19
        // fixed.
        CMasqueSaisie s(&survey);
        s.m_screenGroup = c.group;
        const std::string bytes = Store(s);
        // Item 19 comes before field 53, item 21 (the GUID's text, two int16,
        // two int32) and item 22 (a byte, three empty texts, a byte).
        const size_t after = 4 + (4 + 2 * 38) + 2 + 2 + 4 + 4 + (1 + 3 * 4 + 1);
        const size_t at = bytes.size() - after - 4;
        int32_t stored;
        // Copied byte by byte because the position in the string need not be aligned for an int32.
        std::memcpy(&stored, bytes.data() + at, 4);
        EXPECT_EQ(stored, c.stored) << c.label;
        CMasqueSaisie t(&survey);
        // Starts at 1, which no case expects after loading, so a result of 0 must have been set by
        // the load.
        t.m_screenGroup = 1;
        CArchiveVersion ar(bytes);
        t.Serialize(ar);
        // Group 1 stores 7, and on reading the first group with that ID is skipped for its flag,
        // so group 2 is taken. The indexes 3 and -1 store -1, which matches no group and gives the
        // first one.
        EXPECT_EQ(t.m_screenGroup, c.loaded) << c.label;
    }
    // 0 and an ID no group holds give 0.
    for (int32_t id : {0, 99}) {
        CMasqueSaisie s(&survey);
        auto* settings = static_cast<CScreenGroup*>(survey.ScreenGroups[0])->Settings.get();
        const int32_t saved = settings->ID;
        // The first group, the one the new interview uses, gets the odd ID only while the file is
        // written. It is put back before the load, so that the groups hold 5, 7 and 7 again and
        // neither 0 nor 99 is found.
        settings->ID = id;
        const std::string bytes = Store(s);
        settings->ID = saved;
        CMasqueSaisie t(&survey);
        t.m_screenGroup = 1;
        CArchiveVersion ar(bytes);
        t.Serialize(ar);
        EXPECT_EQ(t.m_screenGroup, 0) << id;
    }
}

TEST_F(InterviewFiles, GuidTextForms) {
    const CGuid before(0xAAAAAAAA, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10});
    const struct {
        const char* label;
        const char16_t* text;
        // A text is accepted from 37 characters on, the opening brace and the 36 of the GUID; what
        // stands after them is not looked at.
        bool converted;
    } cases[] = {
        {"the braced form", kGuidText, true},
        {"lower-case digits", u"{01234567-89ab-cdef-1032-547698badcfe}", true},
        {"no closing brace", u"{01234567-89AB-CDEF-1032-547698BADCFE", true},
        {"anything after the 36 characters", u"{01234567-89AB-CDEF-1032-547698BADCFE]tail", true},
        {"36 characters are too short", u"{01234567-89AB-CDEF-1032-547698BADCF", false},
        {"no opening brace", u"(01234567-89AB-CDEF-1032-547698BADCFE)", false},
        {"not hexadecimal", u"{0123456G-89AB-CDEF-1032-547698BADCFE}", false},
        {"a dash out of place", u"{01234567-89ABC-DEF-1032-547698BADCFE}", false},
        {"empty", u"", false},
    };
    for (const auto& c : cases) {
        CMasqueSaisie s(&survey);
        Fill(s);
        // The file is built by hand because an interview writes its GUID in the braced form and
        // could not produce these texts.
        const std::string bytes = ExpectedFile(503, SemiOpenBytes(s, 503), c.text);
        CMasqueSaisie t(&survey);
        t.m_guid = before;
        CArchiveVersion ar(bytes);
        t.Serialize(ar);
        // A refused text is no error of the file: the load goes on and the GUID keeps its earlier
        // value.
        EXPECT_EQ(U8(t.m_guid.ToString()), U8(c.converted ? kGuid.ToString() : before.ToString())) << c.label;
        EXPECT_EQ(t.m_callCount, 5555) << c.label; // what follows the text still reads
    }
}

TEST_F(InterviewFiles, FileNames) {
    CMasqueSaisie s(&survey);
    s.m_dataFolder = u"C:\\data\\";
    // Negative, so that a number of 0 shows both steps: the interview's own number is taken, then
    // its sign dropped, which gives Intvw12.
    s.m_nSeed = -12;
    const struct {
        const char* label;
        bool extension;
        int number;
        bool brv;
        const char* name;
    } cases[] = {
        {"number 0 is the interview's, without its sign", false, 0, false, "C:\\data\\Intvw12"},
        {"a negative number loses its sign", false, -7, false, "C:\\data\\Intvw7"},
        {"the extension", true, 7, false, "C:\\data\\Intvw7.dat"},
        {"for BRV", false, 7, true, "C:\\data\\Intvw7_ToBRV"},
        {"both", true, 7, true, "C:\\data\\Intvw7_ToBRV.dat"},
        {"the lowest number", false, INT_MIN, false, "C:\\data\\Intvw-2147483648"},
    };
    for (const auto& c : cases) {
        CString name;
        // Folder and name are joined as they stand, so the data folder must end in its separator.
        // INT_MIN has no positive counterpart in 32 bits and therefore keeps its minus sign in the
        // name.
        s.GetInterviewFileName(name, c.extension, c.number, c.brv);
        EXPECT_EQ(U8(name), c.name) << c.label;
    }

    // The loads name their files the same way; a missing file names itself.
    const struct {
        const char* label;
        // A function for each row, since the partial and the whole loads take different arguments.
        // Partial names keep the sign, hence the double dash for -2, and LoadInterview takes 0
        // literally instead of using the interview's number.
        std::function<bool(CMasqueSaisie&)> load;
        const char* name;
    } loads[] = {
        {"partial", [](CMasqueSaisie& m) { return m.LoadPartialInterview(1, 2, 3, false); }, "C:\\data\\PIntvw-1-2-3"},
        {"partial with extension", [](CMasqueSaisie& m) { return m.LoadPartialInterview(1, -2, 3, true); },
         "C:\\data\\PIntvw-1--2-3.dat"},
        {"interview 0 is file 0", [](CMasqueSaisie& m) { return m.LoadInterview(0, false); }, "C:\\data\\Intvw0"},
        {"interview -7", [](CMasqueSaisie& m) { return m.LoadInterview(-7, true); }, "C:\\data\\Intvw7.dat"},
    };
    for (const auto& c : loads) {
        // The loads have to fail for the name to appear in the message, so the test needs a
        // machine where this data folder does not exist.
        EXPECT_FALSE(c.load(s)) << c.label;
        EXPECT_EQ(U8(s.m_errorText), kNoFolderMessage + c.name) << c.label;
    }
}

TEST_F(InterviewFiles, SavedAndLoadedThroughTheirFiles) {
    TempFolder folder;
    CMasqueSaisie s(&survey);
    Fill(s);
    s.m_dataFolder = CString::FromUtf8(folder.Path() + "/");
    // Saving with 0 uses the interview's own number, so the file is Intvw4242.
    ASSERT_TRUE(s.SaveInterview(0)) << U8(s.m_errorText);
    EXPECT_EQ(Hex(TempFolder::ReadFile(folder / "Intvw4242")), Hex(Store(s)));

    CMasqueSaisie t(&survey);
    t.m_dataFolder = s.m_dataFolder;
    // The sign is dropped from the file name, so -4242 finds the file just saved. The target
    // starts with no records and no number of its own.
    ASSERT_TRUE(t.LoadInterview(-4242, false)) << U8(t.m_errorText);
    EXPECT_EQ(Fields(t), Fields(s));

    // Partial files are read the same way.
    folder.Write("PIntvw-1-2-3.dat", Store(s));
    CMasqueSaisie p(&survey);
    p.m_dataFolder = s.m_dataFolder;
    ASSERT_TRUE(p.LoadPartialInterview(1, 2, 3, true)) << U8(p.m_errorText);
    EXPECT_EQ(Fields(p), Fields(s));

    // SaveToFile and LoadFromFile work at the file's position.
    {
        // The inner block closes this file before its content is read back below.
        CFile file(CString::FromUtf8(folder / "two"), CFile::modeCreate | CFile::modeWrite);
        file.Write("ab", 2);
        ASSERT_TRUE(s.SaveToFile(file));
    }
    EXPECT_EQ(TempFolder::ReadFile(folder / "two"), "ab" + Store(s));
    CFile file(CString::FromUtf8(folder / "two"), CFile::modeRead);
    // Skips the two letters. From the start of the file they would be taken as part of the version
    // marker.
    file.Seek(2, CFile::begin);
    CMasqueSaisie f(&survey);
    ASSERT_TRUE(f.LoadFromFile(file)) << U8(f.m_errorText);
    EXPECT_EQ(Fields(f), Fields(s));
}

TEST_F(InterviewFiles, FileErrorsGiveTheFrameworksMessage) {
    TempFolder folder;
    CMasqueSaisie s(&survey);
    s.m_nSeed = 5;

    // The folder is never created, so it is the open that fails and the message names the full
    // path.
    s.m_dataFolder = CString::FromUtf8(folder / "missing/");
    EXPECT_FALSE(s.SaveInterview(0));
    EXPECT_EQ(U8(s.m_errorText), kNoFolderMessage + folder / "missing/Intvw5");

    // A file held exclusively is refused both ways.
    s.m_dataFolder = CString::FromUtf8(folder.Path() + "/");
    ASSERT_TRUE(s.SaveInterview(0));
    // The file must exist before it can be held, hence the successful save just above.
    CFile held(CString::FromUtf8(folder / "Intvw5"), CFile::modeRead | CFile::shareExclusive);
    EXPECT_FALSE(s.SaveInterview(0));
    EXPECT_EQ(U8(s.m_errorText), "Sharing violation: " + folder / "Intvw5");
    // Emptied so that the next check sees the message of the load and not the one the save left
    // behind.
    s.m_errorText.Empty();
    EXPECT_FALSE(s.LoadInterview(5, false));
    EXPECT_EQ(U8(s.m_errorText), "Sharing violation: " + folder / "Intvw5");
    held.Close();

    // A long name is cut to 255 characters.
    s.m_dataFolder = CString::FromUtf8(folder / std::string(300, 'd') + "/");
    // One folder name of 300 characters, which alone is longer than the whole message may be. The
    // expected start is "Bad path: " on every system here, not kNoFolderMessage, because the name
    // is too long and not merely missing.
    EXPECT_FALSE(s.LoadInterview(5, false));
    EXPECT_EQ(s.m_errorText.GetLength(), 255);
    EXPECT_EQ(U8(s.m_errorText.Left(10)), "Bad path: ");
}

TEST_F(InterviewFiles, AnUnmarkedFileStartsWithTheNumber) {
    SetVersion(survey, 402);
    CMasqueSaisie s(&survey);
    s.m_nSeed = 77;
    const std::string bytes = Store(s);
    // Without a marker the number opens the file, followed by the started field: 4D 00 00 00, then
    // four zero bytes.
    EXPECT_EQ(Hex(bytes.substr(0, 8)), Hex(Bytes().I32(77).I32(0).str()));
    // A negative number would read back as a marker: it is not written.
    s.m_nSeed = -77;
    s.m_errorText.Empty();
    TempFolder folder;
    CFile file(CString::FromUtf8(folder / "neg"), CFile::modeCreate | CFile::modeWrite);
    EXPECT_FALSE(s.SaveToFile(file));
    EXPECT_EQ(U8(s.m_errorText), "A negative interview number needs a file with a version marker");
    // The refusal comes before any byte is written, so the file stays empty.
    EXPECT_EQ(file.GetLength(), 0u);
}

TEST_F(InterviewFiles, EveryCutIsRefusedButTheTwoOpenEnds) {
    TempFolder folder;
    CMasqueSaisie small(&survey);
    small.m_nSeed = 3;
    // One record and one answer are enough to have cuts fall inside both kinds of entry, while the
    // file stays short enough to try every length.
    AddRecord(small, 2, -1, 0, 2, u"7");
    auto* answer = new CSemiOpen;
    answer->QuestionID = 30;
    small.m_semiOpens.Add(answer);
    const std::string record = Store(small);
    // The record as written, then the two closing texts of six bytes each.
    const std::string whole = record + Bytes().Text(u"p").Text(u"q").str();

    CMasqueSaisie t(&survey);
    FillOther(t);
    // A second interview filled in the same way gives the state that each refused load must leave.
    const std::string before = Fields(t) + "|" + OtherFields(t);
    int loaded = 0;
    // Runs from the empty file to the whole one, both included.
    for (size_t n = 0; n <= whole.size(); ++n) {
        // The file may end before both closing texts or after both. Six bytes past the record the
        // first text is complete and the second missing, and that is refused.
        const bool open = n == record.size() || n == whole.size();
        CMasqueSaisie target(&survey);
        FillOther(target);
        target.m_errorText.Empty();
        // A fresh target for each length, so that one load cannot hide what another changed.
        const bool ok = LoadBytes(target, folder, whole.substr(0, n));
        EXPECT_EQ(ok, open) << "cut at " << n << " of " << whole.size();
        if (ok) {
            ++loaded;
            EXPECT_EQ(U8(target.m_field16), n == whole.size() ? "p" : "sixteen");
            EXPECT_EQ(target.GetResponseCount(), 1);
            continue;
        }
        EXPECT_EQ(Fields(target) + "|" + OtherFields(target), before) << "cut at " << n;
        EXPECT_EQ(U8(target.m_field16), "sixteen");
        EXPECT_EQ(U8(target.m_errorText), "Unexpected end of archive: " + folder / "in.dat") << "cut at " << n;
    }
    // Guards the loop itself: the two open ends must be different lengths and both must load.
    EXPECT_EQ(loaded, 2);

    // Below 503 the last item is the only open end.
    SetVersion(survey, 502);
    const std::string old = Store(small);
    for (size_t n = 0; n <= old.size(); ++n) {
        CMasqueSaisie target(&survey);
        // Version 502 has no closing texts to wait for, so the full length is the one that loads.
        EXPECT_EQ(LoadBytes(target, folder, old.substr(0, n)), n == old.size()) << "version 502, cut at " << n;
    }
}

TEST_F(InterviewFiles, DamagedTreesAreRefused) {
    // Each tree as records of question 30: parent, descendants, link target, reference.
    struct R {
        // -1 stands for none in the parent, target and reference. The descendants count the whole
        // subtree, not just the direct children.
        int parent, descendants, target, ref;
    };
    const struct {
        const char* label;
        // The sound tree shows the rule: record 0 counts 2 and is followed by 1 and 2, record 1
        // counts 1 and is followed by 2, and record 3 is at the top again. In the grandparent case
        // record 2 lies inside the subtree of 1 and so must name 1, not 0.
        std::vector<R> records;
        const char* message; // empty: the tree loads
    } cases[] = {
        {"a sound tree with a link and a reference", {{-1, 2, -1, -1}, {0, 1, 0, 2}, {1, 0, 1, -1}, {-1, 0, 2, 0}},
         ""},
        {"a parent after its child", {{1, 0, -1, -1}, {-1, 0, -1, -1}},
         "is out of place under its parent (record 0)"},
        {"a parent outside the tree", {{-1, 0, -1, -1}, {9, 0, -1, -1}}, "is out of place under its parent (record 1)"},
        {"a record inside a subtree at the top", {{-1, 1, -1, -1}, {-1, 0, -1, -1}},
         "is out of place under its parent (record 1)"},
        {"a record after a subtree naming its root", {{-1, 1, -1, -1}, {0, 0, -1, -1}, {0, 0, -1, -1}},
         "is out of place under its parent (record 2)"},
        {"a record naming its grandparent", {{-1, 2, -1, -1}, {0, 1, -1, -1}, {0, 0, -1, -1}},
         "is out of place under its parent (record 2)"},
        {"descendants past the end", {{-1, 5, -1, -1}, {0, 0, -1, -1}},
         "counts more descendants than its parent holds (record 0)"},
        {"negative descendants", {{-1, -1, -1, -1}}, "counts more descendants than its parent holds (record 0)"},
        {"a subtree past its parent's", {{-1, 1, -1, -1}, {0, 1, -1, -1}, {1, 0, -1, -1}},
         "counts more descendants than its parent holds (record 1)"},
        {"a link past the end", {{-1, 0, 1, -1}}, "links outside the response tree (record 0)"},
        {"a link below -1", {{-1, 0, -2, -1}}, "links outside the response tree (record 0)"},
        {"a reference past the end", {{-1, 0, -1, 1}}, "refers outside the response tree (record 0)"},
        {"a reference below -1", {{-1, 0, -1, -5}}, "refers outside the response tree (record 0)"},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        CMasqueSaisie s(&survey);
        for (const R& r : c.records) {
            // AddRecord gives back the index of the new record, which the next line finds again as
            // the last one.
            Record(s, AddRecord(s, 2, r.parent, r.descendants)).LinkTarget = r.target;
            Record(s, s.GetResponseCount() - 1).RecordRef = r.ref;
        }
        CMasqueSaisie t(&survey);
        FillOther(t);
        const std::string before = Fields(t);
        // Writing does not check the tree, so the damage reaches the file and it is the load that
        // has to refuse it.
        const bool ok = LoadBytes(t, folder, Store(s));
        EXPECT_EQ(ok, *c.message == 0) << c.label;
        if (ok) {
            // Compared from the records on, as the tree is what this case is about.
            EXPECT_EQ(Fields(t).substr(Fields(t).find(" records")), Fields(s).substr(Fields(s).find(" records")))
                << c.label;
            continue;
        }
        EXPECT_EQ(Fields(t), before) << c.label;
        EXPECT_EQ(U8(t.m_errorText), std::string("Damaged interview file: a response record ") + c.message)
            << c.label;
    }
}

TEST_F(InterviewFiles, BadCountsAndMarkersAreRefused) {
    TempFolder folder;
    CMasqueSaisie s(&survey);
    const std::string bytes = Store(s);
    // The record count follows the marker, three int32, the int16, the empty
    // text and the two dates; the answers' count follows it and field 24.
    const size_t records = 4 + 12 + 2 + 4 + 24;
    const size_t ipText = 4 + 12 + 2;
    // The first browser text follows the byte of field 57, 13 bytes from the end.
    const size_t browserText = bytes.size() - 13;
    // A length that grows in steps: FF in the one-byte place leads to two bytes, FFFF there to
    // four, and these claim INT_MAX characters. Ten bytes in all, so it must be written where at
    // least ten remain.
    const std::string hugeText = Bytes().Byte(0xFF).I16(int16_t(0xFFFE)).Byte(0xFF).I16(-1).I32(INT_MAX).str();
    const struct {
        const char* label;
        // The answer count lies 8 bytes after the record count, since there are no records and
        // only field 24 comes between. INT_MIN as a marker is a case of its own because it cannot
        // be negated into a version.
        size_t at;
        std::string value;
        // An empty message stands for the error of an archive that ends too early.
        const char* message;
    } cases[] = {
        {"negative record count", records, Bytes().I32(-1).str(), "Damaged interview file: negative count"},
        {"negative answer count", records + 8, Bytes().I32(INT_MIN).str(), "Damaged interview file: negative count"},
        {"a record count past the file", records, Bytes().I32(1000000).str(), ""},
        {"the marker of INT_MIN", 0, Bytes().I32(INT_MIN).str(), "Unknown interview file version"},
        {"a text longer than the file", ipText, hugeText, ""},
        {"a closing text longer than the file", browserText, hugeText, ""},
        {"an eight-bit text that swallows what follows", ipText, Bytes().Byte(200).str(), ""},
    };
    for (const auto& c : cases) {
        std::string damaged = bytes;
        // A value past the end would lengthen the file instead of damaging it, and the case would
        // test something else.
        ASSERT_LE(c.at + c.value.size(), damaged.size()) << c.label;
        // Overwrites as many bytes as the value has, so the file keeps its size and later items
        // their places.
        damaged.replace(c.at, c.value.size(), c.value);
        CMasqueSaisie t(&survey);
        FillOther(t);
        const std::string before = Fields(t);
        EXPECT_FALSE(LoadBytes(t, folder, damaged)) << c.label;
        // A refused count or text must leave even the fields that were read before it unchanged in
        // the target.
        EXPECT_EQ(Fields(t), before) << c.label;
        if (*c.message) EXPECT_EQ(U8(t.m_errorText), c.message) << c.label;
        else EXPECT_EQ(U8(t.m_errorText), "Unexpected end of archive: " + folder / "in.dat") << c.label;
    }
}

TEST_F(InterviewFiles, AnInterviewWithoutSurveyRefusesFiles) {
    TempFolder folder;
    CMasqueSaisie s(&survey);
    // Written by an interview with a survey and therefore sound, so the missing survey is the sole
    // reason for the refusal.
    const std::string bytes = Store(s);
    CMasqueSaisie bare;
    bare.m_dataFolder = CString::FromUtf8(folder.Path() + "/");
    EXPECT_FALSE(LoadBytes(bare, folder, bytes));
    EXPECT_EQ(U8(bare.m_errorText), "The interview has no survey");
    bare.m_errorText.Empty();
    // Saving is refused in the same way, with the text emptied before so that the message is a new
    // one.
    EXPECT_FALSE(bare.SaveInterview(3));
    EXPECT_EQ(U8(bare.m_errorText), "The interview has no survey");
}

TEST_F(InterviewFiles, MissingRecordsAreNotWritten) {
    TempFolder folder;
    // In the tree a null entry follows a good record; among the answers the entry is there but of
    // the wrong class. Both must give the same message.
    for (bool inTree : {true, false}) {
        CMasqueSaisie s(&survey);
        (inTree ? s.m_responses : s.m_semiOpens).Add(new CReponse);
        if (inTree) s.m_responses.Add(nullptr);
        CFile file(CString::FromUtf8(folder / "m"), CFile::modeCreate | CFile::modeWrite);
        EXPECT_FALSE(s.SaveToFile(file)) << inTree;
        EXPECT_EQ(U8(s.m_errorText), "A response record or semi-open answer is missing") << inTree;
    }
}

TEST_F(InterviewFiles, AnswersWithoutOwnerGetOneWhenWritten) {
    CMasqueSaisie s(&survey);
    // The fixture has a question 20 but no 99.
    for (int32_t id : {20, 99}) {
        auto* answer = new CSemiOpen;
        answer->QuestionID = id;
        s.m_semiOpens.Add(answer);
    }
    // The bytes are not needed: it is the writing itself that fills in the owners.
    Store(s);
    EXPECT_EQ(static_cast<CSemiOpen*>(s.m_semiOpens[0])->Owner, survey.Questions[1]);
    // An answer whose question is unknown keeps a null owner, and the interview is still written.
    EXPECT_EQ(static_cast<CSemiOpen*>(s.m_semiOpens[1])->Owner, nullptr);
}

// An interview whose record raises what is no framework exception.
class ThrowingSaisie : public CMasqueSaisie {
public:
    using CMasqueSaisie::CMasqueSaisie;
    using CMasqueSaisie::Serialize;
    // Throws before anything is read or written, with a type outside the framework's exceptions,
    // so the file functions must catch more than those to return false.
    void Serialize(CArchiveVersion&) override { throw std::runtime_error("not a framework error"); }
};

TEST_F(InterviewFiles, OtherErrorsGiveTheModulesMessage) {
    TempFolder folder;
    ThrowingSaisie s(&survey);
    // Checked first, because an empty module text would equal an error text that was never set,
    // and the comparisons below would prove nothing.
    ASSERT_FALSE(LoadModuleString(kUnexpectedFileErrorString).IsEmpty());
    // The content does not matter, since Serialize throws before looking at it.
    EXPECT_FALSE(LoadBytes(s, folder, "1234"));
    EXPECT_EQ(s.m_errorText, LoadModuleString(kUnexpectedFileErrorString));
    s.m_errorText.Empty();
    CFile file(CString::FromUtf8(folder / "o"), CFile::modeCreate | CFile::modeWrite);
    EXPECT_FALSE(s.SaveToFile(file));
    EXPECT_EQ(s.m_errorText, LoadModuleString(kUnexpectedFileErrorString));
}

} // namespace
