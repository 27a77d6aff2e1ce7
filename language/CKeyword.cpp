// CKeyword: keyword definitions and their chains of alternative definitions.
#include "language/CKeyword.h"

#include <utility>

namespace {

// Copies a chain iteratively, so a long chain cannot exhaust the stack.
CKeyword* CopyChain(const CKeyword* from) {
    CKeyword* head = nullptr;
    // link holds the address of the slot that receives the next copy: first head, then m_next of
    // the latest record. This keeps the source order without treating the first record specially,
    // and an empty chain gives null.
    CKeyword** link = &head;
    for (; from; from = from->m_next) {
        CKeyword* k = new CKeyword(from->m_kind, from->m_value, from->m_appliesTo, from->m_signature,
                                   from->m_resultMask, from->m_handler);
        *link = k;
        link = &k->m_next;
    }
    return head;
}

void FreeChain(CKeyword* k) {
    while (k) {
        CKeyword* next = k->m_next;
        // The destructor frees m_next as well, so the link is cut first. Each delete then frees
        // one record, and the loop walks the chain instead of recursion.
        k->m_next = nullptr;
        delete k;
        k = next;
    }
}

} // namespace

CKeyword::CKeyword(int kind, double value, int appliesTo, const CString& signature, int resultMask,
                   KeywordHandler handler)
    : m_kind(kind), m_value(value), m_appliesTo(appliesTo), m_signature(signature), m_resultMask(resultMask),
      m_handler(handler) {}

CKeyword::CKeyword(const CKeyword& other)
    : m_kind(other.m_kind), m_value(other.m_value), m_appliesTo(other.m_appliesTo), m_signature(other.m_signature),
      m_resultMask(other.m_resultMask), m_handler(other.m_handler), m_next(CopyChain(other.m_next)) {}

CKeyword& CKeyword::operator=(const CKeyword& other) {
    if (this == &other) return *this;
    CKeyword* chain = CopyChain(other.m_next); // before freeing ours: other may live in it
    m_kind = other.m_kind;
    m_value = other.m_value;
    m_appliesTo = other.m_appliesTo;
    m_signature = other.m_signature;
    m_resultMask = other.m_resultMask;
    m_handler = other.m_handler;
    // The old chain goes last because other may be one of its records, and its fields are read up
    // to this point.
    FreeChain(std::exchange(m_next, chain));
    return *this;
}

CKeyword::~CKeyword() { FreeChain(m_next); }

// Replaces this definition with its first alternative in place, so pointers to this object stay
// valid. With A -> B -> C, A takes B's fields, links to C, and B is deleted. The last definition
// of a chain is left unchanged.
void CKeyword::ShiftNext() {
    CKeyword* next = m_next;
    if (!next) return;
    m_kind = next->m_kind;
    m_value = next->m_value;
    m_appliesTo = next->m_appliesTo;
    m_signature = std::move(next->m_signature);
    m_resultMask = next->m_resultMask;
    m_handler = next->m_handler;
    m_next = next->m_next;
    // Without this, deleting the record would also free the chain just taken over.
    next->m_next = nullptr;
    delete next;
}
