// ProgramLauncher on POSIX: posix_spawn from a short-lived child, so that the
// program is handed to init when that child ends and never becomes a zombie
// of this process; the caller waits only for that child.

#include "platform/ProgramLauncher.h"

#include "platform/PathUtils.h"

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Exit codes of the short-lived child.
constexpr int kStarted = 0;
constexpr int kRefused = 1;

bool HoldsNul(const CString& text) { return text.view().find(u'\0') != std::u16string_view::npos; }

// The spawn's settings, made before the fork: the child only calls posix_spawn
// and _exit.
class SpawnSettings {
public:
    SpawnSettings() {
        m_ready = posix_spawn_file_actions_init(&m_actions) == 0;
        if (!m_ready) return;
        m_hasAttributes = posix_spawnattr_init(&m_attributes) == 0;
        m_ready = m_hasAttributes;
    }
    ~SpawnSettings() {
        if (m_hasAttributes) posix_spawnattr_destroy(&m_attributes);
        posix_spawn_file_actions_destroy(&m_actions);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    // A session of its own, the default signal dispositions and an empty
    // signal mask, no descriptor of this process beyond the standard three,
    // and the working folder when one is given.
    bool Prepare(const std::string& folder) {
        if (!m_ready) return false;
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        if (posix_spawnattr_setsigmask(&m_attributes, &none) != 0) return false;
        if (posix_spawnattr_setsigdefault(&m_attributes, &all) != 0) return false;
        const short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID;
        if (posix_spawnattr_setflags(&m_attributes, flags) != 0) return false;
        if (posix_spawn_file_actions_addclosefrom_np(&m_actions, 3) != 0) return false;
        if (!folder.empty() && posix_spawn_file_actions_addchdir_np(&m_actions, folder.c_str()) != 0) return false;
        return true;
    }

    const posix_spawn_file_actions_t* Actions() const { return &m_actions; }
    const posix_spawnattr_t* Attributes() const { return &m_attributes; }

private:
    posix_spawn_file_actions_t m_actions{};
    posix_spawnattr_t m_attributes{};
    bool m_ready = false;
    bool m_hasAttributes = false;
};

} // namespace

bool StartProgram(const CString& program, const std::vector<CString>& arguments, const CString& workingFolder) {
    if (program.IsEmpty() || HoldsNul(program) || HoldsNul(workingFolder)) return false;
    std::vector<std::string> texts;
    texts.reserve(arguments.size() + 1);
    // A relative path names a file from this process's folder, not from the
    // working folder the program gets.
    std::string path = program.ToUtf8();
    if (path.find('/') != std::string::npos && path[0] != '/') {
        const std::string here = PathCurrentDirectory().ToUtf8();
        if (here.empty()) return false;
        path = here + "/" + path;
    }
    texts.push_back(std::move(path));
    for (const CString& argument : arguments) {
        if (HoldsNul(argument)) return false;
        texts.push_back(argument.ToUtf8());
    }
    std::vector<char*> argv;
    argv.reserve(texts.size() + 1);
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);

    SpawnSettings settings;
    if (!settings.Prepare(workingFolder.ToUtf8())) return false;

    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        pid_t started = 0;
        const int failed =
            posix_spawnp(&started, argv[0], settings.Actions(), settings.Attributes(), argv.data(), environ);
        _exit(failed == 0 ? kStarted : kRefused);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == kStarted;
}
