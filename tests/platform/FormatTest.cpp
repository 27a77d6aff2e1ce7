// Tests of the printf-style formatter: directives, argument kinds and the legacy
// runtime's number output (17-digit rounding, three-digit exponents, 1.#INF texts).
#include "platform/Format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// The C++ type of each listed argument decides its kind, so {1} and {1.0} test different
// conversions even under the same directive.
struct Case {
    const char16_t* format;
    std::vector<FormatArg> args;
    const char16_t* expected;
};

// Builds a double from its exact bits; arithmetic would not reliably give a chosen NaN pattern.
double Bits(uint64_t b) { return std::bit_cast<double>(b); }

const double kInf = Bits(0x7FF0000000000000ull);
// The sign and the quiet bit are set and the rest of the fraction is zero. This one pattern prints
// as #IND; with the lowest bit set too, as in kNegQNan, the text is #QNAN.
const double kInd = Bits(0xFFF8000000000000ull);
const double kQNan = Bits(0x7FF8000000000000ull);
const double kNegQNan = Bits(0xFFF8000000000001ull);
// The quiet bit is clear, so the low bit is needed: with a zero fraction the pattern would be
// infinity.
const double kSNan = Bits(0x7FF0000000000001ull);

void RunTable(const std::vector<Case>& cases) {
    // EXPECT does not stop the loop, so one run reports every failing row, with both the format
    // and the result as UTF-8.
    for (const Case& c : cases) {
        CString got = FormatString(c.format, c.args.data(), c.args.size());
        EXPECT_EQ(got, CString(c.expected))
            << "format " << CString(c.format).ToUtf8() << " gave " << got.ToUtf8();
    }
}

TEST(Format, Integers) {
    // Without ll or I64 only the low 32 bits count, even after l: 0x100000005 prints 5, and
    // 4294967295 under %ld prints -1. h keeps 16 bits, so 70000 gives 70000 - 65536 = 4464. A
    // double is cut toward zero; one that does not fit, or a NaN, gives INT32_MIN under %d, while
    // %lld still holds 5e9. In "%05.3d" the precision first makes 007, the sign follows, and a
    // space fills the width.
    RunTable({
        {u"%d", {INT32_MIN}, u"-2147483648"},
        {u"%i", {INT32_MAX}, u"2147483647"},
        {u"%d", {int64_t(0x100000005)}, u"5"},        // 32 bits unless ll/I64
        {u"%ld", {int64_t(4294967295)}, u"-1"},
        {u"%lld", {INT64_MIN}, u"-9223372036854775808"},
        {u"%I64d", {int64_t(123456789012)}, u"123456789012"},
        {u"%llu", {UINT64_MAX}, u"18446744073709551615"},
        {u"%u", {-1}, u"4294967295"},
        {u"%lu", {UINT64_MAX}, u"4294967295"},
        {u"%hd", {65535}, u"-1"},
        {u"%hu", {70000}, u"4464"},
        {u"%x", {-1}, u"ffffffff"},
        {u"%X", {int64_t(-1)}, u"FFFFFFFF"},
        {u"%llx", {int64_t(-1)}, u"ffffffffffffffff"},
        {u"%I64X", {int64_t(0xABCDEF0123)}, u"ABCDEF0123"},
        {u"%02X", {10}, u"0A"},
        {u"%02x", {255}, u"ff"},
        {u"%02x", {0x1ab}, u"1ab"},
        {u"%o", {8}, u"10"},
        {u"%#o", {8}, u"010"},
        {u"%#o", {0}, u"0"},
        {u"%#x", {255}, u"0xff"},
        {u"%#X", {255}, u"0XFF"},
        {u"%#x", {0}, u"0"},
        {u"%#06x", {255}, u"0x00ff"},
        {u"%0*d", {5, 42}, u"00042"},
        {u"%0*d", {5, -42}, u"-0042"},
        {u"%0*d", {-5, 42}, u"42   "},  // a negative * width left-aligns
        {u"%-5d|", {42}, u"42   |"},
        {u"%-05d|", {42}, u"42   |"},
        {u"%5d", {-42}, u"  -42"},
        {u"%+d", {7}, u"+7"},
        {u"%+d", {-7}, u"-7"},
        {u"% d", {7}, u" 7"},
        {u"%+u", {7}, u"7"},
        {u"%5.3d", {7}, u"  007"},
        {u"%05.3d", {-7}, u" -007"},       // a precision turns the 0 flag off
        {u"%.0d", {0}, u""},
        {u"%d", {true}, u"1"},
        // Arguments of another kind.
        {u"%d", {3.9}, u"3"},
        {u"%d", {-3.9}, u"-3"},
        {u"%d", {std::nan("")}, u"-2147483648"},
        {u"%d", {5e9}, u"-2147483648"},
        {u"%lld", {5e9}, u"5000000000"},
        {u"%d", {u'A'}, u"65"},
        {u"%d", {u"12"}, u"0"},
    });
}

