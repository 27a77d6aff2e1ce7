// SharedItems: a block is shared by reference count; every change first makes
// the block this array's own, copying each element's value when others hold it.
#include "language/SharedItems.h"

#include <atomic>
#include <memory>

#include "language/CToken.h"
#include "language/RunMeter.h"

namespace {

// Reads go through Get, which falls back to one static empty map when no block is held; changes go
// through Edit, which makes or copies the block and drops its plain mark. Edit hands out the bare
// map, so whoever adds or removes elements through it must call Sync to correct the charge. The
// last array to let go of a block deletes its elements.
const SharedItems::Map& EmptyMap() {
    static const SharedItems::Map empty;
    return empty;
}

} // namespace

struct SharedItems::Block {
    std::atomic<int> refs{1};
    Map items;
    bool plain = false;
    MemoryCharge charge;

    ~Block() {
        // Detached first: an element's destructor must never see a half-emptied map.
        Map doomed;
        doomed.swap(items);
        for (auto& [key, item] : doomed) delete item;
        RunMeter::Release(&charge);
    }
    void Sync() { RunMeter::Charge(&charge, static_cast<int64_t>(items.size()) * kElementBytes); }
};

SharedItems::~SharedItems() { Release(); }

const SharedItems::Map& SharedItems::Get() const { return m_block ? m_block->items : EmptyMap(); }

SharedItems::Map& SharedItems::Edit() {
    if (!m_block) {
        m_block = new Block();
    } else if (m_block->refs > 1) {
        const Map& shared = m_block->items;
        // Both limits are tested before anything is copied.
        RunMeter::Walk(shared.size() * RunMeter::kElementUnits);
        RunMeter::Require(static_cast<int64_t>(shared.size()) * kElementBytes);
        std::unique_ptr<Block> copy(new Block());
        for (const auto& [key, item] : shared) {
            CToken* element = new CToken();
            // The map owns the element before its value is copied, so a throw from CopyValue frees
            // it with the block.
            copy->items.emplace_hint(copy->items.end(), key, element);
            element->CopyValue(*item);
        }
        // Charged before the old block is released: if this throws, the array still holds its
        // shared elements.
        copy->Sync();
        Release();
        m_block = copy.release();
    }
    m_block->plain = false;
    return m_block->items;
}

CToken*& SharedItems::operator[](int key) {
    CToken*& slot = Edit()[key];
    Sync();
    return slot;
}

size_t SharedItems::erase(int key) {
    const size_t erased = Edit().erase(key);
    Sync();
    return erased;
}

void SharedItems::clear() { Release(); }

bool SharedItems::IsPlain() const { return !m_block || m_block->plain; }

void SharedItems::MarkPlain() {
    if (m_block) m_block->plain = true;
}

void SharedItems::ShareFrom(const SharedItems& other) {
    if (other.m_block == m_block) return;
    Block* block = other.m_block;
    // Counted before Release, which may delete the old block and whatever its elements hold.
    if (block) ++block->refs;
    Release();
    m_block = block;
}

void SharedItems::Sync() {
    if (m_block) m_block->Sync();
}

void SharedItems::Release() {
    Block* block = std::exchange(m_block, nullptr);
    if (block && --block->refs == 0) delete block;
}
