// Filling the generation templates: straight appends into the page text, no
// formatter, so a fill is never read as a directive and may hold any character.
#include "generation/KelHtmlTemplates.h"

namespace kel_html {

void AppendTemplate(CString& out, std::u16string_view pattern, std::initializer_list<std::u16string_view> fills) {
    const std::u16string_view* fill = fills.begin();
    std::u16string& text = out.str();
    size_t from = 0;
    for (;;) {
        const size_t mark = pattern.find(u"%s", from);
        if (mark == std::u16string_view::npos) break;
        text.append(pattern, from, mark - from);
        if (fill != fills.end()) text.append(*fill++);
        from = mark + 2;
    }
    text.append(pattern, from);
}

} // namespace kel_html
