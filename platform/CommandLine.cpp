// CommandLine: splitting a parameter text and quoting one argument.
#include "platform/CommandLine.h"

namespace {

bool IsSeparator(char16_t c) { return c == u' ' || c == u'\t'; }

} // namespace

std::vector<CString> SplitCommandLine(std::u16string_view text) {
    std::vector<CString> arguments;
    size_t i = 0;
    const size_t n = text.size();
    for (;;) {
        while (i < n && IsSeparator(text[i])) ++i;
        // Trailing separators end here and add no empty argument; empty or blank text gives an
        // empty list.
        if (i >= n) break;
        std::u16string argument;
        bool quoted = false;
        // A quote left open makes separators literal up to the end of the text.
        while (i < n && (quoted || !IsSeparator(text[i]))) {
            size_t backslashes = 0;
            while (i < n && text[i] == u'\\') {
                ++backslashes;
                ++i;
            }
            if (i < n && text[i] == u'"') {
                // Three backslashes and a quote give 3 / 2 = 1 backslash, and the odd one left
                // makes the quote literal.
                argument.append(backslashes / 2, u'\\');
                if (backslashes % 2 == 1) {
                    argument += u'"';
                } else if (quoted && i + 1 < n && text[i + 1] == u'"') {
                    // This step and the one below pass both quotes, leaving quoting on.
                    argument += u'"';
                    ++i;
                } else {
                    quoted = !quoted;
                }
                ++i;
                continue;
            }
            argument.append(backslashes, u'\\');
            // The run of backslashes may have stopped at a separator or the end, so both are
            // tested again before a character is taken.
            if (i < n && (quoted || !IsSeparator(text[i]))) argument += text[i++];
        }
        arguments.emplace_back(std::move(argument));
    }
    return arguments;
}

CString QuoteCommandLineArgument(std::u16string_view value) {
    std::u16string quoted;
    quoted.reserve(value.size() + 2);
    quoted += u'"';
    size_t i = 0;
    for (;;) {
        size_t backslashes = 0;
        while (i < value.size() && value[i] == u'\\') {
            ++backslashes;
            ++i;
        }
        if (i == value.size()) {
            quoted.append(backslashes * 2, u'\\');
            break;
        }
        if (value[i] == u'"') {
            quoted.append(backslashes * 2 + 1, u'\\');
        } else {
            quoted.append(backslashes, u'\\');
        }
        quoted += value[i++];
    }
    quoted += u'"';
    return CString(std::move(quoted));
}

CString JoinCommandLine(const std::vector<CString>& arguments) {
    CString line;
    for (const CString& argument : arguments) {
        // Even an empty argument adds two quotes, so the line is empty only before the first one.
        if (!line.IsEmpty()) line += u' ';
        line += QuoteCommandLineArgument(argument.view());
    }
    return line;
}
