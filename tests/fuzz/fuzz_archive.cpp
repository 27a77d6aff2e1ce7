// libFuzzer target: arbitrary bytes loaded as a versioned archive of the test
// class tree and the model's records, as single objects and as owning arrays;
// what loads must store, reload and store again to the same bytes, and nothing
// may leak.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tests/support/ArchiveTestTree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (ReplayArchive(std::string_view(reinterpret_cast<const char*>(data), size)) == ArchiveReplay::differs)
        std::abort();
    return 0;
}
