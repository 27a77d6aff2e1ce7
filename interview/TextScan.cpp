// TextScan: the marks of the text passes and the script of a template.
#include "interview/TextScan.h"

namespace {

// Each mark is two characters long and the scans below step over one by adding 2, so a mark of
// another length would need those steps changed too.
constexpr char16_t kOpenBlock[] = u"{%";
constexpr char16_t kCloseBlock[] = u"%}";
constexpr char16_t kLineEnd[] = u"\r\n";

} // namespace

std::vector<DelimitedSpan> FindDelimitedSpans(const CString& text, const char16_t* mark) {
    std::vector<DelimitedSpan> spans;
    int from = 0;
    for (;;) {
        const int open = text.Find(mark, from);
        if (open < 0) break;
        // Searching from open + 2 keeps the two marks from sharing a character. In "a##b##c##" the
        // pair is {1, 4}, and the mark at 7 finds no partner and stays plain text.
        const int close = text.Find(mark, open + 2);
        if (close < 0) break;
        spans.push_back({open, close});
        from = close + 2;
    }
    return spans;
}

// Spans must be ascending, must not overlap and must come from this same text, with at least as
// many values as spans. "a##b##c" with the span {1, 4} and the value "X" gives "aXc". Inserted
// values are not searched for marks here.
CString JoinSpans(const CString& text, const std::vector<DelimitedSpan>& spans, const std::vector<CString>& values) {
    CString joined;
    int from = 0;
    for (size_t i = 0; i < spans.size(); ++i) {
        joined += text.view().substr(size_t(from), size_t(spans[i].open - from));
        joined += values[i];
        from = spans[i].close + 2;
    }
    joined += text.view().substr(size_t(from));
    return joined;
}

// "Hi {%=n%} and {%f();%}!" gives the lines WriteEncoded(n), Write(" and ") and f();, with first 3
// and tailStart 22. "Hi " and "!" stay out of the script, so the caller has to keep them.
bool BuildTemplateScript(const CString& text, TemplateScript* out) {
    const int first = text.Find(kOpenBlock);
    if (first < 0) return false;
    CString script;
    int open = first;
    for (;;) {
        int p = open + 2;
        const char16_t* call = nullptr; // a code block runs as written
        if (p < text.GetLength() && text[p] == u'=') {
            call = u"WriteEncoded(";
            p += 1;
        } else if (p + 1 < text.GetLength() && text[p] == u':' && text[p + 1] == u'=') {
            call = u"Write(";
            p += 2;
        }
        const int close = text.Find(kCloseBlock, p);
        if (close < 0) return false;
        const CString code = text.Mid(p, close - p);
        if (call) script += CString(call) + code + u')';
        else script += code;
        script += kLineEnd;
        const int next = text.Find(kOpenBlock, close + 2);
        if (next < 0) {
            // The result is filled in only here, so a false return leaves the caller's struct
            // untouched.
            out->first = first;
            out->tailStart = close + 2;
            out->script = std::move(script);
            return true;
        }
        script += WriteLiteralLine(text.Mid(close + 2, next - close - 2));
        open = next;
    }
}

CString WriteLiteralLine(const CString& stretch) {
    CString escaped = stretch;
    escaped.Replace(u"\"", u"\\\"");
    // Built by joining, so that a NUL in the stretch stays.
    CString line(u"Write(\"");
    line += escaped;
    if (!stretch.IsEmpty() && stretch[stretch.GetLength() - 1] == u'\\') {
        CString cut;
        cut.Format(u" \".Left(%d))", stretch.GetLength());
        line += cut;
    } else {
        line += u"\")";
    }
    line += kLineEnd;
    return line;
}
