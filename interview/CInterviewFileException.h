// CInterviewFileException: an interview record that cannot be written, or one
// that reads but does not hold together, with the record it stopped at.
#pragma once

#include "platform/CException.h"
#include "platform/CString.h"

class CInterviewFileException : public CException {
public:
    enum class Cause {
        NoSurvey,          // an interview made without a survey
        BadVersion,        // a version marker no format has
        BadCount,          // a negative count of records or answers
        BadParent,         // a record whose parent is not the record whose subtree holds it
        BadDescendants,    // a subtree that passes the end of its parent's or of the tree
        BadLinkTarget,     // a link to a record outside the tree
        BadRecordRef,      // a reference to a record outside the tree
        MissingRecord,     // storing: a null record or answer, or one of another class
        UnmarkedNegative,  // storing: a negative interview number where the file has no version marker
    };

    explicit CInterviewFileException(Cause cause, int record = -1);

    const char* what() const noexcept override;

    Cause m_cause;
    int m_record; // the response record checked, -1 when the cause names none

protected:
    // The cause as a sentence, with the record's position when there is one.
    CString Message() const override;
};
