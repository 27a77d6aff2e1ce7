// tazmo: runs one TazmoScript script through the core language and prints its
// value, or the error triple of a refused script.
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "language/CCoreLanguage.h"
#include "language/CompiledCode.h"
#include "platform/Clock.h"
#include "platform/NativePath.h"
#include "platform/ProgramArguments.h"
#include "platform/StandardOutput.h"

namespace {

// Refused means that the script did not compile, run failed that it compiled but gave no value.
// The internal code is for exceptions that escape Run.
constexpr int kExitOk = 0;
constexpr int kExitRefused = 1;
constexpr int kExitRunFailed = 2;
constexpr int kExitUsage = 64;
constexpr int kExitNoInput = 66;
constexpr int kExitInternal = 70;

const char kUsage[] =
    "usage: tazmo [--lcid N] [--seed N] [--step-limit N] [--memory-limit N] (-e SCRIPT | FILE | -)\n"
    "  -e SCRIPT   run the script given on the command line\n"
    "  FILE        run the script in FILE (UTF-8); - reads standard input\n"
    "  --lcid N    locale of the run, decimal or 0x hex (default 0x400, the user's)\n"
    "  --seed N    fix the clock at N seconds, so random draws repeat\n"
    "  --step-limit N    stop the run after N steps (run error 1001; 0, the default: none)\n"
    "  --memory-limit N  stop the run past N bytes of values (run error 1002;\n"
    "                    default 1073741824; 0: none)\n"
    "exit: 0 value printed, 1 script refused (error CODE START LENGTH),\n"
    "      2 run failed (run error CODE), 64 bad usage, 66 unreadable input\n";

int Usage(const char* problem) {
    std::fprintf(stderr, "tazmo: %s\n%s", problem, kUsage);
    return kExitUsage;
}

// A whole decimal or 0x-hex number within [min, max].
bool ParseNumberArgument(const char* text, bool allowHex, long long min, long long max, long long* out) {
    // On each false return *out is left untouched, so callers must read it only after success.
    if (!text || !*text) return false;
    int base = 10;
    const char* digits = text;
    // The prefix is cut off by hand and the base fixed, as strtoll's automatic base would read 010
    // as octal 8; here it is 10. "0x400" leaves "400" in base 16, which is 1024.
    if (allowHex && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        digits = text + 2;
        if (!*digits) return false;
    }
    // strtoll would take blanks and a sign after the hex prefix.
    if (base == 16 && !std::isxdigit(static_cast<unsigned char>(*digits))) return false;
    // Refuses leading blanks, which strtoll would skip. A sign may pass: a lone "-" then fails
    // because no digit was consumed, and "-1" fails on min where negatives are not allowed.
    if (base == 10 && !(std::isdigit(static_cast<unsigned char>(*digits)) || *digits == '-' || *digits == '+'))
        return false;
    // strtoll sets errno on failure but does not clear it, so an old value would refuse a good
    // number. The check is needed for overflow, where the result is clamped to the largest long
    // long and could still lie within max.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(digits, &end, base);
    if (errno != 0 || end == digits || *end != '\0' || value < min || value > max) return false;
    *out = value;
    return true;
}

bool ReadAll(std::istream& in, std::string* out) {
    std::ostringstream buffer;
    // An empty input sets the fail bit on buffer, not on in, so it gives an empty script and
    // success.
    buffer << in.rdbuf();
    *out = buffer.str();
    return !in.bad();
}

struct Options {
    LCID lcid = 0x400;
    // No value means that Run leaves the matching setting alone. That differs from an explicit 0,
    // which is written to the language object.
    std::optional<int64_t> seed;
    std::optional<int64_t> stepLimit;
    std::optional<int64_t> memoryLimit;
    std::string script;
};

// Parses the command line into options; returns an exit code when the run must stop.
std::optional<int> ParseArguments(const std::vector<std::string>& args, Options* options) {
    // Both pointers refer to strings inside args, which is not changed here. The chosen text is
    // copied into options before the function returns.
    const char* inline_script = nullptr;
    const char* file = nullptr;
    int sources = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        const char* arg = args[i].c_str();
        if (!std::strcmp(arg, "-h") || !std::strcmp(arg, "--help")) {
            std::fputs(kUsage, stdout);
            return kExitOk;
        }
        const bool limit = !std::strcmp(arg, "--step-limit") || !std::strcmp(arg, "--memory-limit");
        if (!std::strcmp(arg, "--lcid") || !std::strcmp(arg, "--seed") || !std::strcmp(arg, "-e") || limit) {
            // The following argument is the value even if it starts with a dash, which is what
            // lets "--seed -5" work.
            if (i + 1 >= args.size()) return Usage((std::string(arg) + " needs a value").c_str());
            const char* value = args[++i].c_str();
            long long n = 0;
            if (!std::strcmp(arg, "--lcid")) {
                // The upper bound holds the number to 32 bits before it is cast to LCID.
                if (!ParseNumberArgument(value, true, 0, 0xFFFFFFFFLL, &n)) return Usage("bad --lcid value");
                options->lcid = static_cast<LCID>(n);
            } else if (limit) {
                if (!ParseNumberArgument(value, false, 0, INT64_MAX, &n)) return Usage((std::string("bad ") + arg + " value").c_str());
                if (!std::strcmp(arg, "--step-limit")) options->stepLimit = static_cast<int64_t>(n);
                else options->memoryLimit = static_cast<int64_t>(n);
            } else if (!std::strcmp(arg, "--seed")) {
                if (!ParseNumberArgument(value, false, INT64_MIN, INT64_MAX, &n)) return Usage("bad --seed value");
                options->seed = static_cast<int64_t>(n);
            } else {
                inline_script = value;
                ++sources;
            }
        } else if (arg[0] == '-' && arg[1] != '\0') {
            return Usage((std::string("unknown option ") + arg).c_str());
        } else {
            // A lone "-" also lands here, since the branch above wants a character after the dash.
            // It is told apart from a file name further down.
            file = arg;
            ++sources;
        }
    }
    // Counts both kinds of source, so two -e options are refused as well as -e with a file.
    // Exactly one also means that file is not null when inline_script is, which the strcmp below
    // relies on.
    if (sources != 1) return Usage("give exactly one script: -e SCRIPT, FILE or -");

