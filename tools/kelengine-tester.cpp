// kelengine-tester: the command-line host of the control. Loads a survey and a
// KEL package, sets the variables, the browser and the active question, runs
// Compile once and prints what the control gave back, as text or as JSON.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "control/CKELEngineCtrl.h"
#include "platform/CString.h"
#include "platform/NativePath.h"
#include "platform/ProgramArguments.h"
#include "platform/StandardOutput.h"

namespace {

// These are the process's exit codes, apart from the control's own return codes, which appear only
// in the report. An exception in Compile outranks the others, then a failed load, then a nonzero
// Compile code. --help also ends with 0.
constexpr int kExitCompiled = 0;
constexpr int kExitCompileCode = 1;
constexpr int kExitLoadFailed = 2;
constexpr int kExitException = 3;
constexpr int kExitUsage = 64;

// A survey file larger than this is not read.
constexpr std::streamoff kMaxSurveyBytes = 256LL * 1024 * 1024;

const char kUsage[] =
    "usage: kelengine-tester --survey FILE --kel PATH [--identity TEXT] [--resolution TEXT]\n"
    "                        [--capabilities TEXT] [--var NAME=VALUE]... [--question SHORTCUT]\n"
    "                        [--output ID] [--json]\n";

const char kHelp[] =
    "Loads a survey definition and a KEL package into the control, then compiles the package's\n"
    "output and prints the head, placeholder and foot HTML.\n"
    "\n"
    "  --survey FILE        the survey definition XML (UTF-8, or UTF-16 with its byte-order mark)\n"
    "  --kel PATH           the package: a folder, or a zip archive\n"
    "  --identity TEXT      the browser's identity, a name: value list (name, version, os)\n"
    "  --resolution TEXT    its screen and window sizes (screen-width: 1280, window-height: 700, ...)\n"
    "  --capabilities TEXT  what it supports (javascript: 1, flash: 11.2, ...)\n"
    "  --var NAME=VALUE     a value for the package property NAME (split at the first '='); repeat\n"
    "                       for more, set in order after the package is loaded\n"
    "  --question SHORTCUT  the active question (case-sensitive); none: the first record\n"
    "  --output ID          the output to generate; none: the first whose condition holds, else\n"
    "                       the package's default output\n"
    "  --json               one JSON object in place of the text\n"
    "  --help               this text\n"
    "\n"
    "The calls, in order: LoadSurveyXML, LoadKELFile, SetVariable for each --var, SetBrowser,\n"
    "ActiveQuestion, Compile (also after a failed load, as a host may), and GetErrorInfo when\n"
    "LoadKELFile or Compile did not return 0.\n"
    "\n"
    "Text output: loadSurvey, loadKel and result with their codes, then message and outputId,\n"
    "then the head, placeholder and foot each under a line \"--- head\" (and so on), then the\n"
    "error record (\"error: CODE START LENGTH\" and the script under \"--- script\"). A line for a\n"
    "value the control did not write is left out.\n"
    "JSON output: {\"loadSurvey\", \"loadKel\", \"result\", \"message\", \"outputId\", \"head\",\n"
    "\"placeholder\", \"foot\", \"error\": {\"code\", \"start\", \"length\", \"script\"}}; a field the\n"
    "control did not write is absent.\n"
    "\n"
    "Codes. LoadSurveyXML: 0 read, -1 not a well-formed XML document (or the file could not be\n"
    "read), -2 no Survey root. LoadKELFile: 0 loaded, 1 the archive cannot be opened, 2 no\n"
    "descriptor, 4 a file is missing (the error script names it), 5 the descriptor is refused,\n"
    "6 a resource text cannot be read. Compile: 0 done; -1 no survey; -3 a script error, -4 a\n"
    "property not found, -5 a content not found, -6 an infinite loop (the HTML still comes back);\n"
    "7 no output chosen and no default, 8 an output condition failed, 9 a dynamic flash, image,\n"
    "video, audio or binary content, 10 a placed binary content without yield, 12 a static or\n"
    "share text content (then only the message comes back).\n"
    "The error record is the last script error of the control: GetErrorInfo resets nothing, so\n"
    "code 0 means no script error in this Compile, and the start, length and script may still\n"
    "hold an earlier error, or a zip load's missing-file message. The start counts from 1.\n"
    "\n"
    "Exit: 0 Compile returned 0; 1 it returned another code; 2 a load failed; 3 Compile raised\n"
    "an exception (its text on standard error); 64 bad usage.\n";

// Returns the exit code so that ParseArguments can report a problem and stop in one statement. The
// text goes to standard error, which keeps standard output free for the report.
int Usage(const char* problem) {
    std::fprintf(stderr, "kelengine-tester: %s\n%s", problem, kUsage);
    return kExitUsage;
}

// Texts are held as UTF-8 and converted to CString only when main hands them on. An option that
// was not given stays an empty string, and main passes it to the control all the same.
struct Options {
    std::string survey;
    std::string kel;
    std::string identity, resolution, capabilities;
    // A list of pairs, not a map, because order and duplicates count: "--var a=1 --var a=2" makes
    // two SetVariable calls, first with 1 and then with 2.
    std::vector<std::pair<std::string, std::string>> variables;
    std::string question;
    std::string output;
    bool json = false;
};

// The options, or an exit code when the run must stop.
std::optional<int> ParseArguments(const std::vector<std::string>& args, Options* options) {
    // Presence is tracked apart from the text, so an empty value, as in --survey "", still counts
    // as given and is left to the file reading to judge.
    bool haveSurvey = false, haveKel = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Acts as soon as it is met: a bad argument before it has already ended the run with a
        // usage error, while anything after it is not looked at.
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::fputs("\n", stdout);
            std::fputs(kHelp, stdout);
            return kExitCompiled;
        }
        if (arg == "--json") {
            options->json = true;
            continue;
        }
        // Stays null for --var alone, which is how the code below tells a pair from a plain text.
        // Unknown arguments leave through the last branch before a value is asked for.
        std::string* target = nullptr;
        if (arg == "--survey") target = &options->survey, haveSurvey = true;
        else if (arg == "--kel") target = &options->kel, haveKel = true;
        else if (arg == "--identity") target = &options->identity;
        else if (arg == "--resolution") target = &options->resolution;
        else if (arg == "--capabilities") target = &options->capabilities;
        else if (arg == "--question") target = &options->question;
        else if (arg == "--output") target = &options->output;
        else if (arg != "--var") return Usage(("unknown argument: " + arg).c_str());
        if (i + 1 >= args.size()) return Usage((arg + " needs a value").c_str());
        // The next argument is taken as the value whatever it looks like, so "--survey --json"
        // names a file called --json. The increment keeps the loop from reading the value as an
        // option.
        const std::string& value = args[++i];
        if (target) {
            *target = value;
            continue;
        }
        // Only the first '=' splits: "a=b=c" gives the name "a" and the value "b=c". "a=" sets an
        // empty value, and "=x" passes with an empty name.
        const size_t equals = value.find('=');
        if (equals == std::string::npos) return Usage("--var needs NAME=VALUE");
        options->variables.emplace_back(value.substr(0, equals), value.substr(equals + 1));
    }
    // Checked after the loop so that the options may come in any order.
    if (!haveSurvey) return Usage("--survey is required");
    if (!haveKel) return Usage("--kel is required");
    return std::nullopt;
}