TEST(Format, TextsCharactersAndLiterals) {
    CString name(u"K\u00E9l");
    // The variable gives the null the type of a text pointer, so that it arrives as a text
    // argument.
    const char16_t* none = nullptr;
    // The size prefixes and the capital forms S and C make no difference here: all take UTF-16
    // arguments. A number given to %s writes an empty text, but one given to %c is a character
    // code, cut to 16 bits: 0x10041 becomes 0x41, 'A'. A format that ends inside a directive loses
    // that directive, and "%5%" ignores its width.
    RunTable({
        {u"%s", {u"abc"}, u"abc"},
        {u"<%s>", {name}, u"<K\u00E9l>"},
        {u"%s", {none}, u"(null)"},
        {u"%5s", {u"ab"}, u"   ab"},
        {u"%-5s|", {u"ab"}, u"ab   |"},
        {u"%05s", {u"ab"}, u"000ab"},     // the legacy runtime pads texts with zeros too
        {u"%.2s", {u"abc"}, u"ab"},
        {u"%*s", {4, u"ab"}, u"  ab"},
        {u"%*s", {-4, u"ab"}, u"ab  "},
        {u"%ls%hs%S%C", {u"a", u"b", u"c", u'd'}, u"abcd"},
        {u"%s", {u'x'}, u"x"},
        {u"[%s]", {42}, u"[]"},
        {u"%c", {u'z'}, u"z"},
        {u"%c", {65}, u"A"},
        {u"%c", {0x10041}, u"A"},        // low 16 bits
        {u"%3c|%-3c|", {u'z', u'y'}, u"  z|y  |"},
        {u"%%", {}, u"%"},
        {u"100%%", {}, u"100%"},
        {u"%5%", {}, u"%"},
        {u"%y", {1}, u"y"},                 // unknown conversion: the character alone
        {u"%d%y%d", {1, 2}, u"1y2"},        // ... and it takes no argument
        {u"abc%", {}, u"abc"},
        {u"abc%-5", {1}, u"abc"},
        // Missing arguments write nothing.
        {u"a%db", {}, u"ab"},
        {u"%d %5d|", {1}, u"1 |"},
        {u"%s", {}, u""},
        {u"%*d", {}, u""},
        {u"%s=\"%s\"", {u"type", u"text/javascript"}, u"type=\"text/javascript\""},
    });
}

TEST(Format, CStringFormatAndEmbeddedZero) {
    CString s;
    s.Format(u"%s%d", u"Intvw", 12);
    EXPECT_EQ(s, CString(u"Intvw12"));
    CString z = FormatText(u"a%cb", u'\0');
    // The zero character counts like any other, so the length is 3; the result must not be
    // measured by looking for a terminator.
    EXPECT_EQ(z.GetLength(), 3);
    // A null format gives an empty text, with no arguments needed.
    EXPECT_EQ(FormatString(nullptr, nullptr, 0), CString());
    EXPECT_EQ(FormatText(u"plain"), CString(u"plain"));
}

