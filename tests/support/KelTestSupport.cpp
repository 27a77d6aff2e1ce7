// The package tests' shared helpers.
#include "tests/support/KelTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "tests/support/RepoFiles.h"

namespace fs = std::filesystem;

std::string ExamplePath(const std::string& relative) {
    return RepoPath("examples/" + relative).string();
}

ZipTestWriter ZipOfFolder(const std::string& folder) {
    std::vector<fs::path> files;
    for (const auto& item : fs::recursive_directory_iterator(folder))
        if (item.is_regular_file()) files.push_back(item.path());
    // Directory iteration has no fixed order; sorting makes the entries come in the same order on
    // each run.
    std::sort(files.begin(), files.end());
    ZipTestWriter zip;
    for (const fs::path& file : files) {
        // The name is relative with forward slashes on every system: sub/a.txt under the folder
        // becomes the entry sub/a.txt.
        const std::string name = fs::relative(file, folder).generic_string();
        zip.Add(name, ReadFileBytes(file));
    }
    return zip;
}
