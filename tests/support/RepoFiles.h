// RepoFiles: paths from the repository's root and whole files read as bytes,
// for the tests, the fuzz targets and the benchmarks that read repository files.
#pragma once

#include <filesystem>
#include <string>

// "examples/survey.xml" under the repository's root.
std::filesystem::path RepoPath(const std::string& relative);

// Every byte of the file; empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);
