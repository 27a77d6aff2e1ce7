// The package tests' shared helpers.
#include "tests/kel/KelTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

// Locates the example packages relative to the test data folder and packs a folder into a zip
// writer for the loader tests.
std::string ExamplePath(const std::string& relative) {
    return (fs::path(KET_TEST_DATA).parent_path().parent_path() / "examples" / relative).string();
}

ZipTestWriter ZipOfFolder(const std::string& folder) {
    std::vector<fs::path> files;
    for (const auto& item : fs::recursive_directory_iterator(folder))
        if (item.is_regular_file()) files.push_back(item.path());
    // Directory iteration has no defined order; sorting gives the archive the same entry order on
    // each run.
    std::sort(files.begin(), files.end());
    ZipTestWriter zip;
    for (const fs::path& file : files) {
        // Entry names are relative to the folder and use '/' on every platform.
        const std::string name = fs::relative(file, folder).generic_string();
        std::ifstream in(file, std::ios::binary);
        zip.Add(name, std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    }
    return zip;
}
