// CMasqueLanguageContext: the value cache and the code-position memo of one evaluation.
#include "interview/CMasqueLanguageContext.h"

#include "interview/CMasqueLanguage.h"

// Saves repeated work within one evaluation: answer values are stored and looked up by question
// index, and the position of a code is searched once per question and code, then read from the
// memo. Nothing here notices a changed answer, so a context must not be reused after one changes.
CMasqueLanguageContext::CQuestionnaireContext::~CQuestionnaireContext() = default;

bool CMasqueLanguageContext::CQuestionnaireContext::FindModalityIndex(const CQuestionnaire& questionnaire,
                                                                      int questionIndex, int code, int* position) {
    auto question = m_positions.find(questionIndex);
    if (question != m_positions.end()) {
        auto known = question->second.find(code);
        if (known != question->second.end()) {
            *position = known->second;
            return true;
        }
    }
    // A "no" depends on the question's kind alone and is found without a search.
    if (!CMasqueLanguage::FindModalityIndexDirect(questionnaire, questionIndex, code, position)) return false;
    // A position of -1 is stored too, so an absent code is not searched for again.
    m_positions[questionIndex].emplace(code, *position);
    return true;
}

CMasqueLanguageContext::CMasqueLanguageContext() : m_pQuestionnaireContext(new CQuestionnaireContext) {}

CMasqueLanguageContext::~CMasqueLanguageContext() {
    // A memo owned elsewhere needs the flag cleared, or it would be deleted twice.
    if (m_ownsQuestionnaireContext) delete m_pQuestionnaireContext;
}

void CMasqueLanguageContext::SetToken(int questionIndex, const CToken* value) {
    CToken& kept = m_values.try_emplace(questionIndex).first->second;
    kept.m_value = questionIndex;
    kept.CopyValue(*value);
}

const CToken* CMasqueLanguageContext::FindToken(int questionIndex) const {
    auto it = m_values.find(questionIndex);
    return it == m_values.end() ? nullptr : &it->second;
}