// The file's text: UTF-16 after its byte-order mark (either order), else
// UTF-8 with a mark dropped. False when it cannot be read.
bool ReadSurveyText(const std::string& path, CString* text) {
    // Opening at the end makes tellg give the size at once. Binary mode keeps that size equal to
    // the bytes read and leaves UTF-16 code units untouched by newline translation.
    std::ifstream in(NativePath(CString::FromUtf8(path)), std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure, so the sign must be tested before the cast to size_t below, which
    // would turn it into a huge allocation.
    if (size < 0 || size > kMaxSurveyBytes) return false;
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    // A short read counts as failure, for instance when the file shrank after it was measured. An
    // empty file reads zero bytes, succeeds and gives an empty text.
    if (!in.read(bytes.data(), size)) return false;
    // The casts matter where char is signed: the byte 0xFF would otherwise compare as -1 and the
    // mark would not be recognised. The size test guards both indexes.
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        *text = CString::FromUtf16LE(std::string_view(bytes).substr(2));
    } else if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE &&
               static_cast<unsigned char>(bytes[1]) == 0xFF) {
        // Turns big-endian into little-endian in place, so one decoder serves both orders: the
        // bytes 00 41 become 41 00, the letter A. The loop starts after the mark and leaves an odd
        // last byte where it is.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
        *text = CString::FromUtf16LE(std::string_view(bytes).substr(2));
    } else {
        std::string_view utf8(bytes);
        if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
        *text = CString::FromUtf8(utf8);
    }
    return true;
}