// "%.16g" is FormatNumber's format: the hot path of every number written as text.
TEST(Format, SixteenDigitsGeneral) {
    // Rounding happens twice: to 17 digits, then half up to 16. 0.1 + 0.2 is 0.30000000000000004
    // in 17 digits; the last 4 is dropped and the zeros are trimmed, leaving 0.3. The fixed form
    // is used while the decimal exponent is at least -4 and below the precision, so 1e15 is
    // written out but 1e16 and 1e-5 get an exponent.
    RunTable({
        {u"%.16g", {1.0 / 7}, u"0.1428571428571429"}, // 17 digits ...285, then half up
        {u"%.16g", {1.0 / 3}, u"0.3333333333333333"},
        {u"%.16g", {-999999.99}, u"-999999.99"},
        {u"%.16g", {0.1 + 0.2}, u"0.3"},
        {u"%.16g", {123456789012.0}, u"123456789012"},
        {u"%.16g", {1e15}, u"1000000000000000"},
        {u"%.16g", {9999999999999998.0}, u"9999999999999998"},
        {u"%.16g", {1e16}, u"1e+016"},
        {u"%.16g", {1e21}, u"1e+021"},
        {u"%.16g", {1e100}, u"1e+100"},
        {u"%.16g", {1e-5}, u"1e-005"},
        {u"%.16g", {0.0001}, u"0.0001"},
        {u"%.16g", {2.0}, u"2"},
        {u"%.16g", {0.5}, u"0.5"},
        {u"%.16g", {123.456}, u"123.456"},
        {u"%.16g", {0.0}, u"0"},
        {u"%.16g", {-0.0}, u"-0"},
        {u"%.16g", {DBL_MIN}, u"2.225073858507201e-308"},
        {u"%.16g", {DBL_TRUE_MIN}, u"4.940656458412465e-324"},
        {u"%.16g", {DBL_MAX}, u"1.797693134862316e+308"},
        {u"%.16g", {-1.5e-300}, u"-1.5e-300"},
    });
}

TEST(Format, GeneralForm) {
    // The default precision is six digits, so 100000 stays fixed and 1e6 does not. The form is
    // chosen by the exponent after rounding: 99.5 in two digits becomes 100, whose exponent 2 is
    // no longer below the precision. The # flag keeps the trailing zeros that are otherwise
    // trimmed.
    RunTable({
        {u"%g", {100000.0}, u"100000"},
        {u"%g", {1e6}, u"1e+006"},
        {u"%g", {123456789.0}, u"1.23457e+008"},
        {u"%g", {0.00001}, u"1e-005"},
        {u"%g", {0.0001234}, u"0.0001234"},
        {u"%g", {0.5}, u"0.5"},
        {u"%g", {1}, u"1"},                 // an integer argument as a double
        {u"%G", {1e-10}, u"1E-010"},
        {u"%#g", {1.0}, u"1.00000"},
        {u"%#g", {1e6}, u"1.00000e+006"},
        {u"%.0g", {123.0}, u"1e+002"},      // precision 0 counts as 1
        {u"%.2g", {9.96}, u"10"},           // the carry adds a digit the fixed form drops
        {u"%.2g", {99.5}, u"1e+002"},       // ... and may switch to the exponent form
        {u"%.1g", {0.96}, u"1"},
        {u"%.3g", {0.0001}, u"0.0001"},
        {u"%10.3g|%-10.3g|", {3.14159, 3.14159}, u"      3.14|3.14      |"},
        {u"%g", {u"x"}, u"0"},
    });
}

TEST(Format, ExponentForm) {
    // Precision counts the digits after the point, so "%.2e" rounds to three digits. 9.996 carries
    // to 10.0, which must be shifted to 1.00 with the exponent raised by one. The exponent has at
    // least three digits, even when it is zero.
    RunTable({
        {u"%e", {12345.678}, u"1.234568e+004"},
        {u"%E", {12345.678}, u"1.234568E+004"},
        {u"%e", {0.0}, u"0.000000e+000"},
        {u"%e", {-0.0}, u"-0.000000e+000"},
        {u"%e", {1e-300}, u"1.000000e-300"},
        {u"%.0e", {12345.0}, u"1e+004"},
        {u"%#.0e", {12345.0}, u"1.e+004"},
        {u"%.2e", {9.995}, u"9.99e+000"},   // 9.9949999999999992
        {u"%.2e", {9.996}, u"1.00e+001"},
        {u"%.3e", {DBL_TRUE_MIN}, u"4.941e-324"},
        {u"%+12.2e", {1500.0}, u"  +1.50e+003"},
    });
}

