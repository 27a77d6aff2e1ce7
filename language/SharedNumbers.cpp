// SharedNumbers: a block is shared by reference count; every change first makes
// the block this array's own, copying it when other arrays hold it.
#include "language/SharedNumbers.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <unordered_set>
#include <utility>

#include "language/RunMeter.h"

namespace {

// The lookup of AppendNew pays for itself beyond this many numbers.
constexpr size_t kScanLimit = 32;
// About what a hashed number costs: its node and its share of the buckets.
constexpr int64_t kLookupBytesPerNumber = 40;

// One vector for the whole process, so Get can return a reference even when an array has no block.
const SharedNumbers::Vector& EmptyVector() {
    static const SharedNumbers::Vector empty;
    return empty;
}

} // namespace

struct SharedNumbers::Block {
    std::atomic<int> refs{1};
    Vector numbers;
    // Stays in step with numbers because the other ways of changing them, Edit and assignment,
    // reset it. It holds no NaN, so it may be smaller than numbers.
    std::unique_ptr<std::unordered_set<double>> lookup; // of numbers, while only AppendNew changed them
    MemoryCharge charge;

    ~Block() { RunMeter::Release(&charge); }
    // Passes the whole present size, not a difference, and counts capacity rather than size. With
    // room for 64 numbers and 40 of them in the lookup that is 512 + 1600 = 2112 bytes.
    void Sync() {
        const int64_t lookupBytes = lookup ? static_cast<int64_t>(lookup->size()) * kLookupBytesPerNumber : 0;
        RunMeter::Charge(&charge, static_cast<int64_t>(numbers.capacity() * sizeof(double)) + lookupBytes);
    }
};

SharedNumbers::SharedNumbers(const SharedNumbers& other) : m_block(other.m_block) {
    if (m_block) ++m_block->refs;
}

SharedNumbers& SharedNumbers::operator=(const SharedNumbers& other) {
    if (other.m_block == m_block) return *this;
    Block* block = other.m_block;
    // The new block is counted before the old one is let go. Equal pointers, self-assignment among
    // them, have already returned above.
    if (block) ++block->refs;
    Release();
    m_block = block;
    return *this;
}

SharedNumbers& SharedNumbers::operator=(Vector&& numbers) {
    // A sole holder keeps its block and takes over the vector's storage. The lookup describes the
    // old numbers, so it must go with them.
    if (m_block && m_block->refs == 1) {
        m_block->numbers = std::move(numbers);
        m_block->lookup.reset();
    } else {
        Release();
        m_block = NewBlock();
        m_block->numbers = std::move(numbers);
    }
    m_block->Sync();
    return *this;
}

SharedNumbers& SharedNumbers::operator=(const Vector& numbers) {
    // Get may have handed out this very vector, and then there is nothing to do.
    if (m_block && &numbers == &m_block->numbers) return *this;
    RunMeter::Require(static_cast<int64_t>(numbers.size() * sizeof(double)));
    Vector copy(numbers);
    return *this = std::move(copy);
}

SharedNumbers::~SharedNumbers() { Release(); }

const SharedNumbers::Vector& SharedNumbers::Get() const { return m_block ? m_block->numbers : EmptyVector(); }

void SharedNumbers::clear() { Release(); }

// The capacity must match too, so a vector with spare room answers false even when its numbers are
// equal.
bool SharedNumbers::HoldsExactly(const std::vector<int>& ints) const {
    const Block* block = m_block;
    if (!block || block->refs != 1 || block->lookup || block->numbers.size() != ints.size() ||
        block->numbers.capacity() != ints.size() ||
        !RunMeter::IsSettled(block->charge, static_cast<int64_t>(ints.size() * sizeof(double))))
        return false;
    return std::equal(ints.begin(), ints.end(), block->numbers.begin(),
                      [](int a, double b) { return static_cast<double>(a) == b; });
}

void SharedNumbers::swap(Vector& numbers) {
    Vector& own = Edit();
    own.swap(numbers);
    // The vector that came in has its own capacity, so the charge Edit measured no longer fits.
    Sync();
}

// Use the reference before this array is copied again: a later copy shares the block, and writes
// through the old reference would show in both.
SharedNumbers::Vector& SharedNumbers::Edit() {
    Block* block = Own();
    block->lookup.reset();
    block->Sync();
    return block->numbers;
}

void SharedNumbers::Sync() {
    if (m_block) m_block->Sync();
}

void SharedNumbers::AppendNew(const double* add, size_t count) {
    // Leaves before Own, so appending nothing neither makes a block nor ends the sharing.
    if (count == 0) return;
    RunMeter::Walk(count * RunMeter::kNumberUnits);
    // If add points into a block shared with another array, Own moves this array to a copy while
    // the other holder keeps the old numbers alive.
    Block* block = Own();
    Vector& numbers = block->numbers;
    // add may be these very numbers: appending would move them.
    Vector aliased;
    if (add >= numbers.data() && add < numbers.data() + numbers.size()) {
        aliased.assign(add, add + count);
        add = aliased.data();
    }
    const size_t needed = numbers.size() + count;
    // Sized as if every number were new: with 100 numbers, a capacity of 100 and one to add, it
    // asks for 200 numbers, 1600 bytes.
    if (needed > numbers.capacity())
        RunMeter::Require(static_cast<int64_t>(std::max(needed, 2 * numbers.capacity()) * sizeof(double)));
    // 30 numbers and 2 more are still scanned; 30 and 3 more make 33 and build the lookup. Later
    // appends find it in place and skip this walk.
    if (!block->lookup && needed > kScanLimit) {
        RunMeter::Walk(numbers.size() * RunMeter::kNumberUnits);
        block->lookup = std::make_unique<std::unordered_set<double>>();
        block->lookup->reserve(needed);
        for (double x : numbers)
            if (x == x) block->lookup->insert(x);
    }
    for (size_t i = 0; i < count; ++i) {
        const double x = add[i];
        // NaN equals nothing, itself included, so it is appended without a search and kept out of
        // the lookup, where it could never be found.
        if (x != x) {
            numbers.push_back(x);
        } else if (block->lookup) {
            // The insert tests and records in one step, so a number repeated within add is
            // appended once.
            if (block->lookup->insert(x).second) numbers.push_back(x);
        } else if (std::find(numbers.begin(), numbers.end(), x) == numbers.end()) {
            numbers.push_back(x);
        }
    }
    block->Sync();
}

SharedNumbers::Block* SharedNumbers::NewBlock() { return new Block(); }

void SharedNumbers::Release() {
    // The pointer is cleared first, so this array never keeps one to a deleted block.
    Block* block = std::exchange(m_block, nullptr);
    if (block && --block->refs == 0) delete block;
}

SharedNumbers::Block* SharedNumbers::Own() {
    if (!m_block) {
        m_block = NewBlock();
        return m_block;
    }
    if (m_block->refs == 1) return m_block;
    // Shared: this array takes a copy of its own.
    const Vector& shared = m_block->numbers;
    RunMeter::Walk(shared.size() * RunMeter::kNumberUnits);
    RunMeter::Require(static_cast<int64_t>(shared.size() * sizeof(double)));
    // The copy has an owner until it is charged: if a step throws, it is freed and this array
    // still holds the shared block. The lookup is not copied; AppendNew builds a new one when
    // needed.
    std::unique_ptr<Block> copy(NewBlock());
    copy->numbers = shared;
    copy->Sync();
    Release();
    m_block = copy.release();
    return m_block;
}
