// TextScan: how the text passes read a text: the pairs of two-character marks
// around inline expressions and answer markers, and the one script a template
// text becomes.
#pragma once

#include <vector>

#include "platform/CString.h"

// A pair of marks: the positions of the opening and of the closing mark.
struct DelimitedSpan {
    int open;
    int close;
    // The text between the marks.
    CString Inside(const CString& text) const { return text.Mid(open + 2, close - open - 2); }
};

// The pairs of the two-character mark, left to right: an opening mark, then
// the next mark after it closes; the search goes on after the closing mark.
// An opening mark with no closing one ends the list.
std::vector<DelimitedSpan> FindDelimitedSpans(const CString& text, const char16_t* mark);
// The text with each span, marks included, replaced by its value (one value per span).
CString JoinSpans(const CString& text, const std::vector<DelimitedSpan>& spans, const std::vector<CString>& values);

// The script of a template text and the part of the text it replaces.
struct TemplateScript {
    int first = -1;   // the first "{%"
    int tailStart = 0; // just after the last "%}"
    CString script;
};

// False when the text holds no "{%", or a block with no "%}" after it. Each
// block gives its code ("{%=code%}" WriteEncoded(code), "{%:=code%}"
// Write(code)), one line each; each literal stretch between two blocks gives
// a Write of a string literal that reads back as the stretch.
bool BuildTemplateScript(const CString& text, TemplateScript* out);

// The script line that writes the stretch unchanged: its quotes escaped, and a
// stretch that ends in a backslash written with one blank more and cut back
// to its length (the language has no escape for a backslash).
CString WriteLiteralLine(const CString& stretch);
