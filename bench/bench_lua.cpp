// Side by side with Lua 5.4: each workload runs as a TazmoScript script and as
// its Lua twin, both print the same value, and the ratio of their best times is
// printed. Then lex + compile of long generated scripts: time, peak memory and
// allocations per token, which must stay flat as the script grows.
#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "language/CCoreLanguage.h"
#include "language/CompiledCode.h"

// Live and peak heap bytes of this process, for the memory per token.
namespace {
// Plain counters without a lock, so they hold only while one thread allocates. They see what
// passes through operator new; a direct call to malloc is not counted. g_allocations only ever
// rises, so a caller takes the difference of two readings.
size_t g_live = 0;
size_t g_peak = 0;
size_t g_allocations = 0;

void* Allocate(size_t size) {
    // malloc(0) may return null, which the next line would take for exhausted memory, so an empty
    // request asks for one byte.
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    // Counts the usable size of the block, which may exceed the request. Free subtracts the same
    // measure, so a block that is allocated and released leaves g_live where it was.
    g_live += malloc_usable_size(p);
    g_peak = std::max(g_peak, g_live);
    ++g_allocations;
    return p;
}

void Free(void* p) noexcept {
    if (!p) return;
    // The size must be read before the block is released; afterwards the pointer may no longer be
    // used.
    g_live -= malloc_usable_size(p);
    std::free(p);
}
} // namespace

// Replacing the global operators sends ordinary new expressions and the standard containers
// through the counters. They must stand outside the unnamed namespace, and the new and delete
// forms must be replaced together so that each block from Allocate ends in Free.
void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
// The nothrow forms must report failure as null, so the bad_alloc from Allocate is caught here;
// letting it out of a noexcept function would end the program.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
// The size passed in is ignored, because Free asks the allocator for the figure that was added.
void operator delete(void* p, size_t) noexcept { Free(p); }
void operator delete[](void* p, size_t) noexcept { Free(p); }

