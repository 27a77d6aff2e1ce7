// record_arguments: a program the tests start. It writes its working folder
// and its arguments after the first into the file its first argument names,
// each followed by a NUL, through a temporary file renamed at the end, so the
// file appears whole. When RECORD.hold exists at its start it first waits (at
// most 30 s) for RECORD.go, so a test can see that its starter did not wait.
// Texts are UTF-8 in the record on every system.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/ProgramArguments.h"

namespace {

namespace fs = std::filesystem;

std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

fs::path FromUtf8(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }

// arguments[0] is the record's path.
int Record(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return 2;
    const std::string record = arguments[0];
    std::error_code ec;
    if (fs::exists(FromUtf8(record + ".hold"), ec)) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!fs::exists(FromUtf8(record + ".go"), ec) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const fs::path temporary = FromUtf8(record + ".tmp");
    {
        std::ofstream out(temporary, std::ios::binary);
        out << Utf8(fs::current_path(ec)) << '\0';
        for (size_t i = 1; i < arguments.size(); ++i) out << arguments[i] << '\0';
        if (!out) return 3;
    }
    fs::rename(temporary, FromUtf8(record), ec);
    return ec ? 4 : 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (const CString& argument : ProgramArguments(argc, argv)) arguments.push_back(argument.ToUtf8());
    return Record(arguments);
}
