// RepoFiles: the repository's root comes from the build (KET_REPO_ROOT).
#include "tests/support/RepoFiles.h"

#include <fstream>
#include <iterator>

std::filesystem::path RepoPath(const std::string& relative) { return std::filesystem::path(KET_REPO_ROOT) / relative; }

std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