namespace {

constexpr int kRepeats = 5; // best of, on both sides

// What a workload measures, and the ratio to Lua it should reach.
enum class WorkKind { Loop, Text, Set, BuiltIn };

// The switch has no default, so compilers that check enum switches can point out a new kind left
// without a name.
const char* KindName(WorkKind kind) {
    switch (kind) {
    case WorkKind::Loop: return "loop";
    case WorkKind::Text: return "text";
    case WorkKind::Set: return "set";
    case WorkKind::BuiltIn: return "built-in";
    }
    return "?";
}

// The interpreter-bound loops should stay within 3x of Lua; the rest beat it.
double TargetRatio(WorkKind kind) { return kind == WorkKind::Loop ? 3.0 : 1.0; }

// One computation written twice. Both forms must give the same value, as SameValue compares them.
// The name also becomes part of a temporary file name inside a quoted shell command, so keep it to
// letters, digits and underscores.
struct Workload {
    const char* name;
    WorkKind kind;
    const char16_t* script;
    const char* lua; // the body of a Lua function that returns the value
};

// The twins must agree on details such as counting positions from 1. In array_methods, 150 stands
// at place 51 after the descending sort of 1 to 200, so a pass adds 200 + 20100 + 51 = 20351. The
// Lua side of dates starts at noon, so that adding whole days of 86400 seconds stays on the right
// calendar day even where the clock shifts by an hour.
const Workload kWorkloads[] = {
    {"for_sum", WorkKind::Loop,
     u"DIM s = 0\nDIM i\nFOR i = 1 To 1000000\n  s = s + i\nNEXT\ns",
     "local s = 0\nfor i = 1, 1000000 do s = s + i end\nreturn s"},
    {"for_nested_arith", WorkKind::Loop,
     u"DIM s = 0\nDIM i\nDIM j\nFOR i = 1 To 500\n  FOR j = 1 To 1000\n    s = s + i * j - j / 4\n"
     u"  NEXT\nNEXT\ns",
     "local s = 0\nfor i = 1, 500 do for j = 1, 1000 do s = s + i * j - j / 4 end end\nreturn s"},
    {"if_elseif_mod", WorkKind::Loop,
     u"DIM na = 0\nDIM nb = 0\nDIM nc = 0\nDIM nd = 0\nDIM i\nFOR i = 1 To 500000\n"
     u"  IF i Mod 5 = 0 THEN\n    na = na + 1\n  ELSEIF i Mod 5 = 1 THEN\n    nb = nb + 2\n"
     u"  ELSEIF i Mod 5 = 2 THEN\n    nc = nc + 3\n  ELSE\n    nd = nd + 4\n  ENDIF\nNEXT\n"
     u"na + nb + nc + nd",
     "local a, b, c, d = 0, 0, 0, 0\nfor i = 1, 500000 do\n"
     "  if i % 5 == 0 then a = a + 1 elseif i % 5 == 1 then b = b + 2\n"
     "  elseif i % 5 == 2 then c = c + 3 else d = d + 4 end\nend\nreturn a + b + c + d"},
    {"if_and_or", WorkKind::Loop,
     u"DIM n = 0\nDIM i\nFOR i = 1 To 500000\n"
     u"  IF (i > 1000 And i < 400000) Or i = 7 THEN\n    n = n + 1\n  ENDIF\nNEXT\nn",
     "local n = 0\nfor i = 1, 500000 do\n  if (i > 1000 and i < 400000) or i == 7 then n = n + 1 end\n"
     "end\nreturn n"},
    {"forsum_aggregate", WorkKind::Loop,
     u"ForSum(\"k\", 1000000, k * 2)",
     "local s = 0\nfor k = 1, 1000000 do s = s + k * 2 end\nreturn s"},
    {"text_append", WorkKind::Text,
     u"DIM t = \"\"\nDIM i\nFOR i = 1 To 20000\n  t = t + \"x\"\nNEXT\nLen(t)",
     "local t = \"\"\nfor i = 1, 20000 do t = t .. \"x\" end\nreturn #t"},
    {"text_append_numbers", WorkKind::Text,
     u"DIM t = \"\"\nDIM i\nFOR i = 1 To 20000\n  t = t + \"ab\" + i\nNEXT\nLen(t)",
     "local t = \"\"\nfor i = 1, 20000 do t = t .. \"ab\" .. i end\nreturn #t"},
    {"set_has_literal", WorkKind::Set,
     u"DIM n = 0\nDIM i\nFOR i = 1 To 300000\n  IF {1;3;5;7} Has i Mod 10 THEN\n    n = n + 1\n  ENDIF\nNEXT\nn",
     "local n = 0\nfor i = 1, 300000 do\n"
     "  local s = {[1] = true, [3] = true, [5] = true, [7] = true}\n"
     "  if s[i % 10] then n = n + 1 end\nend\nreturn n"},
    {"set_has_array", WorkKind::Set,
     u"DIM v = {1 To 100}\nDIM n = 0\nDIM i\nFOR i = 1 To 100000\n"
     u"  IF v Has i Mod 200 THEN\n    n = n + 1\n  ENDIF\nNEXT\nn",
     "local v = {}\nfor k = 1, 100 do v[k] = k end\n"
     "local function has(a, x) for k = 1, #a do if a[k] == x then return true end end return false end\n"
     "local n = 0\nfor i = 1, 100000 do if has(v, i % 200) then n = n + 1 end end\nreturn n"},
    {"set_has_all", WorkKind::Set,
     u"DIM v = {1 To 100}\nDIM n = 0\nDIM i\nFOR i = 1 To 30000\n"
     u"  IF v Has {3;7} And v HasAll {5;6} And {2;4} HasAndNoOther v THEN\n    n = n + 1\n  ENDIF\nNEXT\nn",
     "local v = {}\nfor k = 1, 100 do v[k] = k end\n"
     "local function has(a, x) for k = 1, #a do if a[k] == x then return true end end return false end\n"
     "local n = 0\nfor i = 1, 30000 do\n"
     "  local a, b = {3, 7}, {5, 6}\n"
     "  local any = has(v, a[1]) or has(v, a[2])\n"
     "  local all = has(v, b[1]) and has(v, b[2])\n"
     "  local c = {2, 4}\n  local only = true\n"
     "  for k = 1, #c do if not has(v, c[k]) then only = false end end\n"
     "  if any and all and only then n = n + 1 end\nend\nreturn n"},
    {"array_methods", WorkKind::BuiltIn,
     u"DIM n = 0\nDIM i\nDIM arr\nFOR i = 1 To 2000\n  arr = Range(1, 200)\n  arr = arr.SortDesc()\n"
     u"  n = n + arr[1] + arr.Sum() + arr.IndexOf(150)\nNEXT\nn",
     "local n = 0\nfor i = 1, 2000 do\n  local a = {}\n  for k = 1, 200 do a[k] = k end\n"
     "  table.sort(a, function(x, y) return x > y end)\n  local s = 0\n  for k = 1, #a do s = s + a[k] end\n"
     "  local at = 0\n  for k = 1, #a do if a[k] == 150 then at = k break end end\n"
     "  n = n + a[1] + s + at\nend\nreturn n"},
    {"text_methods", WorkKind::BuiltIn,
     u"DIM n = 0\nDIM i\nDIM s\nFOR i = 1 To 50000\n  s = \"The quick brown fox \" + i\n"
     u"  n = n + s.ToUpperCase().IndexOf(\"FOX\") + Len(Replace(s, \"o\", \"00\")) + Len(Mid(s, 5, 5))\nNEXT\nn",
     "local n = 0\nfor i = 1, 50000 do\n  local s = \"The quick brown fox \" .. i\n"
     "  local at = string.find(string.upper(s), \"FOX\", 1, true)\n"
     "  local r = string.gsub(s, \"o\", \"00\")\n  n = n + at + #r + #string.sub(s, 5, 9)\nend\nreturn n"},
    {"dates", WorkKind::BuiltIn,
     u"DIM n = 0\nDIM i\nDIM d\nFOR i = 1 To 100000\n  d = #01/01/2000# + i\n"
     u"  n = n + d.Year + d.DayOfYear\nNEXT\nn",
     "local n = 0\nlocal base = os.time({year = 2000, month = 1, day = 1, hour = 12})\n"
     "for i = 1, 100000 do\n  local t = os.date(\"*t\", base + i * 86400)\n  n = n + t.year + t.yday\nend\nreturn n"},
};

// Processor time of this process rather than elapsed time, so waiting behind other programs is not
// counted. Lua's os.clock measures processor time as well, which makes the two sides comparable.
double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// When ok is false, value carries the error message instead of a result. number has meaning only
// when isNumber is set.
struct Outcome {
    bool ok = false;
    double seconds = 0.0;
    std::string value;
    bool isNumber = false;
    double number = 0.0;
};

// Compiles once, untimed, then executes the same compiled code kRepeats times and keeps the
// shortest run. A refused script or a failed run returns early with ok still false.
Outcome RunTazmo(const Workload& w) {
    Outcome out;
    CCoreLanguage language;
    CompiledCode code;
    int e = 0, s = 0, l = 0;
    if (!language.CompileScript(w.script, &code.Code(), &e, &s, &l)) {
        out.value = "refused: error " + std::to_string(e) + " at " + std::to_string(s);
        return out;
    }
    // Larger than any real run, so the first measurement always replaces it.
    out.seconds = 1e300;
    for (int r = 0; r < kRepeats; ++r) {
        CToken* result = nullptr;
        int runError = 0;
        const double t0 = CpuSeconds();
        const bool ran = language.Execute(&code.Code(), &result, &runError, nullptr);
        out.seconds = std::min(out.seconds, CpuSeconds() - t0);
        if (!ran || !result) {
            out.value = "run error " + std::to_string(runError);
            return out;
        }
        out.isNumber = result->IsNumber();
        out.number = result->m_number;
        // to_string writes six decimals, so a whole result shows as 5.000000 where Lua prints 5.
        // SameValue therefore compares number, not this text, when both sides are numeric.
        out.value = out.isNumber ? std::to_string(result->m_number) : result->m_text.ToUtf8();
    }
    out.ok = true;
    return out;
}

// Wraps the workload in a small driver script, runs it in a separate interpreter process and reads
// back two lines: the best time in seconds, then the value.
Outcome RunLua(const Workload& w) {
    Outcome out;
    // The process id keeps two benchmark runs at the same time from overwriting each other's
    // scripts.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("ket_bench_" + std::to_string(getpid()) + "_" + w.name + ".lua");
    {
        // The inner block closes the stream before the interpreter starts; without it, part of the
        // script could still sit in the buffer.
        std::ofstream lua(file);
        // kRepeats is written into the driver, so both sides take the best of equally many runs.
        // math.tointeger turns a float with a whole value into an integer, so 6.0 prints as 6;
        // other values print as they are.
        lua << "local function work()\n" << w.lua << "\nend\n"
            << "local best, v = math.huge, nil\n"
            << "for r = 1, " << kRepeats << " do\n"
            << "  local t0 = os.clock()\n  v = work()\n  local t = os.clock() - t0\n"
            << "  if t < best then best = t end\nend\n"
            << "print(string.format(\"%.9f\", best))\nprint(tostring(math.tointeger(v) or v))\n";
    }
    // Error output is folded into the pipe, so a missing interpreter or a Lua error arrives as
    // text and can be shown in the table.
    const std::string command = "lua5.4 '" + file.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string text;
    if (pipe) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
        const int status = pclose(pipe);
        // A nonzero status covers both a shell that finds no lua5.4 and a script that fails. If
        // popen itself fails, ok keeps its initial false.
        out.ok = status == 0;
    }
    std::filesystem::remove(file);
    const size_t line = text.find('\n');
    // A usable answer needs a clean exit and at least one line break. Otherwise the first line of
    // output, or a fixed message when there is none, becomes the value.
    if (!out.ok || line == std::string::npos) {
        out.ok = false;
        out.value = text.empty() ? "lua5.4 did not run" : text.substr(0, text.find('\n'));
        return out;
    }
    // strtod stops at the line break, so only the time on the first line is read.
    out.seconds = std::strtod(text.c_str(), nullptr);
    out.value = text.substr(line + 1);
    while (!out.value.empty() && (out.value.back() == '\n' || out.value.back() == '\r')) out.value.pop_back();
    char* end = nullptr;
    out.number = std::strtod(out.value.c_str(), &end);
    // Numeric only if strtod consumed the whole value: 12 qualifies, 12abc does not. Empty text
    // has to be excluded separately, because there the end pointer also stands on the terminator.
    out.isNumber = end && *end == '\0' && !out.value.empty();
    return out;
}

