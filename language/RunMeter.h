// RunMeter: the work and the value memory of the run going on on this thread,
// measured against the limits the host set on the language object. Value storage
// charges its bytes here and built-ins count the elements they walk; outside a
// run nothing is counted and nothing is refused.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/CString.h"

// What one holder of value storage has charged, and to which run.
struct MemoryCharge {
    int64_t bytes = 0;
    uint64_t run = 0; // 0: charged to no run
};

// Thrown inside a run that passes one of its limits; code is the run error.
struct RunLimitReached {
    int code;
};

class RunMeter;

namespace run_meter_detail {
// The innermost run of this thread (null outside a run).
extern constinit thread_local RunMeter* t_current;
} // namespace run_meter_detail

class RunMeter {
public:
    // A walk counts one step for each 64 units: a text unit is one, a number of
    // a compact array 8, an element token of a general array 256 (each about
    // as costly to walk, copy or make as a sixty-fourth of a token).
    static constexpr uint64_t kUnitsPerStep = 64;
    static constexpr uint64_t kNumberUnits = 8;
    static constexpr uint64_t kElementUnits = 256;

    // Becomes the current run of this thread until destroyed; a limit of 0 is no bound.
    RunMeter(int64_t stepLimit, int64_t memoryLimit);
    ~RunMeter();
    RunMeter(const RunMeter&) = delete;
    RunMeter& operator=(const RunMeter&) = delete;

    // One token executed; false once the run is past its step limit.
    bool Step() { return ++m_steps <= m_stepLimit; }
    int64_t Steps() const { return m_steps; }
    int64_t Bytes() const { return m_bytes; }

    // A built-in walks units: one step per kUnitsPerStep (rounded down). Throws
    // when that takes the current run past its step limit.
    static void Walk(uint64_t units);
    // The holder's storage is now bytes big: its charge moves to the current run
    // (leaving the run it was charged to). Throws when the run passes its budget.
    static void Charge(MemoryCharge* charge, int64_t bytes);
    // Charge(charge, bytes) would change nothing.
    static bool IsSettled(const MemoryCharge& charge, int64_t bytes) {
        const RunMeter* m = run_meter_detail::t_current;
        return m ? charge.run == m->m_run && charge.bytes == bytes : charge.run == 0 && charge.bytes == 0;
    }
    // The holder's storage is freed: the run it was charged to gets the bytes back.
    static void Release(MemoryCharge* charge);
    // False when bytes more would take the current run past its budget.
    static bool Fits(int64_t bytes);
    // Throws when bytes more would take the current run past its budget.
    static void Require(int64_t bytes);

private:
    static RunMeter* Find(uint64_t run);

    RunMeter* m_outer;
    CString::GrowthCheck m_outerCheck;
    uint64_t m_run;
    int64_t m_steps = 0;
    int64_t m_stepLimit;
    int64_t m_bytes = 0;
    int64_t m_memoryLimit;
};
