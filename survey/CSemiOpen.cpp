// CSemiOpen: copy and archive record of semi-open records.
#include "survey/CSemiOpen.h"

#include "survey/ArchiveFields.h"

// Copies a semi-open record field by field, and archives it as the base option record followed by
// its own fields.
KET_IMPLEMENT_CREATABLE(CSemiOpen, CModalite, 1)

CSemiOpen::CSemiOpen(const CSemiOpen& other)
    : CModalite(),
      QuestionID(other.QuestionID),
      Number1(other.Number1),
      SemiOpenType(other.SemiOpenType),
      Number2(other.Number2),
      Date(other.Date),
      Number3(other.Number3),
      Language(other.Language) {
    // The base part starts from its defaults, so whatever the copy should keep of it is assigned
    // here.
    ID = other.ID;
    Captions = other.Captions;
}

CSemiOpen::~CSemiOpen() = default;

void CSemiOpen::Serialize(CArchiveVersion& ar) {
    CModalite::Serialize(ar);
    SerializeFields(ar, Number1, SemiOpenType, Number2, QuestionID);
    // Loading a format below 403 leaves these three members as they were.
    if (ar.AtLeast(403)) SerializeFields(ar, Date, Number3, Language);
}