TEST(Format, FixedForm) {
    // Digits past the seventeenth are zeros, not the exact binary expansion: 0.1 with 20 decimals
    // ends in 1000. Ties go up, so 0.5 gives 1 and 2.5 gives 3, where rounding to even would give
    // 0 and 2. Rounding must also work when no digit is kept: 0.006 with two decimals keeps
    // nothing, yet its 6 carries into 0.01. The minus sign stays when all digits round to zero, as
    // in -0.000.
    RunTable({
        {u"%f", {3.0}, u"3.000000"},
        {u"%.20f", {0.1}, u"0.10000000000000001000"},
        {u"%.16f", {1.0 / 7}, u"0.1428571428571429"},
        {u"%.2f", {2.675}, u"2.67"},            // 2.6749999999999998
        {u"%.0f", {0.5}, u"1"},                 // half up on the digit string
        {u"%.0f", {1.5}, u"2"},
        {u"%.0f", {2.5}, u"3"},
        {u"%.0f", {-0.5}, u"-1"},
        {u"%.0f", {0.49999999999999994}, u"0"},
        {u"%.1f", {0.25}, u"0.3"},
        {u"%.1f", {0.35}, u"0.3"},              // 0.34999999999999998
        {u"%.2f", {0.125}, u"0.13"},
        {u"%.2f", {1.005}, u"1.00"},
        {u"%.2f", {9.995}, u"9.99"},
        {u"%.2f", {9.996}, u"10.00"},
        {u"%.0f", {999999.5}, u"1000000"},
        {u"%.2f", {0.006}, u"0.01"},            // the carry reaches the first decimal
        {u"%.2f", {0.005}, u"0.01"},
        {u"%.2f", {0.0006}, u"0.00"},
        {u"%.3f", {1e-5}, u"0.000"},
        {u"%f", {DBL_MIN}, u"0.000000"},
        {u"%f", {-0.0}, u"-0.000000"},
        {u"%.3f", {-0.0001}, u"-0.000"},
        {u"%.*f", {2, 3.14159}, u"3.14"},
        {u"%.*lf", {-1, 2.5}, u"2.500000"},     // a negative precision counts as none
        {u"%.*lf", {0, 2.5}, u"3"},
        {u"%08.2f", {-3.14159}, u"-0003.14"},
        {u"%+.1f", {2.0}, u"+2.0"},
        {u"% .1f", {2.0}, u" 2.0"},
        {u"%-8.2f|", {3.14159}, u"3.14    |"},
        {u"%#.0f", {3.0}, u"3."},
        {u"%f", {u"x"}, u"0.000000"},
    });
}

TEST(Format, InfinityAndNaN) {
    RunTable({
        {u"%g", {kInf}, u"1.#INF"},
        {u"%g", {-kInf}, u"-1.#INF"},
        {u"%g", {kInd}, u"-1.#IND"},
        {u"%g", {kQNan}, u"1.#QNAN"},
        {u"%g", {kNegQNan}, u"-1.#QNAN"},
        {u"%g", {kSNan}, u"1.#QNAN"},
        {u"%.16g", {kInf}, u"1.#INF"},
        {u"%.16g", {kInd}, u"-1.#IND"},
        {u"%G", {kQNan}, u"1.#QNAN"},
        {u"%#g", {kInf}, u"1.#INF0"},
        {u"%.3g", {kInf}, u"1.#J"},
        {u"%.2g", {kInf}, u"1.$"},           // '#' rounded up by the 'I' after it
        {u"%.1g", {kInf}, u"1"},
        // %f: the characters after the point are digits, padded or cut and rounded.
        {u"%f", {kInf}, u"1.#INF00"},
        {u"%f", {-kInf}, u"-1.#INF00"},
        {u"%f", {kInd}, u"-1.#IND00"},
        {u"%f", {kQNan}, u"1.#QNAN0"},
        {u"%.5f", {kInf}, u"1.#INF0"},
        {u"%.4f", {kInf}, u"1.#INF"},
        {u"%.3f", {kInf}, u"1.#IO"},
        {u"%.2f", {kInf}, u"1.#J"},
        {u"%.1f", {kInf}, u"1.$"},
        {u"%.0f", {kInf}, u"1"},
        {u"%#.0f", {kInf}, u"1."},
        {u"%.2f", {kInd}, u"-1.#J"},
        {u"%.3f", {kQNan}, u"1.#QO"},
        {u"%.*lf", {2, kInf}, u"1.#J"},
        // %e: the same digits with the exponent of the leading 1.
        {u"%e", {kInf}, u"1.#INF00e+000"},
        {u"%E", {-kInf}, u"-1.#INF00E+000"},
        {u"%.2e", {kInf}, u"1.#Je+000"},
        {u"%.0e", {kInf}, u"1e+000"},
        {u"%e", {kInd}, u"-1.#IND00e+000"},
        // Width and flags apply to these texts as to numbers.
        {u"%10g|%-10g|", {kInf, kInf}, u"    1.#INF|1.#INF    |"},
        {u"%+g", {kInf}, u"+1.#INF"},
        {u"%010f", {-kInf}, u"-01.#INF00"},
    });
}

