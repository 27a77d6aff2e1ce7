// FuzzCorpus: reads a fuzz target's corpus folder (tests/fuzz/corpus/NAME) and
// replays it in a test, each input named in the failures it causes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/RepoFiles.h"

struct FuzzInput {
    std::string name;
    std::string bytes;
};

// Every file of the folder, by name so that failures come in a fixed order.
inline std::vector<FuzzInput> ReadFuzzCorpus(std::string_view folder) {
    const std::filesystem::path dir = RepoPath("tests/fuzz/corpus") / folder;
    std::vector<FuzzInput> inputs;
    if (!std::filesystem::is_directory(dir)) {
        ADD_FAILURE() << "no corpus folder " << dir;
        return inputs;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        inputs.push_back({entry.path().filename().string(), ReadFileBytes(entry.path())});
    }
    std::sort(inputs.begin(), inputs.end(), [](const FuzzInput& a, const FuzzInput& b) { return a.name < b.name; });
    return inputs;
}

// Runs check(bytes) on each input of the folder; returns how many there were.
template <typename Check>
int ReplayFuzzCorpus(std::string_view folder, Check&& check) {
    int count = 0;
    for (const FuzzInput& input : ReadFuzzCorpus(folder)) {
        SCOPED_TRACE(input.name);
        check(input.bytes);
        ++count;
    }
    return count;
}

// The same through a fuzz target's entry point, whose own checks then judge.
inline int ReplayFuzzTarget(std::string_view folder, int (*target)(const uint8_t*, size_t)) {
    return ReplayFuzzCorpus(folder, [target](const std::string& bytes) {
        target(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    });
}
