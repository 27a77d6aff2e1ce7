// RepoFiles: the repository's root comes from the build (KET_REPO_ROOT).
#include "tests/support/RepoFiles.h"

#include <fstream>
#include <iterator>

std::filesystem::path Utf8Path(const std::string& utf8) {
    // Going through u8string makes the path read the bytes as UTF-8; a plain string would be taken
    // in the system's narrow encoding on Windows.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string PathUtf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::filesystem::path RepoPath(const std::string& relative) { return Utf8Path(KET_REPO_ROOT) / Utf8Path(relative); }

std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Binary mode keeps line ends as stored; a file that cannot be opened gives an empty string.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