// The tolerance is relative for large values and absolute below 1: for 500000500000 it is about
// 500, for 0.5 it is 1e-9. It absorbs the digits Lua drops when printing a float. Unless both
// sides are numeric, the texts must be identical.
bool SameValue(const Outcome& a, const Outcome& b) {
    if (a.isNumber && b.isNumber)
        return std::fabs(a.number - b.number) <= 1e-9 * std::max(1.0, std::fabs(b.number));
    return a.value == b.value;
}

void SideBySide() {
    std::printf("%-22s %-9s %12s %12s %8s %7s  %s\n", "workload", "kind", "tazmo ms", "lua ms", "ratio", "target",
                "value");
    for (const Workload& w : kWorkloads) {
        const Outcome ours = RunTazmo(w);
        const Outcome lua = RunLua(w);
        // One failing side is enough to drop the ratio. The line then shows both values, so the
        // side that worked prints its result beside the other's message, and the remaining
        // workloads still run.
        if (!ours.ok || !lua.ok) {
            std::printf("%-22s %-9s failed: tazmo %s, lua %s\n", w.name, KindName(w.kind), ours.value.c_str(),
                        lua.value.c_str());
            continue;
        }
        // The lower limit keeps the division finite if Lua reports a time of zero.
        const double ratio = ours.seconds / std::max(lua.seconds, 1e-9);
        // A difference in values takes precedence over a missed target, since a ratio between
        // unlike computations says nothing.
        const char* mark = !SameValue(ours, lua) ? "  VALUES DIFFER" : (ratio > TargetRatio(w.kind) ? "  above" : "");
        std::printf("%-22s %-9s %12.2f %12.2f %7.2fx %6.1fx  %s%s%s%s\n", w.name, KindName(w.kind),
                    ours.seconds * 1e3, lua.seconds * 1e3, ratio, TargetRatio(w.kind), ours.value.c_str(),
                    SameValue(ours, lua) ? "" : " / lua ", SameValue(ours, lua) ? "" : lua.value.c_str(), mark);
    }
}

