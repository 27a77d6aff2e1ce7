// HostProcess: the POSIX calls, and what stands in for them under Windows.
#include "tests/support/HostProcess.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "tests/support/RepoFiles.h"

#ifdef _WIN32
std::optional<int64_t> PeakMegabytes() { return std::nullopt; }

std::optional<int> OpenDescriptorCount() { return std::nullopt; }

// _putenv_s removes the variable when the value is empty, whereas setenv in the POSIX branch keeps
// it with an empty value.
void SetEnvironment(const char* name, const char* value) { _putenv_s(name, value); }

void UnsetEnvironment(const char* name) { _putenv_s(name, ""); }

bool MakeFifo(const std::string&) { return false; }

bool HasFifos() { return false; }
#else
#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>

std::optional<int64_t> PeakMegabytes() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return std::nullopt;
    // Linux gives ru_maxrss in kilobytes, so 2048 becomes 2; the division drops any remainder.
    return static_cast<int64_t>(usage.ru_maxrss) / 1024;
}

std::optional<int> OpenDescriptorCount() {
    // The folder lists this process's open descriptors; where it cannot be opened there is no
    // answer.
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return std::nullopt;
    int count = 0;
    while (readdir(dir)) ++count;
    // Gives back the descriptor opendir took, so that counting does not itself raise later counts.
    closedir(dir);
    return count;
}

// The last argument lets the call replace an existing value.
void SetEnvironment(const char* name, const char* value) { setenv(name, value, 1); }

void UnsetEnvironment(const char* name) { unsetenv(name); }

bool MakeFifo(const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; }

bool HasFifos() { return true; }
#endif

bool MakeSymlink(const std::string& target, const std::string& link) {
    std::error_code ec;
    // The error_code form reports failure through ec instead of throwing, which turns it into
    // false.
    std::filesystem::create_symlink(Utf8Path(target), Utf8Path(link), ec);
    return !ec;
}
