// RunMeter: one meter per run, innermost first in a chain per thread, so that a
// run nested in another (a script that evaluates a script) keeps its own counts.
#include "language/RunMeter.h"

#include <algorithm>
#include <atomic>
#include <limits>

#include "language/LanguageTypes.h"

// Keeps the active runs of a thread as a stack linked through m_outer, and throws RunLimitReached
// when the innermost one passes a limit. Constructing a meter pushes it and installs the text
// growth check; destroying it puts back the outer run and the outer check, so meters must end in
// reverse order on the thread that made them. Steps count against the innermost run, while a
// charge of bytes carries its run's number, so they can go back to an outer run too.
constinit thread_local RunMeter* run_meter_detail::t_current = nullptr;

namespace {

using run_meter_detail::t_current;
std::atomic<uint64_t> g_lastRun{0};

int64_t Bound(int64_t limit) { return limit > 0 ? limit : std::numeric_limits<int64_t>::max(); }

// Texts that grow inside a run take their new storage from what is left of its budget.
void CheckTextGrowth(size_t bytes) { RunMeter::Require(static_cast<int64_t>(std::min<size_t>(bytes, INT64_MAX))); }

} // namespace

RunMeter::RunMeter(int64_t stepLimit, int64_t memoryLimit)
    : m_outer(t_current), m_outerCheck(CString::SetGrowthCheck(&CheckTextGrowth)), m_run(++g_lastRun),
      m_stepLimit(Bound(stepLimit)), m_memoryLimit(Bound(memoryLimit)) {
    t_current = this;
}

RunMeter::~RunMeter() {
    t_current = m_outer;
    CString::SetGrowthCheck(m_outerCheck);
}

RunMeter* RunMeter::Find(uint64_t run) {
    for (RunMeter* m = t_current; m; m = m->m_outer)
        if (m->m_run == run) return m;
    return nullptr;
}

void RunMeter::Walk(uint64_t units) {
    RunMeter* m = t_current;
    if (!m || units < kUnitsPerStep) return;
    const uint64_t steps = units / kUnitsPerStep;
    // Step() can leave m_steps above the limit; the min keeps the unsigned room from wrapping to a
    // huge number.
    const uint64_t room = static_cast<uint64_t>(m->m_stepLimit - std::min(m->m_steps, m->m_stepLimit));
    if (steps > room) {
        m->m_steps = m->m_stepLimit;
        throw RunLimitReached{SE_StepLimitReached};
    }
    m->m_steps += static_cast<int64_t>(steps);
}

void RunMeter::Charge(MemoryCharge* charge, int64_t bytes) {
    RunMeter* m = t_current;
    if (m && charge->run == m->m_run) {
        m->m_bytes += bytes - charge->bytes;
        const bool grew = bytes > charge->bytes;
        // Recorded before the throw, so a later Release gives back what was added here.
        charge->bytes = bytes;
        if (grew && m->m_bytes > m->m_memoryLimit) throw RunLimitReached{SE_MemoryBudgetExceeded};
        return;
    }
    Release(charge);
    if (!m) return;
    *charge = MemoryCharge{bytes, m->m_run};
    m->m_bytes += bytes;
    if (bytes > 0 && m->m_bytes > m->m_memoryLimit) throw RunLimitReached{SE_MemoryBudgetExceeded};
}

void RunMeter::Release(MemoryCharge* charge) {
    // A number instead of a pointer lets storage outlive its run: Find then gives null and nothing
    // is subtracted.
    if (charge->run != 0)
        if (RunMeter* m = Find(charge->run)) m->m_bytes -= charge->bytes;
    *charge = MemoryCharge{};
}

bool RunMeter::Fits(int64_t bytes) {
    const RunMeter* m = t_current;
    return !m || bytes <= m->m_memoryLimit - m->m_bytes;
}

void RunMeter::Require(int64_t bytes) {
    if (!Fits(bytes)) throw RunLimitReached{SE_MemoryBudgetExceeded};
}
