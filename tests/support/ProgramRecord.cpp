// ProgramRecord: polling for and reading the recording program's file.
#include "tests/support/ProgramRecord.h"

#include "tests/support/RepoFiles.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

bool WaitForProgramRecord(const std::string& path, ProgramRecord* record, double seconds) {
    // The steady clock keeps the limit right even if the system time is changed meanwhile.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::error_code ec;
    while (!std::filesystem::exists(Utf8Path(path), ec)) {
        // The limit is tested after the look for the file, so even zero seconds gives one look.
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::ifstream in(Utf8Path(path), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> fields;
    size_t start = 0;
    // Each field ends with a NUL, which keeps empty arguments: dir, NUL, a, NUL, NUL gives "dir",
    // "a" and "". Bytes after the last NUL are dropped.
    for (size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
        fields.push_back(bytes.substr(start, end - start));
    // A file without a complete field also gives false and leaves the record untouched.
    if (fields.empty()) return false;
    record->folder = fields[0];
    record->arguments.assign(fields.begin() + 1, fields.end());
    return true;
}
