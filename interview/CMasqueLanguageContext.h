// CMasqueLanguageContext: what one evaluation (a text pass, a filter) keeps
// between the language objects it builds: the answer values computed so far,
// by question index, and a memo of code positions.
#pragma once

#include <map>

#include "language/CToken.h"

class CQuestionnaire;

class CMasqueLanguageContext {
public:
    // The memo of the position of a code among a question's codes.
    class CQuestionnaireContext {
    public:
        CQuestionnaireContext() = default;
        CQuestionnaireContext(const CQuestionnaireContext&) = delete;
        CQuestionnaireContext& operator=(const CQuestionnaireContext&) = delete;
        virtual ~CQuestionnaireContext();

        // As CMasqueLanguage::FindModalityIndexDirect, each answer kept for
        // the next request of the same question and code.
        bool FindModalityIndex(const CQuestionnaire& questionnaire, int questionIndex, int code, int* position);

        // Question index to code to position; only the answers that were yes.
        std::map<int, std::map<int, int>> m_positions;
    };

    CMasqueLanguageContext();
    CMasqueLanguageContext(const CMasqueLanguageContext&) = delete;
    CMasqueLanguageContext& operator=(const CMasqueLanguageContext&) = delete;
    virtual ~CMasqueLanguageContext();

    // Keeps a copy of the value under the question index (the copy's m_value
    // holds the index); a value kept before is replaced.
    void SetToken(int questionIndex, const CToken* value);
    // The kept value of the question, or null.
    const CToken* FindToken(int questionIndex) const;

    CQuestionnaireContext* m_pQuestionnaireContext;
    bool m_ownsQuestionnaireContext = true;
    std::map<int, CToken> m_values;
};
