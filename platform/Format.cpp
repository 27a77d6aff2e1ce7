// Format: the printf-style formatter behind CString::Format. Numbers come out as
// the legacy Windows C runtime wrote them; no locale, no streams, no heap but the result.
#include "platform/Format.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

#include "platform/IntMath.h"

// Directive: % [flags - + space # 0] [width | *] [. precision | .*] [h l ll L I64 I32 I w] conv
// with conv one of d i u x X o c C s S e E f g G %.
//
// Arguments are type-safe, so the rules for an argument of the wrong kind are ours:
// - integer directives take a signed, unsigned or character argument as its value and a
//   double truncated toward zero (NaN and values out of range give the most negative
//   value, as the Windows compiler's conversion does); a text counts as 0.
// - floating directives take any number converted to double; a text counts as 0.
// - %s takes a text, or a character as a one-character text; a number writes "".
// - %c takes a character or the low 16 bits of an integer; a text counts as 0.
// - a directive whose argument is missing writes nothing at all (no padding either); a
//   missing * argument counts as 0.
// - an unknown conversion character is written alone, and a directive cut short by the
//   end of the format writes nothing, as the legacy runtime did.
// Widths are capped at kMaxWidth so that a runaway width cannot exhaust memory.

namespace {

constexpr int kMaxPrecision = 512;
constexpr int kMaxWidth = 1 << 20;
// The longest number: 309 integer digits, point, 512 decimals, a carry digit and a sign.
constexpr int kNumberBuffer = 1024;

enum : unsigned { kLeft = 1, kPlus = 2, kSpace = 4, kAlt = 8, kZero = 16 };

struct Directive {
    unsigned flags = 0;
    int width = 0;
    int precision = -1; // none given
    int bits = 32;      // integer size: 16, 32 or 64
};

int64_t DoubleToInt64(double d) {
    if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return INT64_MIN;
    return static_cast<int64_t>(d);
}

// The argument as an integer of the directive's size, sign-extended from it.
int64_t IntegerArg(const FormatArg& a, int bits) {
    int64_t v = 0;
    switch (a.kind) {
    case FormatArg::Kind::Signed: v = a.i; break;
    case FormatArg::Kind::Unsigned: v = static_cast<int64_t>(a.u); break;
    case FormatArg::Kind::Char: v = a.ch; break;
    case FormatArg::Kind::Double: v = bits == 64 ? DoubleToInt64(a.d) : DoubleToInt32(a.d); break;
    case FormatArg::Kind::Text: v = 0; break;
    }
    if (bits == 16) return static_cast<int16_t>(static_cast<uint16_t>(v));
    if (bits == 32) return static_cast<int32_t>(static_cast<uint32_t>(v));
    return v;
}

double DoubleArg(const FormatArg& a) {
    switch (a.kind) {
    case FormatArg::Kind::Double: return a.d;
    case FormatArg::Kind::Signed: return static_cast<double>(a.i);
    case FormatArg::Kind::Unsigned: return static_cast<double>(a.u);
    case FormatArg::Kind::Char: return a.ch;
    case FormatArg::Kind::Text: break;
    }
    return 0.0;
}

// ---- floating point ------------------------------------------------------------

// A double as the runtime's converter saw it: at most 17 significant digits, correctly
// rounded, and the place of the decimal point after the first `decpt` of them. An
// infinity or NaN is the text "1#INF", "1#IND" or "1#QNAN" with decpt 1, whose
// characters the later steps treat as digits; that is where "1.#INF00" and "1.#J" come from.
struct Mantissa {
    char digits[24];
    int length;
    int decpt;
    bool negative;
};

Mantissa Decompose(double v) {
    Mantissa m{};
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    m.negative = (bits >> 63) != 0;
    m.decpt = 1;
    if ((bits & 0x7FF0000000000000ull) == 0x7FF0000000000000ull) {
        const char* text = "1#QNAN"; // signalling NaNs are reported as quiet ones
        if ((bits & 0x000FFFFFFFFFFFFFull) == 0)
            text = "1#INF";
        else if (bits == 0xFFF8000000000000ull) // the NaN of invalid operations
            text = "1#IND";
        m.length = static_cast<int>(std::strlen(text));
        std::memcpy(m.digits, text, static_cast<size_t>(m.length));
        return m;
    }
    // d.dddddddddddddddde+XX: 17 digits, exact and correctly rounded.
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 16);
    m.digits[0] = buf[0];
    std::memcpy(m.digits + 1, buf + 2, 16);
    m.length = 17;
    const char* p = buf + 19; // after the 'e'
    bool negExp = *p++ == '-';
    int exp = 0;
    for (; p < res.ptr; ++p) exp = exp * 10 + (*p - '0');
    m.decpt = (negExp ? -exp : exp) + 1;
    return m;
}

