// The GUID seam over CGuid::NewGuid.
#include "survey/GuidSource.h"

#include <mutex>

#include "platform/CCriticalSection.h"

namespace {

// One lock guards the optional fixed GUID that CreateGuid reads and SetFixedGuid replaces, and it
// is released before a random GUID is made.
CCriticalSection g_lock;
std::optional<CGuid> g_fixed;

} // namespace

CGuid CreateGuid() {
    {
        std::lock_guard guard(g_lock);
        if (g_fixed) return *g_fixed;
    }
    return CGuid::NewGuid();
}

void SetFixedGuid(std::optional<CGuid> guid) {
    std::lock_guard guard(g_lock);
    g_fixed = std::move(guid);
}
