// RepoFiles: paths from the repository's root and whole files read as bytes,
// for the tests, the fuzz targets and the benchmarks that read repository files.
#pragma once

#include <filesystem>
#include <string>

// A path from UTF-8 text and back, the same on every system (a plain std::string
// is taken in the system's code page under Windows).
std::filesystem::path Utf8Path(const std::string& utf8);
std::string PathUtf8(const std::filesystem::path& path);

// "examples/survey.xml" under the repository's root.
std::filesystem::path RepoPath(const std::string& relative);

// Every byte of the file; empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);
