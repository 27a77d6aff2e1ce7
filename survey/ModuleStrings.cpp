// ModuleStrings: the table of the model's own strings.
#include "survey/ModuleStrings.h"

namespace {

struct Entry {
    int id;
    const char16_t* text;
};

// Sorted by id. The built-in messages of the language families
// ((family + 10) * 100 + number) are not held: surveys bring their own.
constexpr Entry kStrings[] = {
    {kUnexpectedFileErrorString, u"An unexpected error stopped the interview file operation."},
    {kGenerationSettingsNameString, u"Default settings"},
};

} // namespace

CString LoadModuleString(int id) {
    for (const Entry& e : kStrings)
        if (e.id == id) return CString(e.text);
    return CString();
}
