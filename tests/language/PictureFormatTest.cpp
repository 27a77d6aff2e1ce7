// Tests of number and date pictures: the picture states, rounding and
// truncation, separators, the date picture walk and the time formatter.
#include "language/PictureFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>

#include "language/CCoreLanguage.h"
#include "language/DateParser.h"
#include "platform/Locale.h"
#include "platform/OleDate.h"
#include "tests/support/U8.h"

namespace {

// Checks number and date pictures through tables that pair a picture with the exact text it has to
// give, compared as UTF-8 so that a failure prints readably. Number rows call the formatter with a
// locale id and separators; a smaller test goes through a language object, which supplies the
// locale instead. Date pictures are covered in two steps: first the translation into a strftime
// format, then the text written for dates built by MakeDate. The last test hands the translated
// format to the date parser, so one translation is checked for writing and for reading.
struct NumberCase {
    double value;
    const char16_t* picture;
    const char16_t* expected;
};

// Locale 0x409: '.' and ','.
const NumberCase kNumberCases[] = {
    {1234.5, u"#,##0.00", u"1,234.50"},
    {1234.567, u"#,##0.##", u"1,234.57"},
    {1234.7, u"#,##0", u"1,234"},
    {7, u"000", u"007"},
    {5, u"0,000", u"0005"},
    {12345, u"0,000000", u"0012,345"},
    {0.5, u"0.0#", u"0.5"},
    {12.5, u"Total: 0.00 EUR", u"Total: 12.50 EUR"},
    {1.996, u"0.00", u"2.00"},
    {0.996, u"#.##", u"1"},
    {9.9996, u"#,##0.000", u"10.000"},
    {-1234.5, u"#,##0.0", u"-1,234.5"},
    {3, u"", u"3"},
    {3.4, u"", u"3"},
    {0, u"#", u"0"},
    {0.26, u"#.#", u".3"},
    {0.04, u"#.#", u"0"},
    {0.25, u"0.###", u"0.25"},
    {0.5, u"#.00", u".50"},
    {-0.5, u"#.00", u"-.50"},
    {1000000, u"#,##0", u"1,000,000"},
    {1000000, u"0", u"1000000"},
    {999, u"#,##0", u"999"},
    {12.346, u"0.00 %", u"12.35 %"},
    {12, u"abc", u"abc12"},
    {5, u",#0", u",5"},
    {5, u"0#0", u"5"},
    {5, u"#0#", u"5"},
    // The integer part is truncated, never rounded, without decimals.
    {1.5, u"0", u"1"},
    {2.999, u"#,##0", u"2"},
    {-1.5, u"0", u"-1"},
    {-0.4, u"0", u"-0"},
    // Decimals: at most the '#' and '0' count, trailing zeros cut to the '0' count.
    {1.2, u"0.0#0", u"1.20"},
    {1.2346, u"0.0#0", u"1.235"},
    {1.25, u"0.0", u"1.3"},
    {0.125, u"0.00", u"0.13"},
    {7, u"0.##", u"7"},
    {7, u"0.00", u"7.00"},
    // The decimals state: ',' is ignored, a second '.' starts the suffix with it.
    {1.25, u"0.0,0", u"1.25"},
    {1.25, u"0.0.0", u"1.3.0"},
    {1.25, u"0.x0", u"1x0"},
    {1.25, u".00", u"1.25"},
    {12, u"# ##0", u"12 ##0"},
    // Whole digits are written in full, as the legacy runtime writes big values.
    {1e20, u"#,##0", u"100,000,000,000,000,000,000"},
    {1180591620717411303424.0, u"0", u"1180591620717411300000"},
    {123456789012.0, u"0.00", u"123456789012.00"},
    // Not a number, infinities: nothing to write.
    {std::numeric_limits<double>::quiet_NaN(), u"0.00", u""},
    {std::numeric_limits<double>::infinity(), u"#,##0", u""},
    {-std::numeric_limits<double>::infinity(), u"0", u""},
};

TEST(NumberPicture, Table) {
    // Empty separators leave the choice to locale 0x409. The picture decides between rounding and
    // truncation: 1234.567 by '#,##0.##' rounds to 1,234.57, but 1234.7 by '#,##0' has no decimals
    // and is cut to 1,234. Zeros that pad the whole part get no separators: 12345 by '0,000000'
    // needs seven digits, so two zeros go in front of the grouped 12,345 and the result is
    // 0012,345.
    for (const NumberCase& c : kNumberCases)
        EXPECT_EQ(U8(FormatNumberPictureInLocale(c.picture, 0x409, c.value, u"", u"")), CString(c.expected).ToUtf8())
            << c.value << " by '" << U8(c.picture) << "'";
}

TEST(NumberPicture, SeparatorsGivenOrFromTheLocale) {
    // An empty decimal or thousands string stands for the locale's own separator, and the two are
    // chosen independently of each other.
    struct Case {
        LCID lcid;
        double value;
        const char16_t* picture;
        const char16_t* decimal;
        const char16_t* thousands;
        const char16_t* expected;
    };
    // A separator may be longer than one character, as '--' and 'dec' in 1--234dec50 show. The row
    // with an unknown locale expects '.' and ',', so it passes only where the user's default
    // locale uses these.
    const Case cases[] = {
        {0x409, 12.34, u"0.0", u",", u" ", u"12,3"},
        {0x409, 1234.5, u"#,##0.00", u"", u"'", u"1'234.50"},
        {0x409, 1234.5, u"#,##0.00", u"dec", u"--", u"1--234dec50"},
        {0x407, 1234.5, u"#,##0.00", u"", u"", u"1.234,50"},
        {0x40C, 1234567.5, u"#,##0.0", u"", u"", u"1\u00A0234\u00A0567,5"},
        {0x40C, 1234567.5, u"#,##0.0", u".", u",", u"1,234,567.5"},
        // A locale the table does not know reads the user's default one.
        {0x12345, 1234.5, u"#,##0.00", u"", u"", u"1,234.50"},
    };
    // The failure text shows the locale id in hexadecimal, as the table writes it.
    for (const Case& c : cases)
        EXPECT_EQ(U8(FormatNumberPictureInLocale(c.picture, c.lcid, c.value, c.decimal, c.thousands)),
                  U8(c.expected))
            << std::hex << c.lcid << " " << U8(c.picture);
}

TEST(NumberPicture, LocaleOfTheLanguage) {
    CCoreLanguage language;
    EXPECT_EQ(U8(FormatNumberPicture(u"#,##0.00", &language, 1234.5, u"", u"")), "1,234.50");
    // The locale is read when a number is formatted, so the change shows in the next call on the
    // same object.
    language.SetLocaleId(0x407);
    EXPECT_EQ(U8(FormatNumberPicture(u"#,##0.00", &language, 1234.5, u"", u"")), "1.234,50");
    // Giving only the decimal separator keeps the '.' of locale 0x407 between thousands; the next
    // check gives only the thousands one and keeps the decimal ','.
    EXPECT_EQ(U8(FormatNumberPicture(u"#,##0.00", &language, 1234.5, u",", u"")), "1.234,50");
    EXPECT_EQ(U8(FormatNumberPicture(u"#,##0.00", &language, 1234.5, u"", u" ")), "1 234,50");
    EXPECT_EQ(U8(FormatNumberPicture(u"#,##0.00", &language, 1234.5, u".", u",")), "1,234.50");
    // A null language is accepted and still gives a full result, here with '.' and ','.
    EXPECT_EQ(U8(FormatNumberPicture(u"#,##0.00", nullptr, 1234.5, u"", u"")), "1,234.50");
}

TEST(NumberPicture, LongPicturesStayExact) {
    // Far more decimals than a double holds: the rounding adds only zeros.
    const CString decimals(u'0', 600);
    // 0.5 has an exact binary value, so its first decimal is 5 and the other 599 of the 600
    // required places are zeros. Pictures this long also go far beyond any usual number length.
    const CString out = FormatNumberPictureInLocale(CString(u"0.") + decimals, 0x409, 0.5, u"", u"");
    EXPECT_EQ(out, CString(u"0.5") + CString(u'0', 599));
    const CString zeros(u'0', 1000);
    // 42 fills two of the 1000 required places, which leaves 998 zeros in front.
    EXPECT_EQ(FormatNumberPictureInLocale(zeros, 0x409, 42, u"", u""), CString(u'0', 998) + u"42");
}

struct DateCase {
    const char16_t* picture;
    const char16_t* format;
};

// Runs of a letter are read longest token first, and what is left is read again. 'MMMMM' becomes
// %B for four letters and %#m for the fifth; 'yyy' becomes %y, and the last 'y' stays a plain
// letter because a single 'y' is no token. The '#' flag marks the one-letter forms, written
// without a leading zero.
const DateCase kTranslations[] = {
    {u"yyyy-MM-ddTHH:mm:ss", u"%Y-%m-%dT%H:%M:%S"},
    {u"dddd d MMMM yyyy, HH:mm", u"%A %#d %B %Y, %H:%M"},
    {u"dd/MM/yy h:mm AMPM", u"%d/%m/%y %#I:%M %p"},
    {u"ddd MMM hh:mm:ss ampm", u"%a %b %I:%M:%S %p"},
    {u"M/d H:m:s", u"%#m/%#d %#H:%#M:%#S"},
    {u"y", u"y"},
    {u"yyy", u"%yy"},
    {u"yyyyy", u"%Yy"},
    {u"MMMMM", u"%B%#m"},
    {u"ddddd", u"%A%#d"},
    // Case-sensitive tokens: 'AmPm' falls to the walk, each 'm' a minute.
    {u"AmPm", u"A%#MP%#M"},
    {u"AMPm", u"A%#mP%#M"},
    {u"mm MM", u"%M %m"},
    // A percent sign stays a literal one for the parser.
    {u"dd%", u"%d%%"},
    {u"%d", u"%%%#d"},
    {u"100%%", u"100%%%%"},
    {u"#@!", u"#@!"},
    {u"", u""},
};

TEST(DatePicture, Translation) {
    for (const DateCase& c : kTranslations)
        EXPECT_EQ(U8(DatePictureToStrftime(c.picture)), U8(c.format)) << U8(c.picture);
}

// Builds the date value by the platform's own conversion. A refused date is recorded as a failure
// without stopping, since the fatal assertions of GoogleTest cannot be used in a function that
// returns a value.
double MakeDate(int y, int mo, int d, int h, int mi, int s) {
    SYSTEMTIME st;
    st.wYear = static_cast<WORD>(y);
    st.wMonth = static_cast<WORD>(mo);
    st.wDay = static_cast<WORD>(d);
    st.wHour = static_cast<WORD>(h);
    st.wMinute = static_cast<WORD>(mi);
    st.wSecond = static_cast<WORD>(s);
    double date = 0;
    EXPECT_TRUE(SystemTimeToVariantTime(st, &date));
    return date;
}

TEST(DatePicture, Formatting) {
    const double christmas = MakeDate(2012, 12, 25, 15, 7, 0);
    // Single-digit month, day, minute and second, and hour zero, make the padded and unpadded
    // tokens differ.
    const double morning = MakeDate(2009, 3, 5, 0, 4, 9);
    struct Case {
        double date;
        const char16_t* picture;
        const char16_t* expected;
    };
    // On a 12-hour clock both midnight and noon are written as 12, so 0:04 gives '12 AM' and 12:00
    // gives '12 PM'. 'AmPm' is no token: its two 'm' letters both write the minute 7, hence A7P7.
    const Case cases[] = {
        {christmas, u"dddd d MMMM yyyy, HH:mm", u"Tuesday 25 December 2012, 15:07"},
        {christmas, u"dd/MM/yy h:mm AMPM", u"25/12/12 3:07 PM"},
        {christmas, u"yyyy-MM-ddTHH:mm:ss", u"2012-12-25T15:07:00"},
        {christmas, u"ddd MMM", u"Tue Dec"},
        {christmas, u"100% d", u"100% 25"},
        {christmas, u"AmPm", u"A7P7"},
        {morning, u"M/d/yy H:m:s", u"3/5/09 0:4:9"},
        {morning, u"MM/dd HH:mm:ss", u"03/05 00:04:09"},
        {morning, u"hh h ampm", u"12 12 AM"},
        {MakeDate(2009, 3, 5, 12, 0, 0), u"hh AMPM", u"12 PM"},
        {MakeDate(2009, 3, 5, 23, 59, 59), u"h:mm:ss AMPM", u"11:59:59 PM"},
        {MakeDate(100, 1, 1, 0, 0, 0), u"yyyy yy dddd", u"100 00 Friday"},
        {MakeDate(9999, 12, 31, 0, 0, 0), u"dddd d MMMM yyyy", u"Friday 31 December 9999"},
        {christmas, u"", u""},
        // Outside the valid range of dates: nothing.
        {kOleDateMin - 1, u"yyyy", u""},
        {kOleDateMax + 1, u"yyyy", u""},
        {std::numeric_limits<double>::quiet_NaN(), u"yyyy", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(U8(FormatDatePicture(c.picture, c.date)), U8(c.expected)) << U8(c.picture);
}

TEST(DatePicture, ResultsOver255CharactersGiveNothing) {
    // The limit applies to the text written, not to the picture.
    const double christmas = MakeDate(2012, 12, 25, 15, 7, 0);
    EXPECT_EQ(FormatDatePicture(CString(u'x', 255), christmas).GetLength(), 255);
    // One character too many empties the result; it is not cut to 255.
    EXPECT_EQ(FormatDatePicture(CString(u'x', 256), christmas), CString());
    // "September" is 9 characters: 28 of them fit, 29 do not.
    CString months;
    for (int i = 0; i < 28; ++i) months += u"MMMM";
    const double september = MakeDate(2012, 9, 1, 0, 0, 0);
    // The picture is only 112 characters long here, but 28 times 9 gives 252. One more month name
    // makes 261, over the limit.
    EXPECT_EQ(FormatDatePicture(months, september).GetLength(), 252);
    EXPECT_EQ(FormatDatePicture(months + u"MMMM", september), CString());
}

// Pictures for reading dates go through the translation and the parser.
TEST(DatePicture, ReadingByPicture) {
    struct Case {
        const char16_t* picture;
        const char16_t* text;
        bool parses;
    };
    const Case cases[] = {
        {u"dd/MM/yyyy HH:mm", u"25/12/2012 15:07", true},
        {u"dddd dd MMMM yyyy hh:mm AMPM", u"Tuesday 25 December 2012 03:07 PM", true},
        {u"yyyy-MM-ddTHH:mm:ss", u"2012-12-25T15:07:00", true},
        {u"dd%", u"25%", true},
        {u"dd%", u"25", false},
        // One-letter tokens carry the '#' flag, which the parser never accepts.
        {u"d/M/yyyy", u"25/12/2012", false},
        {u"dd/MM/yyyy H:mm", u"25/12/2012 15:07", false},
        {u"AmPm", u"A7P7", false},
    };
    for (const Case& c : cases) {
        const CString format = DatePictureToStrftime(c.picture);
        std::tm tm{};
        // The fields start at zero, so a value seen below was written by the parser.
        int status = kDateLocaleRaw;
        const bool parsed = ParseDateText(CString(c.text), format, &tm, &status) != nullptr;
        EXPECT_EQ(parsed, c.parses) << U8(c.picture) << " on " << U8(c.text);
        // The row '25%' parses but holds no year or month, so the fields are compared only where
        // the text names 2012. A row that parsed against expectation has already failed above.
        if (parsed && c.parses && CString(c.text).Find(u"2012") >= 0) {
            // tm_year counts from 1900 and tm_mon from 0, so 112 and 11 mean December 2012.
            EXPECT_EQ(tm.tm_year, 112);
            EXPECT_EQ(tm.tm_mon, 11);
            EXPECT_EQ(tm.tm_mday, 25);
        }
    }
}

} // namespace
