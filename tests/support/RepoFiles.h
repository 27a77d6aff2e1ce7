// RepoFiles: paths from the repository's root and whole files read as bytes,
// for the programs built with KET_TEST_DATA (the tests and a few benchmarks).
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// "examples/survey.xml" under the repository's root.
inline std::filesystem::path RepoPath(const std::string& relative) {
    return std::filesystem::path(KET_TEST_DATA).parent_path().parent_path() / relative;
}

// Every byte of the file; empty when it cannot be read.
inline std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