// Appends one code point in one to four bytes. U+00E9 takes the second branch: 0xE9 >> 6 is 3,
// giving C3, and the low six bits 0x29 give A9. Surrogates are not filtered here, so the caller
// has to keep lone ones out.
void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// A JSON string: quotes, backslashes and control characters escaped, a lone
// surrogate as its \u escape, everything else as UTF-8.
std::string JsonString(const CString& text) {
    std::string out = "\"";
    const std::u16string_view units = text.view();
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t c = units[i];
        // Room for the longest escape: a backslash, the letter u, four hex digits and the
        // terminating NUL make seven characters.
        char escape[8];
        if (c == u'"') out += "\\\"";
        else if (c == u'\\') out += "\\\\";
        else if (c == u'\n') out += "\\n";
        else if (c == u'\r') out += "\\r";
        else if (c == u'\t') out += "\\t";
        else if (c < 0x20 || (c >= 0xD800 && c <= 0xDFFF && !(c <= 0xDBFF && i + 1 < units.size() &&
                                                              units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF))) {
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        } else if (c >= 0xD800 && c <= 0xDBFF) {
            // A high surrogate gets this far only when a low one follows, since the branch above
            // took the lone ones. The increment consumes that second half. For D83D DE00: 0x10000
            // + (0x3D << 10) + 0x200 = 0x1F600.
            AppendUtf8(out, 0x10000 + ((static_cast<uint32_t>(c) - 0xD800) << 10) + (units[++i] - 0xDC00));
        } else {
            AppendUtf8(out, c);
        }
    }
    return out + "\"";
}

// What one run gathered; a field the control did not write stays empty.
struct Report {
    int loadSurvey = 0, loadKel = 0, result = 0;
    // Optional, so that a text the control wrote as empty differs from one it did not write: the
    // first prints as an empty value, the second leaves no trace in the output.
    std::optional<CString> message, outputId, head, placeholder, foot;
    bool haveError = false;
    int32_t errorCode = 0, errorStart = 0, errorLength = 0;
    CString errorScript;
};

void PrintText(const Report& r) {
    std::printf("loadSurvey: %d\nloadKel: %d\nresult: %d\n", r.loadSurvey, r.loadKel, r.result);
    if (r.message) std::printf("message: %s\n", r.message->ToUtf8().c_str());
    if (r.outputId) std::printf("outputId: %s\n", r.outputId->ToUtf8().c_str());
    // Pointers into the report avoid copying whole HTML fragments. The order of this table is the
    // order in which they are printed.
    const std::pair<const char*, const std::optional<CString>*> parts[] = {
        {"head", &r.head}, {"placeholder", &r.placeholder}, {"foot", &r.foot}};
    for (const auto& [name, text] : parts) {
        // Tests whether the optional holds a value, not whether the text is empty: an empty
        // fragment still gets its heading and a blank line.
        if (!*text) continue;
        std::printf("--- %s\n%s\n", name, (*text)->ToUtf8().c_str());
    }
    if (r.haveError) {
        std::printf("error: %d %d %d\n--- script\n%s\n", r.errorCode, r.errorStart, r.errorLength,
                    r.errorScript.ToUtf8().c_str());
    }
}

