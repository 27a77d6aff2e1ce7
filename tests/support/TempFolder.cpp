// TempFolder: a folder for one test, removed afterwards.
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "tests/support/RepoFiles.h"

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ket-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed");
    // Canonical, so paths compare equal to what the resolver gives.
    m_path = std::filesystem::canonical(buffer.data()).string();
}

TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

void TempFolder::Write(const std::string& relative, const std::string& bytes) const {
    const std::filesystem::path path = *this / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string TempFolder::ReadFile(const std::string& path) {
    return ReadFileBytes(path);
}
