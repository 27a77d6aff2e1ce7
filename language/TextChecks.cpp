// TextChecks: number text with either decimal point, e-mail and UK postcode shapes.
#include "language/TextChecks.h"

#include <string_view>

#include "language/TextUtils.h"

// Three separate checks of text the user may have typed, each working on a view or a copy and
// leaving the caller's text as it was. The number check settles the decimal sign and leaves the
// parsing to ParseDouble. The other two test shape alone: a well-formed address or postcode need
// not exist.
bool ParseNumberText(const CString& text, double* value) {
    const std::u16string_view s = text.view();
    const bool comma = s.find(u',') != std::u16string_view::npos;
    if (!comma) return ParseDouble(s, value);
    if (s.find(u'.') != std::u16string_view::npos) return false;
    // "1,5" is parsed as "1.5"; "1,2,3" becomes "1.2.3", which is not one number and fails.
    CString pointed = text;
    pointed.Replace(u',', u'.');
    return ParseDouble(pointed, value);
}

bool IsEmail(const CString& text) {
    static constexpr std::u16string_view kForbidden =
        u"&*?!:;,\t#~\"^\u00A8%$\u00A3\u00B2\u00A4\u00A7()[]{}|\\/`'<> ";
    const std::u16string_view s = text.view();
    if (s.find_first_of(kForbidden) != std::u16string_view::npos) return false;
    if (s.find(u"..") != std::u16string_view::npos || s.find(u"@@") != std::u16string_view::npos) return false;
    CStringArray pieces;
    SplitToStringArray(text, u'@', &pieces);
    // The split drops an empty last piece, so "a@" gives one piece and is refused before pieces[1]
    // is read.
    return pieces.GetSize() == 2 && pieces[1].Find(u'.') >= 0;
}

namespace {

// Capitals only: IsUKPostcode folds the text to upper case first.
bool IsLetter(char16_t c) { return c >= u'A' && c <= u'Z'; }
bool IsNonZeroDigit(char16_t c) { return c >= u'1' && c <= u'9'; }
bool IsLetterOrDigit(char16_t c) { return IsLetter(c) || IsAsciiDigit(c); }

bool IsOutwardCode(std::u16string_view o) {
    switch (o.size()) {
    case 2: return IsLetter(o[0]) && IsNonZeroDigit(o[1]);
    case 3: return IsLetter(o[0]) && IsLetterOrDigit(o[1]) && IsLetterOrDigit(o[2]);
    case 4: return IsLetter(o[0]) && IsLetter(o[1]) && IsNonZeroDigit(o[2]) && IsLetterOrDigit(o[3]);
    default: return false;
    }
}

} // namespace

bool IsUKPostcode(const CString& text) {
    std::u16string code;
    code.reserve(static_cast<size_t>(text.GetLength()));
    for (char16_t c : text.view())
        if (c != u' ') code += FoldAsciiUpper(c);
    // Two characters of outward code and three of inward are the least; this also keeps size() - 3
    // from wrapping below zero.
    if (code.size() < 5) return false;
    const std::u16string_view s = code;
    // "ab1 2cd" has become "AB12CD": inward "2CD", outward "AB1".
    const std::u16string_view inward = s.substr(s.size() - 3);
    return IsAsciiDigit(inward[0]) && IsLetter(inward[1]) && IsLetter(inward[2]) &&
           IsOutwardCode(s.substr(0, s.size() - 3));
}