// A survey-like script of about lines lines: declarations, loops, branches, calls and set tests.
CString GeneratedScript(int lines) {
    CString text;
    // Each block writes ten lines, so the count rounds up to whole blocks: 2000 gives 200 blocks,
    // and 25 would give 3. The closing expression adds one more line.
    for (int block = 0; block * 10 < lines; ++block) {
        CString n, code;
        n.Format(u"%d", block);
        // Cycles through 1 to 9, so this literal stays one digit long while the block number in
        // the names grows.
        code.Format(u"%d", block % 9 + 1);
        text += u"DIM a" + n + u" = " + n + u"\n";
        text += u"DIM s" + n + u" = \"x" + n + u"\"\n";
        text += u"DIM v" + n + u" = {1;2;3} + {4;5} - {" + code + u"}\n";
        text += u"DIM i" + n + u"\n";
        text += u"FOR i" + n + u" = 1 To 10\n";
        text += u"  a" + n + u" = a" + n + u" + i" + n + u" * 2 - 1\n";
        text += u"  IF a" + n + u" > 5 And Len(s" + n + u") < 40 And v" + n + u" Has {3} THEN\n";
        text += u"    s" + n + u" = s" + n + u" + Mid(\"abcdef\", 2, 3)\n";
        text += u"  ENDIF\n";
        text += u"NEXT\n";
    }
    text += u"1";
    return text;
}

