// SharedItems: the element tokens of a general array, keyed by position. The
// elements belong to the storage and go with the last array that holds it. A
// copy of a plain array (one whose elements read exactly as their copies would)
// shares the storage until one of them changes (copy on write); any other copy
// is made element by element by CToken. The storage is charged to the run that
// made it (RunMeter).
#pragma once

#include <cstddef>
#include <map>
#include <utility>

class CToken;

class SharedItems {
public:
    using Map = std::map<int, CToken*>;

    SharedItems() = default;
    SharedItems(const SharedItems&) = delete;
    SharedItems& operator=(const SharedItems&) = delete;
    ~SharedItems();

    // Reading never copies.
    const Map& Get() const;
    bool empty() const { return Get().empty(); }
    size_t size() const { return Get().size(); }
    Map::const_iterator begin() const { return Get().begin(); }
    Map::const_iterator end() const { return Get().end(); }
    Map::const_reverse_iterator rbegin() const { return Get().rbegin(); }
    Map::const_reverse_iterator rend() const { return Get().rend(); }
    Map::const_iterator find(int key) const { return Get().find(key); }
    Map::const_iterator lower_bound(int key) const { return Get().lower_bound(key); }
    CToken* at(int key) const { return Get().at(key); } // throws std::out_of_range

    // Changing: the elements become this array's own first (copied when the
    // storage is shared), and the array is no longer plain.
    Map& Edit();
    Map::iterator begin() { return Edit().begin(); }
    Map::iterator end() { return Edit().end(); }
    Map::reverse_iterator rbegin() { return Edit().rbegin(); }
    Map::reverse_iterator rend() { return Edit().rend(); }
    Map::iterator find(int key) { return Edit().find(key); }
    Map::iterator lower_bound(int key) { return Edit().lower_bound(key); }
    CToken*& operator[](int key);
    size_t erase(int key);
    template <class... Args>
    Map::iterator emplace_hint(Map::const_iterator hint, Args&&... args) {
        const Map::iterator at = Edit().emplace_hint(hint, std::forward<Args>(args)...);
        Sync();
        return at;
    }
    // Deletes the elements unless another array still holds them.
    void clear();

    // Plain: made by the value layer with elements that read as their copies.
    bool IsPlain() const;
    // Some storage is held (it may be empty); none means every change above is a no-op.
    bool HasStorage() const { return m_block != nullptr; }
    void MarkPlain();
    // The elements of a plain array, shared.
    void ShareFrom(const SharedItems& other);
    // The charge measured again after elements were added or taken out through Edit.
    void Sync();
    void Swap(SharedItems& other) noexcept { std::swap(m_block, other.m_block); }

private:
    struct Block;
    void Release();

    Block* m_block = nullptr;
};
