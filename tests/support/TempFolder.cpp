// TempFolder: a folder for one test, removed afterwards.
#include "tests/support/TempFolder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

#include "tests/support/RepoFiles.h"

// Makes a folder with a random name under the system's temporary folder, keeps its canonical path
// as UTF-8 in m_path, and deletes the whole tree on destruction. Write and ReadFile turn their
// UTF-8 text into paths through Utf8Path, so names outside the Windows code page work too.
TempFolder::TempFolder() {
    // A name nobody holds: creating the folder succeeds only for a new one.
    static thread_local std::mt19937_64 names{std::random_device{}()};
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, "ket-%012llx", static_cast<unsigned long long>(names() & 0xFFFFFFFFFFFFull));
        const std::filesystem::path folder = temp / name;
        std::error_code ec;
        if (std::filesystem::create_directory(folder, ec)) {
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
            // Canonical, so paths compare equal to what the resolver gives.
            m_path = PathUtf8(std::filesystem::canonical(folder));
            return;
        }
        // A taken name gives false with either no error or file_exists, and the loop draws another
        // name; a different error would only repeat on each attempt.
        if (ec && ec != std::errc::file_exists) break;
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(Utf8Path(m_path), ec);
}

void TempFolder::Write(const std::string& relative, const std::string& bytes) const {
    const std::filesystem::path path = Utf8Path(*this / relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + PathUtf8(path));
}

std::string TempFolder::ReadFile(const std::string& path) {
    return ReadFileBytes(Utf8Path(path));
}
