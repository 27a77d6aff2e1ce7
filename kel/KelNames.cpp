// Name tables of the package model's numbered kinds.
#include "kel/KelNames.h"

#include <iterator>

namespace {

// Turns kind numbers into descriptor names and back through one array per kind, where the array
// index is the number. The public name functions share NameAt, which takes the array length for
// its range check; KelNumberOfName reverses them by calling one with rising numbers.
template <size_t N>
CString NameAt(const char16_t* const (&names)[N], int number) {
    return number >= 0 && static_cast<size_t>(number) < N ? CString(names[number]) : CString();
}

// The order must follow KelContentType: index 3 is javascript.
const char16_t* const kContentTypes[] = {u"flash", u"css",   u"html",  u"javascript", u"image",
                                          u"text",  u"binary", u"video", u"audio"};
const char16_t* const kPositions[] = {u"none", u"head", u"placeholder", u"foot"};
const char16_t* const kModes[] = {u"dynamic", u"share", u"static"};
const char16_t* const kPropertyTypes[] = {u"string", u"number", u"color", u"boolean", u"file", u"question"};

} // namespace

CString KelContentTypeName(int type) { return NameAt(kContentTypes, type); }
CString KelContentPositionName(int position) { return NameAt(kPositions, position); }
CString KelResourceModeName(int mode) { return NameAt(kModes, mode); }
CString KelPropertyTypeName(int type) { return NameAt(kPropertyTypes, type); }

int KelNumberOfName(CString (*nameOf)(int), const CString& text, int defaultValue) {
    for (int number = 0;; ++number) {
        const CString name = nameOf(number);
        // An empty name marks the end of a table, so for kModes the search stops at 3. An empty
        // text therefore gives the default.
        if (name.IsEmpty()) return defaultValue;
        if (name == text) return number;
    }
}
