// The command-line splitting that every back-end of ShellOpenProgram shares.
#include "platform/ShellOpen.h"

std::vector<CString> CommandLineArguments(const CString& parameters) {
    std::vector<CString> arguments;
    const std::u16string_view text = parameters.view();
    size_t i = 0;
    const auto blank = [&](size_t at) { return text[at] == u' ' || text[at] == u'\t'; };
    while (true) {
        while (i < text.size() && blank(i)) ++i;
        if (i >= text.size()) break;
        std::u16string argument;
        bool quoted = false;
        while (i < text.size() && (quoted || !blank(i))) {
            size_t slashes = 0;
            while (i < text.size() && text[i] == u'\\') ++slashes, ++i;
            if (i < text.size() && text[i] == u'"') {
                argument.append(slashes / 2, u'\\');
                if (slashes % 2) {
                    argument += u'"';
                } else if (quoted && i + 1 < text.size() && text[i + 1] == u'"') {
                    argument += u'"'; // "" inside quotes
                    ++i;
                } else {
                    quoted = !quoted;
                }
                ++i;
            } else {
                argument.append(slashes, u'\\');
                if (i < text.size() && (quoted || !blank(i))) argument += text[i++];
            }
        }
        arguments.emplace_back(std::move(argument));
    }
    return arguments;
}
