// ShellOpenProgram's POSIX back-end: posix_spawn with the split arguments, no
// shell between; a thread of its own reaps the child when it ends.
#include "platform/ShellOpen.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>
#include <thread>

extern char** environ;

bool ShellOpenProgram(const CString& program, const CString& parameters, const CString& folder) {
    if (program.IsEmpty() || program.Find(u'\0') >= 0 || folder.Find(u'\0') >= 0) return false;
    const std::string name = program.ToUtf8();
    std::vector<std::string> texts{name};
    for (const CString& argument : CommandLineArguments(parameters)) texts.push_back(argument.ToUtf8());
    std::vector<char*> argv;
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    const std::string dir = folder.ToUtf8();
    bool ok = folder.IsEmpty() || posix_spawn_file_actions_addchdir_np(&actions, dir.c_str()) == 0;
    pid_t pid = 0;
    // A name without a folder is looked up on PATH, as the shell finds programs.
    if (ok) {
        const bool bare = name.find('/') == std::string::npos;
        ok = (bare ? posix_spawnp : posix_spawn)(&pid, name.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    }
    posix_spawn_file_actions_destroy(&actions);
    if (!ok) return false;
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}
