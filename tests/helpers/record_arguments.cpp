// record_arguments: a program the tests start. It writes its working folder
// and its arguments after the first into the file its first argument names,
// each followed by a NUL, through a temporary file renamed at the end, so the
// file appears whole. When RECORD.hold exists at its start it first waits (at
// most 30 s) for RECORD.go, so a test can see that its starter did not wait.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::string record = argv[1];
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(record + ".hold", ec)) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!fs::exists(record + ".go", ec) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const std::string temporary = record + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary);
        const std::string folder = fs::current_path(ec).string();
        out << folder << '\0';
        for (int i = 2; i < argc; ++i) out << argv[i] << '\0';
        if (!out) return 3;
    }
    return std::rename(temporary.c_str(), record.c_str()) == 0 ? 0 : 4;
}
