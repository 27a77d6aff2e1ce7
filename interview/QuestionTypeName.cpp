// QuestionTypeName: by element type, then question or loop kind.
#include "interview/QuestionTypeName.h"

#include "survey/CQuestion.h"

// Turns a question into the fixed word for its kind, reading ElementType first because it decides
// whether QuestionType is compared with the question kinds or with the loop kinds.
CString QuestionTypeName(const CQuestion& question) {
    switch (question.ElementType) {
    case CQuestion::Chapter:
        return u"chapter";
    case CQuestion::Question:
        switch (question.QuestionType) {
        // The four closed kinds share one result: only Multiple counts, with 0 giving "single" and
        // any other value "multiple".
        case CQuestion::QuestionClosed:
        case CQuestion::QuestionClosed6:
        case CQuestion::QuestionClosed7:
        case CQuestion::QuestionClosed8:
            return question.Multiple == 0 ? u"single" : u"multiple";
        case CQuestion::QuestionNumeric: return u"numeric";
        case CQuestion::QuestionOpen: return u"open";
        case CQuestion::QuestionDate: return u"datetime";
        default: return CString();
        }
    case CQuestion::Loop:
        switch (question.QuestionType) {
        case CQuestion::LoopTable: return u"loop";
        case CQuestion::LoopIteration: return u"single-loop";
        case CQuestion::LoopPreliminary: return u"multiple-loop";
        case CQuestion::LoopCounter: return u"numeric-loop";
        default: return CString();
        }
    default:
        return CString();
    }
}