    if (inline_script) {
        options->script = inline_script;
    } else if (!std::strcmp(file, "-")) {
        if (!ReadAll(std::cin, &options->script)) {
            std::fprintf(stderr, "tazmo: cannot read standard input\n");
            return kExitNoInput;
        }
    } else {
        std::error_code error;
        // A folder opens as a stream that reads as empty.
        const std::filesystem::path path = NativePath(CString::FromUtf8(file));
        // With the error_code argument a missing path gives false instead of an exception, which
        // main would not catch here, as parsing runs outside its try block. The failed open then
        // reports the file.
        const bool folder = std::filesystem::is_directory(path, error);
        std::ifstream in;
        if (!folder) in.open(path, std::ios::binary);
        if (folder || !in || !ReadAll(in, &options->script)) {
            std::fprintf(stderr, "tazmo: cannot read %s\n", file);
            return kExitNoInput;
        }
    }
    // A byte order mark is no part of the script.
    if (options->script.compare(0, 3, "\xEF\xBB\xBF") == 0) options->script.erase(0, 3);
    return std::nullopt;
}

int Run(const Options& options) {
    // The clock is fixed before the language object is built, so a time read while constructing,
    // compiling or running comes after it.
    if (options.seed) SetFixedClock(*options.seed);
    CCoreLanguage language;
    language.SetLocaleId(options.lcid);
    if (options.stepLimit) language.m_stepLimit = *options.stepLimit;
    if (options.memoryLimit) language.m_memoryLimit = *options.memoryLimit;

    // Holds the code from compiling until after execution. Declared after language, it is
    // destroyed before it.
    CompiledCode compiled;
    int errorCode = 0, errorStart = 0, errorLength = 0;
    if (!language.CompileScript(CString::FromUtf8(options.script), &compiled.Code(), &errorCode, &errorStart,
                                &errorLength)) {
        // A refusal is a result of the tool, so it goes to standard output like a value; only
        // usage, input and internal errors go to standard error.
        std::printf("error %d %d %d\n", errorCode, errorStart, errorLength);
        return kExitRefused;
    }
    CToken* result = nullptr;
    int runError = 0;
    const bool ran = language.Execute(&compiled.Code(), &result, &runError, nullptr);
    int status = kExitOk;
    // Both conditions are needed: a run that reports success but leaves no result token is also
    // printed as a run error, with whatever runError then holds.
    if (ran && result) {
        const std::string text = language.ValueToString(result).ToUtf8();
        // Written by length, so a NUL character inside the value does not end the output early.
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
    } else {
        std::printf("run error %d\n", runError);
        status = kExitRunFailed;
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
    UseBinaryStandardOutput();
    Options options;
    if (const std::optional<int> stop = ParseArguments(ProgramArgumentsUtf8(argc, argv), &options)) return *stop;
    try {
        return Run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tazmo: internal error: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "tazmo: internal error\n");
    }
    // Reached only from the two handlers, since the try block itself returns.
    return kExitInternal;
}