// Writes the first n characters of the mantissa to out (padding with '0') and rounds half
// up on the character after them. A carry out of the first digit (9.99 -> 10.0) moves the
// decimal point of m. Returns the count written: n, or n + 1 after such a carry.
// A negative n cuts before the first digit: nothing is written and nothing rounded.
int TakeDigits(Mantissa& m, int n, char* out) {
    if (n < 0) return 0;
    out[0] = '0'; // room for the carry
    for (int i = 0; i < n; ++i) out[i + 1] = i < m.length ? m.digits[i] : '0';
    if (n < m.length && m.digits[n] >= '5') {
        int i = n;
        while (out[i] == '9') out[i--] = '0';
        ++out[i];
    }
    if (out[0] == '1') {
        ++m.decpt;
        return n + 1;
    }
    std::memmove(out, out + 1, static_cast<size_t>(n));
    return n;
}

// Fixed notation from rounded digits r: ndec decimals. In the %g form the zeros after the
// point are the full distance to the first digit; in %f they stop at the precision.
int WriteFixed(char* out, const Mantissa& m, const char* r, int rlen, int ndec, bool gForm) {
    char* p = out;
    if (m.negative) *p++ = '-';
    int used = 0;
    if (m.decpt <= 0) {
        *p++ = '0';
    } else {
        std::memcpy(p, r, static_cast<size_t>(m.decpt));
        p += m.decpt;
        used = m.decpt;
    }
    if (ndec > 0) {
        *p++ = '.';
        if (m.decpt < 0) {
            int zeros = gForm ? -m.decpt : (ndec < -m.decpt ? ndec : -m.decpt);
            std::memset(p, '0', static_cast<size_t>(zeros));
            p += zeros;
        }
        std::memcpy(p, r + used, static_cast<size_t>(rlen - used));
        p += rlen - used;
    }
    return static_cast<int>(p - out);
}

// Exponent notation from rounded digits r: one digit, ndec decimals, e+ddd (at least
// three exponent digits). Zero has the exponent +000.
int WriteExponent(char* out, const Mantissa& m, const char* r, int ndec, bool caps) {
    char* p = out;
    if (m.negative) *p++ = '-';
    *p++ = r[0];
    if (ndec > 0) {
        *p++ = '.';
        std::memcpy(p, r + 1, static_cast<size_t>(ndec));
        p += ndec;
    }
    *p++ = caps ? 'E' : 'e';
    int exp = m.digits[0] == '0' ? 0 : m.decpt - 1;
    *p++ = exp < 0 ? '-' : '+';
    if (exp < 0) exp = -exp;
    p[0] = static_cast<char>('0' + exp / 100);
    p[1] = static_cast<char>('0' + exp / 10 % 10);
    p[2] = static_cast<char>('0' + exp % 10);
    return static_cast<int>(p + 3 - out);
}

// Drops trailing zeros of the decimals (and a point left alone), keeping any exponent.
int CropZeros(char* s, int len) {
    char* end = s + len;
    char* point = static_cast<char*>(std::memchr(s, '.', static_cast<size_t>(len)));
    if (!point) return len;
    char* stop = point + 1;
    while (stop < end && *stop != 'e' && *stop != 'E') ++stop;
    char* q = stop;
    while (q[-1] == '0') --q;
    if (q[-1] == '.') --q;
    std::memmove(q, stop, static_cast<size_t>(end - stop));
    return static_cast<int>(q - s) + static_cast<int>(end - stop);
}

// Inserts a point after the first digits ("%#.0f", "%#.0e").
int ForcePoint(char* s, int len) {
    int i = 1; // the first character is a sign or a digit
    while (i < len && s[i] >= '0' && s[i] <= '9') ++i;
    std::memmove(s + i + 1, s + i, static_cast<size_t>(len - i));
    s[i] = '.';
    return len + 1;
}

// conv is 'e', 'f' or 'g'; precision already defaulted and capped. Returns the length.
int FormatDouble(char* out, double v, char conv, bool caps, int precision, bool alt) {
    Mantissa m = Decompose(v);
    char r[kNumberBuffer];
    int len;
    if (conv == 'f') {
        int rlen = TakeDigits(m, precision + m.decpt, r);
        len = WriteFixed(out, m, r, rlen, precision, false);
    } else if (conv == 'e') {
        TakeDigits(m, precision + 1, r);
        len = WriteExponent(out, m, r, precision, caps);
    } else {
        TakeDigits(m, precision, r); // a carry adds a digit that neither form writes
        int magnitude = m.decpt - 1;
        if (magnitude < -4 || magnitude >= precision)
            len = WriteExponent(out, m, r, precision - 1, caps);
        else
            len = WriteFixed(out, m, r, precision, precision - m.decpt, true);
    }
    if (alt && precision == 0) len = ForcePoint(out, len);
    if (conv == 'g' && !alt) len = CropZeros(out, len);
    return len;
}

