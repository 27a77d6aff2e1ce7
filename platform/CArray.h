// CArray: a growable array with the framework's method names, a thin layer over
// std::vector. Every index is checked: one outside raises CInvalidArgException.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/CInvalidArgException.h"

template <class T>
class CArray {
public:
    using value_type = T;

    CArray() = default;

    int GetSize() const { return static_cast<int>(m_v.size()); }
    int GetCount() const { return static_cast<int>(m_v.size()); }
    bool IsEmpty() const { return m_v.empty(); }
    int GetUpperBound() const { return GetSize() - 1; }

    // New elements are value-initialised (0, null, empty). The growth hint is
    // the framework's; std::vector decides growth here.
    void SetSize(int newSize, int growBy = -1);
    void RemoveAll() { m_v.clear(); }
    void FreeExtra() { m_v.shrink_to_fit(); }

    const T& GetAt(int index) const { return m_v[Checked(index)]; }
    void SetAt(int index, const T& value) { m_v[Checked(index)] = value; }
    T& ElementAt(int index) { return m_v[Checked(index)]; }
    const T& ElementAt(int index) const { return m_v[Checked(index)]; }
    T& operator[](int index) { return m_v[Checked(index)]; }
    const T& operator[](int index) const { return m_v[Checked(index)]; }
    // Grows the array to reach index (a negative index raises).
    void SetAtGrow(int index, const T& value);

    // Return the index of the (first) new element.
    int Add(const T& value) {
        m_v.push_back(value);
        return GetSize() - 1;
    }
    int Add(T&& value) {
        m_v.push_back(std::move(value));
        return GetSize() - 1;
    }
    int Append(const CArray& other);
    void Copy(const CArray& other) {
        if (this != &other) m_v = other.m_v;
    }

    // index may be GetSize() (appends); count < 0 raises, 0 inserts nothing.
    void InsertAt(int index, const T& value, int count = 1);
    void InsertAt(int index, const CArray& other);
    // Removes count elements from index; the range must lie inside the array.
    void RemoveAt(int index, int count = 1);

    T* GetData() { return m_v.data(); }
    const T* GetData() const { return m_v.data(); }
    auto begin() { return m_v.begin(); }
    auto end() { return m_v.end(); }
    auto begin() const { return m_v.begin(); }
    auto end() const { return m_v.end(); }

    friend bool operator==(const CArray& a, const CArray& b) { return a.m_v == b.m_v; }

private:
    size_t Checked(int index) const {
        if (index < 0 || static_cast<size_t>(index) >= m_v.size()) ThrowInvalidArgException();
        return static_cast<size_t>(index);
    }

    std::vector<T> m_v;
};

template <class T>
void CArray<T>::SetSize(int newSize, int /*growBy*/) {
    if (newSize < 0) ThrowInvalidArgException();
    m_v.resize(static_cast<size_t>(newSize));
}

template <class T>
void CArray<T>::SetAtGrow(int index, const T& value) {
    if (index < 0) ThrowInvalidArgException();
    auto at = static_cast<size_t>(index);
    if (at >= m_v.size()) {
        T copy(value); // value may live in the storage that resize moves
        m_v.resize(at + 1);
        m_v[at] = std::move(copy);
    } else {
        m_v[at] = value;
    }
}

template <class T>
int CArray<T>::Append(const CArray& other) {
    int old = GetSize();
    if (this == &other) {
        m_v.reserve(m_v.size() * 2); // no reallocation below, so the elements stay put
        for (int i = 0; i < old; ++i) m_v.push_back(m_v[static_cast<size_t>(i)]);
    } else {
        m_v.insert(m_v.end(), other.m_v.begin(), other.m_v.end());
    }
    return old;
}

template <class T>
void CArray<T>::InsertAt(int index, const T& value, int count) {
    if (index < 0 || static_cast<size_t>(index) > m_v.size() || count < 0) ThrowInvalidArgException();
    m_v.insert(m_v.begin() + index, static_cast<size_t>(count), value);
}

template <class T>
void CArray<T>::InsertAt(int index, const CArray& other) {
    if (index < 0 || static_cast<size_t>(index) > m_v.size()) ThrowInvalidArgException();
    if (this == &other) {
        std::vector<T> copy(m_v);
        m_v.insert(m_v.begin() + index, copy.begin(), copy.end());
    } else {
        m_v.insert(m_v.begin() + index, other.m_v.begin(), other.m_v.end());
    }
}

template <class T>
void CArray<T>::RemoveAt(int index, int count) {
    if (index < 0 || count < 0 || static_cast<size_t>(index) + static_cast<size_t>(count) > m_v.size())
        ThrowInvalidArgException();
    m_v.erase(m_v.begin() + index, m_v.begin() + index + count);
}

extern template class CArray<double>;
