// CReponse: one record of an interview's response tree (a chapter, question
// or loop iteration met), with its answer as a text and its archive record.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "survey/CObjet.h"

class CQuestionnaire;

class CReponse : public CObjet {
    KET_DECLARE_CREATABLE(CReponse)
public:
    CReponse() = default;

    // Value as an integer; -2 when it is not one.
    int32_t GetIntValue() const;

    // The question travels as its ID, and below 502 the routing as its
    // position, both resolved against the questionnaire at hand.
    using CObjet::Serialize;
    virtual void Serialize(CArchiveVersion& ar, const CQuestionnaire& questionnaire);

    int32_t QuestionIndex = -1;
    int16_t State = 0; // 2 to 6: the record holds an answer
    CString Value;
    int16_t LinkType = 0;
    int32_t LinkTarget = -1;
    int32_t Parent = -1;
    int32_t DescendantCount = 0;
    bool Flag = false;
    bool Visible = false;
    int32_t RecordRef = -1;
    int32_t RoutingID = -1;
    CString ExtraText;
    int32_t Time = 0; // from 311
};
