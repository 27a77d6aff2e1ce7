// InterviewTestSupport: small surveys built in code, and the response tree of
// an interview as one line of text, so that a test states a whole tree at once.
#pragma once

#include <cstdint>
#include <string>

#include "survey/CQuestion.h"
#include "survey/CQuestionnaire.h"

class CFiltre;
class CMasqueSaisie;
class CModalite;

// Builds a survey question by question, in document order.
class SurveyBuilder {
public:
    explicit SurveyBuilder(CQuestionnaire& survey) : m_survey(survey) {}

    CQuestion& Chapter(int id, int16_t level);
    // A question of the type (1 closed, 5 numeric, ...).
    CQuestion& Question(int id, int16_t level, int16_t type = 1);
    // A loop of the type with that many iterations.
    CQuestion& Loop(int id, int16_t level, int16_t type, int16_t iterations);
    // An option of a question or loop; its caption in the survey's language 0.
    CModalite& Option(CQuestion& question, int id, int16_t behaviour = 0, const char16_t* caption = u"");

private:
    CQuestion& Add(int id, int16_t element, int16_t level, int16_t type);
    CQuestionnaire& m_survey;
};

// Each record as "ID^parent+descendants", then " s<state>" when not 0,
// " v<value>" when not empty, " hidden" when not visible and
// " L<type>><target>" when linked; records separated by ", ". A record
// without question shows its ID as "-".
std::string TreeText(const CMasqueSaisie& saisie);

// Appends a record by hand (for damaged or answered trees).
int AddRecord(CMasqueSaisie& saisie, int questionIndex, int parent, int descendants, int16_t state = 0,
              const char16_t* value = u"", int recordRef = -1);

// Adds a type-4 routing of the question (ID) to the target (ID): its
// condition over the response IDs, hiding the fixed list of IDs.
CFiltre* NewRouting(CQuestionnaire& survey, int questionID, int target, int16_t condition, const char16_t* responses,
                    const char16_t* fixed);
