// Name tables of the package model's numbered kinds.
#include "kel/KelNames.h"

#include <iterator>

namespace {

// The row of a number, null outside the table.
template <class Row, size_t N>
const Row* RowAt(const Row (&rows)[N], int number) {
    // The sign is tested before the cast, since -1 as size_t would be a huge index. With four
    // positions, 3 gives the last row and 4 gives null.
    return number >= 0 && static_cast<size_t>(number) < N ? &rows[number] : nullptr;
}

// A row's index is its number in KelContentType, so a new kind goes at the index of its enum
// value.
const char16_t* const kContentTypes[] = {u"flash", u"css",   u"html",  u"javascript", u"image",
                                          u"text",  u"binary", u"video", u"audio"};
const char16_t* const kPositions[] = {u"none", u"head", u"placeholder", u"foot"};
const char16_t* const kPropertyTypes[] = {u"string", u"number", u"color", u"boolean", u"file", u"question"};

// A resource mode's word in the descriptor and its folder in a folder package.
struct ModeWords {
    const char16_t* name;
    const char16_t* folder;
};
const ModeWords kModes[] = {{u"dynamic", u"Dynamic"}, {u"share", u"Share"}, {u"static", u"Static"}};
// This catches a missing or extra row, not two rows that changed places.
static_assert(std::size(kModes) == kelModeStatic + 1, "one row per KelResourceMode");

template <size_t N>
CString NameAt(const char16_t* const (&names)[N], int number) {
    const char16_t* const* name = RowAt(names, number);
    return name ? CString(*name) : CString();
}

} // namespace

CString KelContentTypeName(int type) { return NameAt(kContentTypes, type); }
CString KelContentPositionName(int position) { return NameAt(kPositions, position); }
CString KelPropertyTypeName(int type) { return NameAt(kPropertyTypes, type); }

CString KelResourceModeName(int mode) {
    const ModeWords* words = RowAt(kModes, mode);
    return words ? CString(words->name) : CString();
}

CString KelResourceModeFolder(int mode) {
    const ModeWords* words = RowAt(kModes, mode);
    return words ? CString(words->folder) : CString();
}

// Searches by calling nameOf for 0, 1, 2 and so on, so it needs no table size. "foot" among the
// positions matches at 3.
int KelNumberOfName(CString (*nameOf)(int), const CString& text, int defaultValue) {
    for (int number = 0;; ++number) {
        const CString name = nameOf(number);
        // The empty name past the last row ends the loop, so no row may be empty. Tested before
        // the comparison, it also gives an empty text the default.
        if (name.IsEmpty()) return defaultValue;
        if (name == text) return number;
    }
}
