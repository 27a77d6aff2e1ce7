// CListe: a list of 32-bit IDs or codes used as a set by the routing test and
// the script layer.
#pragma once

#include "platform/CDWordArray.h"

class CListe : public CDWordArray {
public:
    // Same length, and every element of each occurs in the other (order
    // ignored; duplicates count only through the length).
    static bool IsEqual(const CDWordArray& a, const CDWordArray& b);
    static bool Contains(const CDWordArray& list, DWORD value);
    // The first occurrence; on failure index is the list's length.
    static bool Find(const CDWordArray& list, DWORD value, int* index);
    // For each candidate in order, its first position in searched; the first
    // candidate found decides.
    static bool ContainsAny(const CDWordArray& searched, const CDWordArray& candidates, int* index);
};