// ---- integers ------------------------------------------------------------------

// Digits of value in radix at the end of a buffer ending at end; returns the start.
char* WriteDigits(char* end, uint64_t value, unsigned radix, bool upper, int precision) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char* p = end;
    while (precision-- > 0 || value != 0) {
        *--p = digits[value % radix];
        value /= radix;
    }
    return p;
}

// ---- output --------------------------------------------------------------------

void AppendRun(std::u16string& out, char16_t ch, int count) {
    if (count > 0) out.append(static_cast<size_t>(count), ch);
}

template <class Char>
void AppendBody(std::u16string& out, const Char* text, int len) {
    size_t at = out.size();
    out.resize(at + static_cast<size_t>(len));
    for (int i = 0; i < len; ++i) out[at + static_cast<size_t>(i)] = static_cast<char16_t>(text[i]);
}

// One field: blanks, prefix (sign or 0x), zeros, body, blanks as the flags ask.
template <class Char>
void Emit(std::u16string& out, const Directive& d, const char* prefix, int prefixLen, const Char* body,
          int len) {
    int padding = d.width - len - prefixLen;
    if (!(d.flags & (kLeft | kZero))) AppendRun(out, u' ', padding);
    AppendBody(out, prefix, prefixLen);
    if ((d.flags & kZero) && !(d.flags & kLeft)) AppendRun(out, u'0', padding);
    AppendBody(out, body, len);
    if (d.flags & kLeft) AppendRun(out, u' ', padding);
}

// Sign prefix of a signed conversion whose text may begin with '-'.
int SignPrefix(const Directive& d, bool negative, char* prefix) {
    if (negative) {
        prefix[0] = '-';
        return 1;
    }
    if (d.flags & kPlus) {
        prefix[0] = '+';
        return 1;
    }
    if (d.flags & kSpace) {
        prefix[0] = ' ';
        return 1;
    }
    return 0;
}

int ParseCount(const char16_t*& p) {
    int n = 0;
    while (IsAsciiDigit(*p)) {
        if (n <= kMaxWidth) n = n * 10 + (*p - u'0');
        ++p;
    }
    return n;
}

class ArgList {
public:
    ArgList(const FormatArg* args, size_t count) : m_args(args), m_count(count) {}
    const FormatArg* Next() { return m_next < m_count ? &m_args[m_next++] : nullptr; }
    int NextInt() {
        const FormatArg* a = Next();
        return a ? static_cast<int>(IntegerArg(*a, 32)) : 0;
    }

private:
    const FormatArg* m_args;
    size_t m_count;
    size_t m_next = 0;
};

void FormatInteger(std::u16string& out, Directive d, char16_t conv, const FormatArg& arg) {
    int64_t value = IntegerArg(arg, d.bits);
    bool isSigned = conv == u'd' || conv == u'i';
    uint64_t magnitude;
    bool negative = false;
    if (isSigned) {
        negative = value < 0;
        magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    } else {
        magnitude = static_cast<uint64_t>(value);
        if (d.bits == 32) magnitude &= 0xFFFFFFFFull;
        if (d.bits == 16) magnitude &= 0xFFFFull;
    }
    int precision = d.precision;
    if (precision < 0) {
        precision = 1;
    } else {
        d.flags &= ~kZero;
        if (precision > kMaxPrecision) precision = kMaxPrecision;
    }
    unsigned radix = conv == u'o' ? 8 : (conv == u'x' || conv == u'X') ? 16 : 10;
    char buf[kMaxPrecision + 32];
    char* end = buf + sizeof buf;
    char* text = WriteDigits(end, magnitude, radix, conv == u'X', precision);
    char prefix[2];
    int prefixLen = 0;
    if (isSigned) {
        prefixLen = SignPrefix(d, negative, prefix);
    } else if ((d.flags & kAlt) && radix == 16 && magnitude != 0) {
        prefix[0] = '0';
        prefix[1] = static_cast<char>(conv);
        prefixLen = 2;
    } else if ((d.flags & kAlt) && radix == 8 && (text == end || *text != '0')) {
        *--text = '0';
    }
    Emit(out, d, prefix, prefixLen, text, static_cast<int>(end - text));
}

