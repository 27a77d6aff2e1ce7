// ProgramTextHook: values kept aside behind marks, put back once the
// parameter text is split.
#include "interview/ProgramTextHook.h"

#include <string>

#include "platform/CommandLine.h"

namespace {

// A mark is kOpen, the value's index in decimal, kClose: noncharacters, which
// no text exchanged with the outside holds, and neither a blank, a quote nor
// a backslash, so the split never cuts or unquotes a mark.
constexpr char16_t kOpen = u'\uFDD0';
constexpr char16_t kClose = u'\uFDD1';

} // namespace

CString ProgramTextHook::Insert(InsertedValue, const CString& value) {
    std::u16string mark(1, kOpen);
    for (char16_t c : std::to_string(m_values.size())) mark += c;
    mark += kClose;
    m_values.push_back(value);
    return CString(std::move(mark));
}

std::vector<CString> ProgramTextHook::Arguments(const CString& expanded) const {
    std::vector<CString> arguments = SplitCommandLine(expanded.view());
    for (CString& argument : arguments) {
        const std::u16string_view text = argument.view();
        if (text.find(kOpen) == text.npos) continue;
        CString restored;
        size_t i = 0;
        while (i < text.size()) {
            if (text[i] != kOpen) {
                restored += text[i++];
                continue;
            }
            size_t j = i + 1;
            size_t index = 0;
            while (j < text.size() && text[j] >= u'0' && text[j] <= u'9' && index < m_values.size())
                index = index * 10 + static_cast<size_t>(text[j++] - u'0');
            if (j > i + 1 && j < text.size() && text[j] == kClose && index < m_values.size()) {
                restored += m_values[index];
                i = j + 1;
            } else {
                restored += text[i++];
            }
        }
        argument = std::move(restored);
    }
    return arguments;
}

bool ProgramTextHook::HoldsMarkCharacter(const CString& text) {
    const std::u16string_view view = text.view();
    return view.find(kOpen) != view.npos || view.find(kClose) != view.npos;
}