void PrintJson(const Report& r) {
    // The three codes are present in every report, so each later field can simply begin with a
    // comma, whichever of the optional ones are missing.
    std::string out = "{\"loadSurvey\": " + std::to_string(r.loadSurvey) + ", \"loadKel\": " +
                      std::to_string(r.loadKel) + ", \"result\": " + std::to_string(r.result);
    const std::pair<const char*, const std::optional<CString>*> texts[] = {
        {"message", &r.message}, {"outputId", &r.outputId}, {"head", &r.head},
        {"placeholder", &r.placeholder}, {"foot", &r.foot}};
    for (const auto& [name, text] : texts)
        if (*text) out += std::string(", \"") + name + "\": " + JsonString(**text);
    if (r.haveError) {
        out += ", \"error\": {\"code\": " + std::to_string(r.errorCode) + ", \"start\": " +
               std::to_string(r.errorStart) + ", \"length\": " + std::to_string(r.errorLength) +
               ", \"script\": " + JsonString(r.errorScript) + "}";
    }
    out += "}\n";
    // fputs, because the report may contain percent signs that printf would take as formats. A NUL
    // inside a text cannot cut the output short, as JsonString has written it as an escape.
    std::fputs(out.c_str(), stdout);
}

} // namespace

int main(int argc, char** argv) {
    // Comes before the arguments are parsed, because --help already writes to standard output.
    UseBinaryStandardOutput();
    Options options;
    if (const std::optional<int> stop = ParseArguments(ProgramArgumentsUtf8(argc, argv), &options)) return *stop;

    CKELEngineCtrl control;
    Report report;
    CString surveyText;
    if (!ReadSurveyText(options.survey, &surveyText)) {
        // An unreadable file does not end the run. The control gets an empty text instead, so the
        // package load and Compile still take place and the report is still printed.
        std::fprintf(stderr, "kelengine-tester: cannot read the survey file %s\n", options.survey.c_str());
        surveyText.Empty(); // read as no document: -1
    }
    report.loadSurvey = control.LoadSurveyXML(surveyText);
    report.loadKel = control.LoadKELFile(CString::FromUtf8(options.kel));
    for (const auto& [name, value] : options.variables)
        control.SetVariable(CString::FromUtf8(name), CString::FromUtf8(value));
    control.SetBrowser(CString::FromUtf8(options.identity), CString::FromUtf8(options.resolution),
                       CString::FromUtf8(options.capabilities));
    control.SetActiveQuestion(CString::FromUtf8(options.question));

    // outputId goes both ways: it enters Compile with the requested id, or empty for none, and the
    // report takes whatever it holds afterwards.
    CString message, outputId = CString::FromUtf8(options.output), head, placeholder, foot;
    try {
        // Only this call is guarded. When it throws, main returns before printing, so standard
        // output stays empty and the exit code alone separates this from a returned error.
        report.result = control.Compile(message, outputId, head, placeholder, foot);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kelengine-tester: Compile raised an exception: %s\n", e.what());
        return kExitException;
    } catch (...) {
        std::fprintf(stderr, "kelengine-tester: Compile raised an exception\n");
        return kExitException;
    }
    // What Compile writes: nothing for -1 and -2; the message for any other
    // code but 0; the output id and the fragments for 0 and -3 to -6.
    const bool nothingWritten = report.result == -1 || report.result == -2;
    // Examples: 0 reports the id and fragments without a message, -4 reports both, 7 the message
    // alone, and -1 none of them. A new Compile code has to be placed in these two conditions, or
    // its texts are dropped.
    const bool fragmentsWritten = report.result == 0 || (report.result <= -3 && report.result >= -6);
    if (!nothingWritten && report.result != 0) report.message = message;
    if (fragmentsWritten) {
        report.outputId = outputId;
        report.head = head;
        report.placeholder = placeholder;
        report.foot = foot;
    }
    // A failed package load asks for the record even if Compile returned 0. A failed survey load
    // does not by itself; it counts here only through the Compile code.
    if (report.loadKel != 0 || report.result != 0) {
        report.haveError = true;
        control.GetErrorInfo(&report.errorCode, &report.errorStart, &report.errorLength, &report.errorScript);
    }
    if (options.json) PrintJson(report);
    else PrintText(report);

    // Tested after the report is printed and before the Compile code, so a run with loadKel 4 and
    // result -4 exits with 2, and both codes can still be read in the output.
    if (report.loadSurvey != 0 || report.loadKel != 0) return kExitLoadFailed;
    return report.result == 0 ? kExitCompiled : kExitCompileCode;
}
