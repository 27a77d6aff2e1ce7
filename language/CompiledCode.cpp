// CompiledCode: compiled code freed through DeleteTokens, once.
#include "language/CompiledCode.h"

#include <utility>

#include "language/CToken.h"

CompiledCode::~CompiledCode() { Clear(); }

CompiledCode::CompiledCode(CompiledCode&& other) noexcept : m_code(std::exchange(other.m_code, {})) {}

CompiledCode& CompiledCode::operator=(CompiledCode&& other) noexcept {
    // Clear comes before the swap, so other receives an emptied vector. Without the self test,
    // assigning an owner to itself would free its code.
    if (this != &other) {
        Clear();
        m_code.swap(other.m_code);
    }
    return *this;
}

void CompiledCode::Clear() { DeleteTokens(&m_code); }
