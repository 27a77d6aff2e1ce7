// Programs of routings: the parameters split by the Windows rules with every
// interview value inside one argument, program texts that took a value
// refused, the working folder, the field-35 gate, the start not waited for
// and no child left behind; checked through a program that records its
// arguments and working folder.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "interview/CMasqueSaisie.h"
#include "interview/TextInsertionHook.h"
#include "platform/CInvalidArgException.h"
#include "survey/CFiltre.h"
#include "tests/interview/ScriptTestSupport.h"
#include "tests/interview/TextTestSupport.h"
#include "tests/support/ProgramRecord.h"
#include "tests/support/TempFolder.h"
#include "tests/support/U8.h"

namespace {

namespace fs = std::filesystem;

const std::string kRecorder = KET_RECORD_ARGUMENTS;

CString U16(const std::string& utf8) { return CString::FromUtf8(utf8); }

// An interview whose survey has program routings that start the recorder.
struct ProgramFixture : TextFixture {
    // A program routing; its index.
    int Routing(const CString& program, const CString& parameters) {
        auto* routing = new CFiltre;
        routing->RoutingType = CFiltre::RoutingProgram;
        routing->TargetText1 = program;
        routing->TargetText2 = parameters;
        survey.Routings.push_back(routing);
        return static_cast<int>(survey.Routings.size()) - 1;
    }
    // Starts the recorder with the record's path, then the parameters, and
    // waits for its record; false when it did not run.
    bool Run(const std::string& name, const CString& parameters, ProgramRecord* record, int position = -1,
             const CString& program = CString()) {
        const std::string path = temp / name;
        saisie->ExecuteProgram(position, Routing(program.IsEmpty() ? U16(kRecorder) : program,
                                                 U16(path) + u" " + parameters));
        return WaitForProgramRecord(path, record);
    }
    // A run that was refused leaves no record, as a later run that did start shows.
    bool NotRun(const std::string& name) {
        ProgramRecord later;
        const int enabled = saisie->m_programsEnabled;
        saisie->m_programsEnabled = 1;
        const bool sentinel = Run(name + ".after", u"", &later);
        saisie->m_programsEnabled = static_cast<int16_t>(enabled);
        return sentinel && !fs::exists(temp / name);
    }

