// SharedNumbers: the numbers of a compact array. A copy shares the storage of
// its source until one of them changes (copy on write), so reading an array
// variable does not copy its numbers. The storage is charged to the run that
// made it (RunMeter).
#pragma once

#include <cstddef>
#include <vector>

class SharedNumbers {
public:
    using Vector = std::vector<double>;

    SharedNumbers() = default;
    SharedNumbers(const SharedNumbers& other); // shares
    SharedNumbers& operator=(const SharedNumbers& other); // shares
    SharedNumbers& operator=(Vector&& numbers);
    SharedNumbers& operator=(const Vector& numbers);
    ~SharedNumbers();

    // Reading never copies.
    const Vector& Get() const;
    operator const Vector&() const { return Get(); }
    size_t size() const { return Get().size(); }
    bool empty() const { return Get().empty(); }
    double operator[](size_t i) const { return Get()[i]; }
    Vector::const_iterator begin() const { return Get().begin(); }
    Vector::const_iterator end() const { return Get().end(); }
    const double* data() const { return Get().data(); }
    double front() const { return Get().front(); }
    double back() const { return Get().back(); }
    friend bool operator==(const SharedNumbers& a, const Vector& b) { return a.Get() == b; }

    void clear();
    // Assigning ints would change nothing: this array alone holds exactly them, with no
    // spare room nor lookup, its charge settled with the current run.
    bool HoldsExactly(const std::vector<int>& ints) const;
    // Some storage is held (it may be empty); without it clear changes nothing.
    bool HasStorage() const { return m_block != nullptr; }
    template <class It>
    void assign(It first, It last) {
        Vector numbers(first, last);
        *this = std::move(numbers);
    }
    // Exchanges the numbers with a plain vector.
    void swap(Vector& numbers);
    // The vector to change in place, this array's own from then on; call Sync once
    // it has grown.
    Vector& Edit();
    // The charge of the storage measured again after a change through Edit.
    void Sync();
    // Appends each number of add that is not yet among these numbers nor earlier
    // in add (== compares, so NaN is always new): the union of the + operator.
    // Amortised: a lookup of the numbers stays with the storage while only this
    // appends to it.
    void AppendNew(const double* add, size_t count);

private:
    struct Block;
    static Block* NewBlock();
    void Release();
    Block* Own(); // a block of this array alone, made when there is none

    Block* m_block = nullptr;
};