// Compiles a script of 2000 lines and one of 20000 and divides time, memory and allocations by the
// token count. Growth near 1.00x in the last row means the cost rises in step with the script.
void CompileScaling() {
    std::printf("\n%-16s %9s %11s %12s %13s %12s\n", "lex + compile", "tokens", "ms", "ns/token", "peak B/token",
                "allocs/token");
    double firstNs = 0.0, firstBytes = 0.0;
    for (const int lines : {2000, 20000}) {
        const CString text = GeneratedScript(lines);
        CCoreLanguage language;
        size_t tokens = 0;
        {
            // A separate pass only to count tokens. The tokens are deleted and the vector goes out
            // of scope before measuring starts, so neither adds to the figures below.
            TokenVector lexed;
            int e = 0, s = 0, l = 0;
            language.Tokenize(text, &lexed, &e, &s, &l, 0, 0, nullptr);
            tokens = lexed.size();
            DeleteTokens(&lexed);
        }
        double best = 1e300;
        size_t peak = 0, allocations = 0;
        for (int r = 0; r < 3; ++r) {
            // Fresh code for each pass, declared before the baseline is read, so only what
            // CompileScript allocates is measured.
            CompiledCode code;
            int e = 0, s = 0, l = 0;
            const size_t before = g_live, allocationsBefore = g_allocations;
            // Lowers the peak to the present level; otherwise it could still hold the height of
            // earlier work. With 5 MB live at the start and a peak of 8 MB, the compile is charged
            // 3 MB.
            g_peak = g_live;
            const double t0 = CpuSeconds();
            const bool ok = language.CompileScript(text, &code.Code(), &e, &s, &l);
            best = std::min(best, CpuSeconds() - t0);
            // Peak and allocations are overwritten on each pass, so the last pass is reported,
            // while the time is the best of the three.
            peak = g_peak - before;
            allocations = g_allocations - allocationsBefore;
            if (!ok) {
                std::printf("%d lines refused: error %d at %d\n", lines, e, s);
                return;
            }
        }
        // For example, 10 ms over 20000 tokens is 500 ns per token.
        const double ns = best * 1e9 / static_cast<double>(tokens);
        const double bytes = static_cast<double>(peak) / static_cast<double>(tokens);
        char label[32];
        std::snprintf(label, sizeof label, "%d lines", lines);
        std::printf("%-16s %9zu %11.2f %12.1f %13.1f %12.2f\n", label, tokens, best * 1e3, ns, bytes,
                    static_cast<double>(allocations) / static_cast<double>(tokens));
        // Zero marks the first size, which becomes the base; the second size prints its ratio to
        // it.
        if (firstNs == 0.0) {
            firstNs = ns;
            firstBytes = bytes;
        } else {
            std::printf("%-16s %9s %11s %11.2fx %12.2fx\n", "growth per token", "", "", ns / firstNs,
                        bytes / firstBytes);
        }
    }
}

} // namespace

// The exit code is 0 even when a workload fails, misses its target or differs in value, so results
// have to be read from the printed tables.
int main() {
    SideBySide();
    CompileScaling();
    return 0;
}
