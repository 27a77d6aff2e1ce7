// Tests of the locale table: the settings of every supported locale, lookups
// that fail, and the process user locale.
#include "platform/Locale.h"

#include <gtest/gtest.h>

namespace {

// Compares the locale table with expected texts, read through GetLocaleInfoW and FindLocale. Info
// fetches one setting; a refused lookup is recorded as a non-fatal failure, and a text left alone
// then shows up as the marker instead of passing for an empty setting. One test walks kRows for
// the complete settings, while the others use short tables or single calls for AM/PM texts, names,
// failures and flags. The user default locale is process-wide state: the last test expects 0x409
// on entry, changes it and puts it back.
CString Info(LCID lcid, int type) {
    CString s = u"<untouched>";
    EXPECT_TRUE(GetLocaleInfoW(lcid, type, &s)) << std::hex << lcid << " " << type;
    return s;
}

// Expected settings of one locale. The pointers refer to string literals, so a row owns nothing.
struct Row {
    LCID lcid;
    const char16_t* decimal;
    const char16_t* thousand;
    const char16_t* shortDate;
    const char16_t* timeFormat;
    const char16_t* abbrev;
    const char16_t* dateSep;
    // Compared with what GetDateOrder reports, so it must agree with shortDate: M/d/yyyy goes with
    // MDY.
    DateOrder order;
    const char16_t* language;
};

const Row kRows[] = {
    {0x409, u".", u",", u"M/d/yyyy", u"h:mm:ss tt", u"ENU", u"/", DateOrder::MDY, u"English (United States)"},
    {0x809, u".", u",", u"dd/MM/yyyy", u"HH:mm:ss", u"ENG", u"/", DateOrder::DMY, u"English (United Kingdom)"},
    {0x40C, u",", u"\u00a0", u"dd/MM/yyyy", u"HH:mm:ss", u"FRA", u"/", DateOrder::DMY, u"French (France)"},
    {0xC0C, u",", u"\u00a0", u"yyyy-MM-dd", u"HH:mm:ss", u"FRC", u"-", DateOrder::YMD, u"French (Canada)"},
    {0x407, u",", u".", u"dd.MM.yyyy", u"HH:mm:ss", u"DEU", u".", DateOrder::DMY, u"German (Germany)"},
    {0x410, u",", u".", u"dd/MM/yyyy", u"HH:mm:ss", u"ITA", u"/", DateOrder::DMY, u"Italian (Italy)"},
    {0xC0A, u",", u".", u"dd/MM/yyyy", u"H:mm:ss", u"ESN", u"/", DateOrder::DMY, u"Spanish (Spain, International Sort)"},
    {0x40A, u",", u".", u"dd/MM/yyyy", u"H:mm:ss", u"ESP", u"/", DateOrder::DMY, u"Spanish (Spain, Traditional Sort)"},
    {0x413, u",", u".", u"d-M-yyyy", u"H:mm:ss", u"NLD", u"-", DateOrder::DMY, u"Dutch (Netherlands)"},
    {0x816, u",", u"\u00a0", u"dd-MM-yyyy", u"HH:mm:ss", u"PTG", u"-", DateOrder::DMY, u"Portuguese (Portugal)"},
    {0x416, u",", u".", u"dd/MM/yyyy", u"HH:mm:ss", u"PTB", u"/", DateOrder::DMY, u"Portuguese (Brazil)"},
    {0x41D, u",", u"\u00a0", u"yyyy-MM-dd", u"HH:mm:ss", u"SVE", u"-", DateOrder::YMD, u"Swedish (Sweden)"},
    {0x406, u",", u".", u"dd-MM-yyyy", u"HH:mm:ss", u"DAN", u"-", DateOrder::DMY, u"Danish (Denmark)"},
    {0x414, u",", u"\u00a0", u"dd.MM.yyyy", u"HH:mm:ss", u"NOR", u".", DateOrder::DMY, u"Norwegian, Bokm\u00e5l (Norway)"},
    {0x40B, u",", u"\u00a0", u"d.M.yyyy", u"H:mm:ss", u"FIN", u".", DateOrder::DMY, u"Finnish (Finland)"},
    {0x415, u",", u"\u00a0", u"yyyy-MM-dd", u"HH:mm:ss", u"PLK", u"-", DateOrder::YMD, u"Polish (Poland)"},
    {0x419, u",", u"\u00a0", u"dd.MM.yyyy", u"H:mm:ss", u"RUS", u".", DateOrder::DMY, u"Russian (Russia)"},
    {0x411, u".", u",", u"yyyy/MM/dd", u"H:mm:ss", u"JPN", u"/", DateOrder::YMD, u"Japanese (Japan)"},
    {0x804, u".", u",", u"yyyy/M/d", u"H:mm:ss", u"CHS", u"/", DateOrder::YMD, u"Chinese (Simplified, PRC)"},
};

TEST(Locale, EveryLocaleHasItsSettings) {
    for (const Row& r : kRows) {
        // Adds the locale in hex to failures raised inside this iteration, including those from
        // Info.
        SCOPED_TRACE(testing::Message() << std::hex << r.lcid);
        EXPECT_EQ(Info(r.lcid, LOCALE_SDECIMAL), r.decimal);
        EXPECT_EQ(Info(r.lcid, LOCALE_STHOUSAND), r.thousand);
        EXPECT_EQ(Info(r.lcid, LOCALE_SSHORTDATE), r.shortDate);
        EXPECT_EQ(Info(r.lcid, LOCALE_STIMEFORMAT), r.timeFormat);
        EXPECT_EQ(Info(r.lcid, LOCALE_SABBREVLANGNAME), r.abbrev);
        EXPECT_EQ(Info(r.lcid, LOCALE_SDATE), r.dateSep);
        EXPECT_EQ(Info(r.lcid, LOCALE_SLANGUAGE), r.language);
        const LocaleData* loc = FindLocale(r.lcid);
        // Fatal on purpose of the next lines: they dereference the pointer.
        ASSERT_NE(loc, nullptr);
        EXPECT_EQ(loc->lcid, r.lcid);
        EXPECT_EQ(GetDateOrder(*loc), r.order);
        // The date separator is the one the short date uses.
        EXPECT_NE(CString(r.shortDate).Find(r.dateSep), -1);
        // A 12-hour pattern has AM/PM texts; a 24-hour one without "tt" none (except the
        // East Asian locales, which keep theirs).
        bool twelveHour = CString(r.timeFormat).Find(u"tt") != -1;
        // Checked in one direction: "h:mm:ss tt" requires an AM text, but a pattern without "tt"
        // demands nothing here.
        if (twelveHour) {
            EXPECT_FALSE(Info(r.lcid, LOCALE_S1159).IsEmpty());
        }
        // Every name is there and the names differ from each other within a set.
        for (int i = 0; i < 7; ++i) {
            // Adding i relies on the seven day constants being consecutive, starting with Monday.
            CString full = Info(r.lcid, LOCALE_SDAYNAME1 + i);
            CString abbr = Info(r.lcid, LOCALE_SABBREVDAYNAME1 + i);
            EXPECT_FALSE(full.IsEmpty());
            EXPECT_FALSE(abbr.IsEmpty());
            // Comparing with the earlier names alone still covers each pair once, 21 pairs for
            // seven days. Abbreviated day names are checked for presence but not for being
            // distinct.
            for (int j = 0; j < i; ++j) EXPECT_NE(full, Info(r.lcid, LOCALE_SDAYNAME1 + j));
        }
        // The same scheme over twelve consecutive month constants gives 66 pairs, and here the
        // abbreviations must differ too. Two equal names would make a month in a text ambiguous.
        for (int i = 0; i < 12; ++i) {
            CString full = Info(r.lcid, LOCALE_SMONTHNAME1 + i);
            EXPECT_FALSE(full.IsEmpty());
            EXPECT_FALSE(Info(r.lcid, LOCALE_SABBREVMONTHNAME1 + i).IsEmpty());
            for (int j = 0; j < i; ++j) {
                EXPECT_NE(full, Info(r.lcid, LOCALE_SMONTHNAME1 + j));
                EXPECT_NE(Info(r.lcid, LOCALE_SABBREVMONTHNAME1 + i), Info(r.lcid, LOCALE_SABBREVMONTHNAME1 + j));
            }
        }
    }
}

TEST(Locale, AmPmTexts) {
    struct Case { LCID lcid; const char16_t* am; const char16_t* pm; };
    // An empty expected text still means a successful lookup, because Info also requires
    // GetLocaleInfoW to return true. A locale without AM/PM texts must therefore give an empty
    // string rather than an error.
    const Case cases[] = {
        {0x409, u"AM", u"PM"},          {0x809, u"AM", u"PM"},  {0x40C, u"", u""},
        {0x407, u"", u""},              {0x419, u"", u""},      {0x411, u"\u5348\u524d", u"\u5348\u5f8c"},
        {0x804, u"\u4e0a\u5348", u"\u4e0b\u5348"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Info(c.lcid, LOCALE_S1159), c.am) << std::hex << c.lcid;
        EXPECT_EQ(Info(c.lcid, LOCALE_S2359), c.pm) << std::hex << c.lcid;
    }
}

TEST(Locale, NamesMondayFirstInTheLanguage) {
    struct Case { LCID lcid; int type; const char16_t* text; };
    // Offsets count from Monday and January as 0: LOCALE_SDAYNAME1 + 5 is Saturday, and
    // LOCALE_SABBREVMONTHNAME1 + 8 is September.
    const Case cases[] = {
        {0x409, LOCALE_SDAYNAME1, u"Monday"},
        {0x409, LOCALE_SDAYNAME7, u"Sunday"},
        {0x409, LOCALE_SABBREVDAYNAME7, u"Sun"},
        {0x409, LOCALE_SMONTHNAME12, u"December"},
        {0x409, LOCALE_SABBREVMONTHNAME1 + 8, u"Sep"},
        {0x40C, LOCALE_SDAYNAME1, u"lundi"},
        {0x40C, LOCALE_SMONTHNAME1 + 1, u"f\u00e9vrier"},
        {0x40C, LOCALE_SABBREVMONTHNAME1 + 6, u"juil."},
        {0x407, LOCALE_SMONTHNAME1 + 2, u"M\u00e4rz"},
        {0x407, LOCALE_SABBREVDAYNAME1 + 2, u"Mi"},
        {0x410, LOCALE_SDAYNAME7, u"domenica"},
        {0xC0A, LOCALE_SMONTHNAME1 + 8, u"septiembre"},
        {0x413, LOCALE_SABBREVMONTHNAME1 + 2, u"mrt"},
        {0x41D, LOCALE_SDAYNAME1 + 5, u"l\u00f6rdag"},
        {0x40B, LOCALE_SMONTHNAME1, u"tammikuu"},
        {0x415, LOCALE_SMONTHNAME1 + 9, u"pa\u017adziernik"},
        {0x419, LOCALE_SMONTHNAME1, u"\u042f\u043d\u0432\u0430\u0440\u044c"},
        {0x411, LOCALE_SMONTHNAME1 + 11, u"12\u6708"},
        {0x411, LOCALE_SDAYNAME7, u"\u65e5\u66dc\u65e5"},
        {0x804, LOCALE_SDAYNAME1, u"\u661f\u671f\u4e00"},
    };
    for (const Case& c : cases) EXPECT_EQ(Info(c.lcid, c.type), c.text) << std::hex << c.lcid << " " << c.type;
}

TEST(Locale, UnknownLocaleOrKindFailsAndLeavesTheOutput) {
    // Shared by the four failing calls below, so the single comparison after them shows that none
    // of them wrote to it.
    CString s = u"keep";
    EXPECT_FALSE(GetLocaleInfoW(0x1234, LOCALE_SDECIMAL, &s));
    // Zero is no alias at this level. The date functions are the ones that turn LCID 0 into the
    // user's locale.
    EXPECT_FALSE(GetLocaleInfoW(0, LOCALE_SDECIMAL, &s));
    EXPECT_FALSE(GetLocaleInfoW(0x409, 0x7777, &s));
    // In the Windows numbering the twelve abbreviated months follow the full ones, so this is the
    // first value past both sets.
    EXPECT_FALSE(GetLocaleInfoW(0x409, LOCALE_SMONTHNAME12 + 1 + 12, &s));
    EXPECT_EQ(s, u"keep");
    EXPECT_EQ(FindLocale(0x1234), nullptr);
    EXPECT_EQ(FindLocale(0), nullptr);
}

TEST(Locale, NoUserOverrideFlagIsAccepted) {
    // The flag is combined with the kind in one argument, so it has to be stripped before the kind
    // is looked up. The answer is the same as without it.
    EXPECT_EQ(Info(0x407, LOCALE_SDECIMAL | LOCALE_NOUSEROVERRIDE), u",");
}

TEST(Locale, UserDefaultResolvesToTheProcessLocale) {
    // Depends on the initial setting, or on earlier tests having restored it.
    EXPECT_EQ(GetUserDefaultLCID(), 0x409u);
    EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE), u"M/d/yyyy");
    SetUserDefaultLCID(0x407);
    EXPECT_EQ(GetUserDefaultLCID(), 0x407u);
    EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL), u",");
    // Compares pointers: the alias must resolve to the very same table entry, not to an equal one.
    EXPECT_EQ(FindLocale(LOCALE_USER_DEFAULT), FindLocale(0x407));
    // A user locale the table does not know makes the default fail like any unknown one.
    SetUserDefaultLCID(0x1234);
    CString s;
    // The setter accepts an unknown locale, and the failure appears at the lookup.
    EXPECT_FALSE(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, &s));
    // Later tests in this process read the user default and expect 0x409. The checks above are
    // non-fatal, so a failing one does not skip this line.
    SetUserDefaultLCID(0x409);
    EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL), u".");
}

} // namespace