TEST(Format, LongResultsAndCaps) {
    CString big = FormatText(u"%f", 1e300); // 17 digits 10000000000000001, then zeros
    // 301 digits before the point, the point and six decimals make 308.
    EXPECT_EQ(big.GetLength(), 308);
    EXPECT_EQ(big.Left(20), CString(u"10000000000000001000"));
    EXPECT_EQ(big.Right(10), CString(u"000.000000"));
    EXPECT_EQ(FormatText(u"%f", DBL_MAX).GetLength(), 316);
    // Eighteen characters are the sign and all seventeen significant digits; only zeros come after
    // them before the point.
    EXPECT_EQ(FormatText(u"%f", -DBL_MAX).Left(18), CString(u"-17976931348623157"));

    // A precision above 512 counts as 512.
    EXPECT_EQ(FormatText(u"%.600f", 1.0), CString(u"1.") + CString(u'0', 512));
    // The sum is the sign, 309 digits before the point, the point and the capped 512 decimals. The
    // cap must hold for a precision passed through * as well.
    EXPECT_EQ(FormatText(u"%.*f", 9999, -DBL_MAX).GetLength(), 1 + 309 + 1 + 512);
    EXPECT_EQ(FormatText(u"%.600e", 1.0), CString(u"1.") + CString(u'0', 512) + u"e+000");
    // Under %g the precision counts significant digits, so the leading 1 takes one of the 512 and
    // 511 zeros remain.
    EXPECT_EQ(FormatText(u"%#.600g", 1.0), CString(u"1.") + CString(u'0', 511));
    // For an integer the precision is the least number of digits, filled with zeros in front.
    EXPECT_EQ(FormatText(u"%.600d", 1), CString(u'0', 511) + u"1");
    // The value is about 4.940656458e-324: 323 zeros and seven digits fill the 330 decimals, and
    // the next digit, 4, rounds down.
    EXPECT_EQ(FormatText(u"%.330f", DBL_TRUE_MIN), CString(u"0.") + CString(u'0', 323) + u"4940656");
    EXPECT_EQ(FormatText(u"%.512f", DBL_TRUE_MIN).GetLength(), 514);

    // Widths: large ones are honoured, absurd ones capped.
    EXPECT_EQ(FormatText(u"%600d", 1).GetLength(), 600);
    // The cap on widths is 1 << 20, or 1048576 characters, far below the requested two billion.
    EXPECT_EQ(FormatText(u"%*d", 2000000000, 1).GetLength(), 1 << 20);
    // This width does not fit a 64-bit integer, so reading its digits must stop at the cap or
    // saturate, not wrap.
    EXPECT_EQ(FormatText(u"%99999999999999999999d", 1).GetLength(), 1 << 20);
    // A negative width is negated to left-align, but -INT_MIN does not fit an int; the result must
    // still be the capped width.
    EXPECT_EQ(FormatText(u"%*d", INT_MIN, 1).GetLength(), 1 << 20);
    std::u16string longText(5000, u'w');
    // A text longer than both the precision cap and any small fixed buffer must come out whole,
    // with the literal after it.
    EXPECT_EQ(FormatText(u"%s!", longText.c_str()).GetLength(), 5001);
}

// Seventeen significant digits identify every double: reading the text back must
// give the same value, whatever the exponent form.
TEST(Format, SeventeenDigitsRoundTrip) {
    std::mt19937_64 gen(12345);
    // The fixed seed repeats the same values in each run. Random bit patterns spread over the
    // whole exponent range, unlike random numbers from an interval.
    for (int i = 0; i < 20000; ++i) {
        double v = std::bit_cast<double>(gen());
        // Infinities and NaNs are skipped: their legacy texts are not what strtod reads, and a NaN
        // equals nothing, not even itself.
        if (!std::isfinite(v)) continue;
        std::string text = FormatText(u"%.17g", v).ToUtf8();
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), v) << text;
        // One digit before the point and sixteen after it are again seventeen, so the exponent
        // form must identify the value just as %.17g does.
        std::string e = FormatText(u"%.16e", v).ToUtf8();
        EXPECT_EQ(std::strtod(e.c_str(), nullptr), v) << e;
    }
}

} // namespace
