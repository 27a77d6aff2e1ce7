// Deep copy of an owned array of package objects, the one way the package clones its parts.
#pragma once

#include <vector>

#include "survey/CObjet.h"

// Empties `to`, then appends a copy of each element of `from` in order; on a
// failure the copies made so far are deleted.
template <class T>
void CloneObjects(std::vector<T*>& to, const std::vector<T*>& from) {
    CObjet::DeleteAll(to);
    to.reserve(from.size());
    try {
        for (const T* ob : from) to.push_back(new T(*ob));
    } catch (...) {
        CObjet::DeleteAll(to);
        throw;
    }
}
