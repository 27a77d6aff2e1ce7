// TextPassScopes: the scopes the text passes of CMasqueSaisie keep their
// bookkeeping with, shared by the files of the passes.
#pragma once

#include "interview/CMasqueSaisie.h"

// Marks the calls of one expansion: the outermost one starts the budget afresh.
class CMasqueSaisie::TextPassScope {
public:
    explicit TextPassScope(CMasqueSaisie& saisie) : m_state(saisie.m_textPasses) {
        if (m_state.calls++ == 0) {
            m_state.entries = 0;
            m_state.stopped = false;
        }
    }
    ~TextPassScope() { --m_state.calls; }
    TextPassScope(const TextPassScope&) = delete;
    TextPassScope& operator=(const TextPassScope&) = delete;

private:
    TextPassState& m_state;
};

// While a value is computed or expanded, what the passes insert belongs to it.
class CMasqueSaisie::ValueScope {
public:
    explicit ValueScope(CMasqueSaisie& saisie) : m_state(saisie.m_textPasses) { ++m_state.valueNesting; }
    ~ValueScope() { --m_state.valueNesting; }
    ValueScope(const ValueScope&) = delete;
    ValueScope& operator=(const ValueScope&) = delete;

private:
    TextPassState& m_state;
};
