// Program launcher: the recording program started directly with an argument
// vector, in a working folder or the process's own, not waited for and not
// left behind as a zombie; what cannot be started is refused.
#include "platform/ProgramLauncher.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include "tests/support/ProgramRecord.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

CString U16(const std::string& utf8) { return CString::FromUtf8(utf8); }

const std::string kRecorder = KET_RECORD_ARGUMENTS;

TEST(ProgramLauncher, PassesEachArgumentAsItIs) {
    TempFolder t;
    const std::string record = t / "record";
    // Texts a shell or a command-line split would change.
    const std::vector<std::string> values = {"", "a b", "say \"hi\"", "ends\\", "a\\\"b", "$HOME `x` ;|&", "*", "\xc3\xa9"};
    std::vector<CString> arguments = {U16(record)};
    for (const std::string& v : values) arguments.push_back(U16(v));
    ASSERT_TRUE(StartProgram(U16(kRecorder), arguments, U16(t.Path())));
    ProgramRecord got;
    ASSERT_TRUE(WaitForProgramRecord(record, &got));
    EXPECT_EQ(got.folder, t.Path());
    EXPECT_EQ(got.arguments, values);
}

TEST(ProgramLauncher, WithoutFolderTheProgramRunsInTheProcessFolder) {
    TempFolder t;
    const std::string record = t / "record";
    ASSERT_TRUE(StartProgram(U16(kRecorder), {U16(record)}, CString()));
    ProgramRecord got;
    ASSERT_TRUE(WaitForProgramRecord(record, &got));
    EXPECT_EQ(got.folder, fs::current_path().string());
    EXPECT_TRUE(got.arguments.empty());
}

TEST(ProgramLauncher, ARelativeProgramIsFoundFromTheProcessFolder) {
    TempFolder t;
    const std::string record = t / "record";
    const fs::path relative = fs::relative(kRecorder);
    ASSERT_FALSE(relative.empty());
    ASSERT_NE(relative.string().find_first_of("/\\"), std::string::npos) << relative;
    const std::string folder = relative.parent_path().string();
    ASSERT_TRUE(StartProgram(U16(relative.string()), {U16(record)}, U16(folder)));
    ProgramRecord got;
    ASSERT_TRUE(WaitForProgramRecord(record, &got));
    EXPECT_EQ(got.folder, fs::canonical(folder).string());
}

TEST(ProgramLauncher, DoesNotWaitAndLeavesNoChild) {
    TempFolder t;
    const std::string record = t / "record";
    t.Write("record.hold", "");
    ASSERT_TRUE(StartProgram(U16(kRecorder), {U16(record)}, CString()));
    // The program is still waiting for its go when the start returned.
    EXPECT_FALSE(fs::exists(record));
    t.Write("record.go", "");
    ProgramRecord got;
    ASSERT_TRUE(WaitForProgramRecord(record, &got));
#ifndef _WIN32 // Windows keeps no child for a parent to collect
    // Nothing is left for this process to collect.
    int status = 0;
    errno = 0;
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
#endif
}

TEST(ProgramLauncher, RefusesWhatCannotStart) {
    TempFolder t;
    const std::string record = t / "record";
    const CString withNul(std::u16string(u"a\0b", 3));
    EXPECT_FALSE(StartProgram(CString(), {}, CString()));
    EXPECT_FALSE(StartProgram(U16(t / "none"), {}, CString()));
    EXPECT_FALSE(StartProgram(u"ket-no-such-command-anywhere", {}, CString()));
    EXPECT_FALSE(StartProgram(U16(t.Path()), {}, CString())); // a folder
    EXPECT_FALSE(StartProgram(U16(kRecorder), {U16(record), withNul}, CString()));
    EXPECT_FALSE(StartProgram(U16(kRecorder), {U16(record)}, U16(t / "no-folder")));
    // None of them ran the recorder.
    EXPECT_FALSE(fs::exists(record));
}

} // namespace