void FormatFloating(std::u16string& out, Directive d, char16_t conv, const FormatArg& arg) {
    bool caps = conv == u'E' || conv == u'G';
    char lower = static_cast<char>(caps ? conv + 32 : conv);
    int precision = d.precision;
    if (precision < 0)
        precision = 6;
    else if (precision == 0 && lower == 'g')
        precision = 1;
    else if (precision > kMaxPrecision)
        precision = kMaxPrecision;
    char buf[kNumberBuffer];
    int len = FormatDouble(buf, DoubleArg(arg), lower, caps, precision, (d.flags & kAlt) != 0);
    const char* text = buf;
    bool negative = *text == '-';
    if (negative) {
        ++text;
        --len;
    }
    char prefix[1];
    int prefixLen = SignPrefix(d, negative, prefix);
    Emit(out, d, prefix, prefixLen, text, len);
}

void FormatTextArg(std::u16string& out, const Directive& d, const FormatArg& arg) {
    const char16_t* text = u"";
    int len = 0;
    if (arg.kind == FormatArg::Kind::Text) {
        text = arg.text;
        int limit = d.precision < 0 ? INT_MAX : d.precision;
        while (len < limit && text[len]) ++len;
    } else if (arg.kind == FormatArg::Kind::Char) {
        text = &arg.ch;
        len = d.precision == 0 ? 0 : 1;
    }
    Emit(out, d, "", 0, text, len);
}

void FormatChar(std::u16string& out, const Directive& d, const FormatArg& arg) {
    char16_t ch = static_cast<char16_t>(IntegerArg(arg, 16));
    Emit(out, d, "", 0, &ch, 1);
}

} // namespace

CString FormatString(const char16_t* format, const FormatArg* args, size_t count) {
    std::u16string out;
    if (!format) return CString();
    // Longer formats get one allocation for the common case; short results stay inline.
    size_t length = std::char_traits<char16_t>::length(format);
    if (length > out.capacity()) out.reserve(length + 16 * count);
    ArgList list(args, count);
    const char16_t* p = format;
    while (*p) {
        const char16_t* literal = p;
        while (*p && *p != u'%') ++p;
        out.append(literal, static_cast<size_t>(p - literal));
        if (!*p) break;
        ++p; // '%'

        Directive d;
        for (;; ++p) {
            if (*p == u'-') d.flags |= kLeft;
            else if (*p == u'+') d.flags |= kPlus;
            else if (*p == u' ') d.flags |= kSpace;
            else if (*p == u'#') d.flags |= kAlt;
            else if (*p == u'0') d.flags |= kZero;
            else break;
        }
        if (*p == u'*') {
            ++p;
            int w = list.NextInt();
            if (w < 0) {
                d.flags |= kLeft;
                w = w == INT_MIN ? kMaxWidth : -w;
            }
            d.width = w;
        } else {
            d.width = ParseCount(p);
        }
        if (d.width > kMaxWidth) d.width = kMaxWidth;
        if (*p == u'.') {
            ++p;
            if (*p == u'*') {
                ++p;
                d.precision = list.NextInt();
                if (d.precision < 0) d.precision = -1;
            } else {
                d.precision = ParseCount(p);
            }
        }
        for (bool more = true; more;) {
            if (*p == u'h') {
                d.bits = 16;
                ++p;
            } else if (*p == u'l') {
                d.bits = p[1] == u'l' ? 64 : 32;
                p += p[1] == u'l' ? 2 : 1;
            } else if (*p == u'I' && p[1] == u'6' && p[2] == u'4') {
                d.bits = 64;
                p += 3;
            } else if (*p == u'I' && p[1] == u'3' && p[2] == u'2') {
                d.bits = 32;
                p += 3;
            } else if (*p == u'I' || *p == u'L' || *p == u'w') {
                ++p; // pointer size of the 32-bit runtime, long double, wide: nothing to change
            } else {
                more = false;
            }
        }
        if (!*p) break;
        char16_t conv = *p++;
        switch (conv) {
        case u'd': case u'i': case u'u': case u'x': case u'X': case u'o':
            if (const FormatArg* a = list.Next()) FormatInteger(out, d, conv, *a);
            break;
        case u'e': case u'E': case u'f': case u'g': case u'G':
            if (const FormatArg* a = list.Next()) FormatFloating(out, d, conv, *a);
            break;
        case u's': case u'S': // %S, the other width's text elsewhere, is our one text kind
            if (const FormatArg* a = list.Next()) FormatTextArg(out, d, *a);
            break;
        case u'c': case u'C':
            if (const FormatArg* a = list.Next()) FormatChar(out, d, *a);
            break;
        default: // "%%" and unknown conversions write the character alone
            out += conv;
            break;
        }
    }
    return CString(std::move(out));
}
