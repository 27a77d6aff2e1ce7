// CListe: set operations over id lists.
#include "survey/CListe.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Beyond this size a hashed membership test beats the plain scan.
constexpr int kHashFrom = 32;

// Repeats in from don't matter here, and an empty from gives true.
bool AllIn(const CDWordArray& from, const CDWordArray& in) {
    if (in.GetSize() < kHashFrom) {
        return std::all_of(from.begin(), from.end(), [&in](DWORD v) { return CListe::Contains(in, v); });
    }
    const std::unordered_set<DWORD> members(in.begin(), in.end());
    return std::all_of(from.begin(), from.end(), [&members](DWORD v) { return members.count(v) != 0; });
}

} // namespace

bool CListe::IsEqual(const CDWordArray& a, const CDWordArray& b) {
    // Both directions are needed: {1,1,2} lies within {1,2,3} at equal length, but 3 is missing
    // the other way. {1,1,2} and {1,2,2} compare equal.
    return a.GetSize() == b.GetSize() && AllIn(a, b) && AllIn(b, a);
}

bool CListe::Contains(const CDWordArray& list, DWORD value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool CListe::Find(const CDWordArray& list, DWORD value, int* index) {
    // A miss yields end(), so the index becomes the list's length.
    auto it = std::find(list.begin(), list.end(), value);
    *index = static_cast<int>(it - list.begin());
    return it != list.end();
}

bool CListe::ContainsAny(const CDWordArray& searched, const CDWordArray& candidates, int* index) {
    // Candidate order outranks position: searched {5,7} with candidates {7,5} gives index 1.
    for (DWORD candidate : candidates)
        if (Find(searched, candidate, index)) return true;
    // Without candidates, index was never written; otherwise it holds searched's length.
    return false;
}
