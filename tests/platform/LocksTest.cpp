// CCriticalSection and CSingleLock: mutual exclusion and release on every way out.
#include "platform/CInvalidArgException.h"
#include "platform/CSingleLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// A process-wide section must be ready before any static initialisation uses it.
constinit CCriticalSection g_section;

// Whether another thread can take the section within a second.
bool FreeForOthers(CCriticalSection& section) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread([&section, done] {
        section.Lock();
        section.Unlock();
        *done = true;
    }).detach();
    for (int i = 0; i < 100 && !*done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return *done;
}

TEST(Locks, SingleLockExcludesOtherThreads) {
    CCriticalSection& section = g_section;
    int counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 5000; ++i) {
                CSingleLock lock(&section, true);
                ++counter;
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(counter, 20000);
}

TEST(Locks, SingleLockReleasesOnEveryWayOut) {
    static CCriticalSection section;
    try {
        CSingleLock lock(&section, true);
        EXPECT_TRUE(lock.IsLocked());
        throw std::runtime_error("leave");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(FreeForOthers(section));
    {
        CSingleLock lock(&section);
        EXPECT_FALSE(lock.IsLocked());
        EXPECT_TRUE(lock.Lock());
        EXPECT_TRUE(lock.Lock()); // held already: no second acquisition
        EXPECT_TRUE(lock.IsLocked());
        EXPECT_TRUE(lock.Unlock());
        EXPECT_TRUE(lock.Unlock());
        EXPECT_FALSE(lock.IsLocked());
        EXPECT_TRUE(FreeForOthers(section));
        lock.Lock();
    }
    EXPECT_TRUE(FreeForOthers(section));
}

TEST(Locks, NullSectionIsRefused) { EXPECT_THROW(CSingleLock(nullptr, true), CInvalidArgException); }

} // namespace