    TempFolder temp;
};

struct ParameterCase {
    const char* label;
    const char16_t* parameters;
    std::vector<std::string> arguments;
};

// WHY holds quotes, blanks and a marker and ends in a backslash; HOW holds a
// backslash before a quote and ends in two.
const std::string kWhy = "a \"quoted\" ??SEED?? \\ value\\";
const ParameterCase kParameterCases[] = {
    {"an answer alone", u"??WHY??", {kWhy}},
    {"an answer inside the text's own quotes", u"\"??WHY??\"", {kWhy}},
    {"an answer joined to the text", u"--why=??WHY?? next", {"--why=" + kWhy, "next"}},
    {"two answers side by side", u"??WHY????HOW??", {kWhy + "x\\\"y\\\\"}},
    {"answers among quoted text", u"\"[??HOW?? ??WHY??]\"", {"[x\\\"y\\\\ " + kWhy + "]"}},
    {"an empty value is still an argument", u"??AGENTNAME?? end", {"", "end"}},
    {"an inline value", u"-n !!1+1!!", {"-n", "2"}},
    {"an inline value of an answer", u"!!??WHY?" u"?!!", {kWhy}},
    {"values holding markers are not expanded again", u"{%:=\"??SEED??\"%} !!\"??\" + \"SEED??\"!! ??SEED??",
     {"??SEED??", "??SEED??", "1"}},
    {"a template's output is one argument", u"{%=1%} {%=2%}", {"1 2"}},
    {"the text's own quoting", u"\"a b\"\\\"c \"\" ??AGE??", {"a b\"c", "", "41"}},
    {"a caption", u"??Q1??", {"Yes"}},
};

TEST(Programs, EveryValueLiesInsideOneArgument) {
    ProgramFixture f;
    Answer(*f.saisie, u"WHY", 0, U16(kWhy));
    Answer(*f.saisie, u"HOW", 0, u"x\\\"y\\\\");
    Answer(*f.saisie, u"AGE", 0, u"41");
    Answer(*f.saisie, u"Q1", 0, u"10");
    int n = 0;
    for (const ParameterCase& c : kParameterCases) {
        ProgramRecord got;
        ASSERT_TRUE(f.Run("record" + std::to_string(n++), c.parameters, &got)) << c.label;
        EXPECT_EQ(got.arguments, c.arguments) << c.label;
    }
}

TEST(Programs, ThePassesRunAtThePosition) {
    ProgramFixture f;
    Answer(*f.saisie, u"HOW", 0, u"first");
    Answer(*f.saisie, u"HOW", 2, u"third");
    const int position = f.Record(u"HOW", 2);
    ProgramRecord got;
    ASSERT_TRUE(f.Run("record", u"??NROREPONSE?? ??HOW?? ??ITEMNO??", &got, position + 1));
    const std::vector<std::string> expected = {std::to_string(position + 1), "third", "-1"};
    EXPECT_EQ(got.arguments, expected);
}

TEST(Programs, TheWorkingFolderIsTheProgramsFolder) {
    ProgramFixture f;
    ProgramRecord got;
    ASSERT_TRUE(f.Run("record", u"", &got));
    EXPECT_EQ(got.folder, fs::canonical(kRecorder).parent_path().string());

    // A backslash separates too; a folder part that names no folder gives none.
    fs::create_directories(f.temp / "bin/sub");
    fs::create_symlink(kRecorder, f.temp / "bin/sub\\rec");
    ASSERT_TRUE(f.Run("record2", u"", &got, -1, U16(f.temp / "bin/sub\\rec")));
    EXPECT_EQ(got.folder, f.temp / "bin/sub");
    fs::rename(f.temp / "bin/sub", f.temp / "bin/other");
    ASSERT_TRUE(f.Run("record3", u"", &got, -1, U16(f.temp / "bin/sub\\rec")));
    EXPECT_EQ(got.folder, fs::current_path().string());
}

TEST(Programs, AProgramWithoutSeparatorIsFoundAsACommandWithoutFolder) {
    ProgramFixture f;
    fs::create_symlink(kRecorder, f.temp / "ket-recorder");
    const char* path = std::getenv("PATH");
    const std::string saved = path ? path : "";
    setenv("PATH", (f.temp.Path() + ":" + saved).c_str(), 1);
    ProgramRecord got;
    const bool ran = f.Run("record", u"a", &got, -1, u"ket-recorder");
    setenv("PATH", saved.c_str(), 1);
    ASSERT_TRUE(ran);
    EXPECT_EQ(got.folder, fs::current_path().string());
    EXPECT_EQ(got.arguments, std::vector<std::string>{"a"});
}

TEST(Programs, AProgramTextThatTookAValueIsNotRun) {
    ProgramFixture f;
    // The agent name is empty, yet the program text took a value.
    for (const char16_t* inserted : {u"??AGENTNAME??", u"!!\"\"!!", u"{%=\"\"%}"}) {
        f.saisie->ExecuteProgram(-1, f.Routing(inserted + U16(kRecorder), U16(f.temp / "refused")));
        EXPECT_TRUE(f.NotRun("refused")) << U8(CString(inserted));
        fs::remove(f.temp / "refused.after");
    }
    // A survey text holding the character of the hook's marks is refused too.
    f.saisie->ExecuteProgram(-1, f.Routing(U16(kRecorder), U16(f.temp / "marked") + u" \uFDD0" u"0\uFDD1"));
    EXPECT_TRUE(f.NotRun("marked"));
}

TEST(Programs, TheGateTestsTheLowByteOfField35) {
    const struct {
        int16_t value;
        bool runs;
    } cases[] = {{1, true}, {0, false}, {0x100, false}, {0x101, true}, {-1, true}, {-256, false}};
    for (const auto& c : cases) {
        ProgramFixture f;
        f.saisie->m_programsEnabled = c.value;
        ProgramRecord got;
        if (c.runs) {
            EXPECT_TRUE(f.Run("record", u"", &got)) << c.value;
        } else {
            f.saisie->ExecuteProgram(-1, f.Routing(U16(kRecorder), U16(f.temp / "record")));
            EXPECT_TRUE(f.NotRun("record")) << c.value;
            // Closed, it does not even look at the routing.
            EXPECT_NO_THROW(f.saisie->ExecuteProgram(-1, 99));
        }
    }
}

TEST(Programs, TheStartIsNotWaitedForAndLeavesNoChild) {
    ProgramFixture f;
    f.temp.Write("record.hold", "");
    f.saisie->ExecuteProgram(-1, f.Routing(U16(kRecorder), U16(f.temp / "record")));
    EXPECT_FALSE(fs::exists(f.temp / "record"));
    f.temp.Write("record.go", "");
    ProgramRecord got;
    ASSERT_TRUE(WaitForProgramRecord(f.temp / "record", &got));
    int status = 0;
    errno = 0;
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(Programs, FaultsAreNotReported) {
    ProgramFixture f;
    f.WithHost();
    // A program that does not exist, an empty program: nothing is sent, nothing raised.
    f.saisie->ExecuteProgram(-1, f.Routing(U16(f.temp / "none"), u"a"));
    f.saisie->ExecuteProgram(-1, f.Routing(u"", u"a"));
    EXPECT_TRUE(f.host.received.empty());
    EXPECT_THROW(f.saisie->ExecuteProgram(-1, -1), CInvalidArgException);
    EXPECT_THROW(f.saisie->ExecuteProgram(-1, static_cast<int>(f.survey.Routings.size())), CInvalidArgException);
}

TEST(Programs, TheCallersHookComesBack) {
    ProgramFixture f;
    struct Counting : TextInsertionHook {
        CString Insert(InsertedValue, const CString& value) override {
            ++seen;
            return value;
        }
        int seen = 0;
    } hook;
    f.saisie->m_pInsertionHook = &hook;
    ProgramRecord got;
    ASSERT_TRUE(f.Run("record", u"??SEED??", &got));
    EXPECT_EQ(got.arguments, std::vector<std::string>{"1"});
    EXPECT_EQ(hook.seen, 0);
    EXPECT_EQ(f.saisie->m_pInsertionHook, &hook);
    EXPECT_EQ(f.Expand(u"??SEED??"), "1");
    EXPECT_EQ(hook.seen, 1);
}

} // namespace
