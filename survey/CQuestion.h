// CQuestion: one node of the survey's question tree (chapter, question or
// loop) with its options, captions by language, XML reader and archive record.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/CDWordArray.h"
#include "platform/CObArray.h"
#include "platform/CString.h"
#include "platform/CStringArray.h"
#include "platform/Types.h"
#include "survey/CObjet.h"
#include "survey/TranslationMap.h"

class CMarkup;
class CModalite;
class CQuestionnaire;

class CQuestion : public CObjet {
    KET_DECLARE_CREATABLE(CQuestion)
public:
    // ElementType: what a node of the tree is.
    enum ElementKind : int16_t {
        Chapter = 0,  // groups the nodes nested in it
        Question = 1, // asks for an answer; its QuestionType is a QuestionKind
        Loop = 2,     // repeats the nodes nested in it; its QuestionType is a LoopKind
    };
    // QuestionType of a question; the survey XML has words for 1, 3, 4 and 5 only.
    enum QuestionKind : int16_t {
        QuestionClosed = 1,  // "closed": answered with response options
        QuestionOther2 = 2,  // none of the other kinds: no options, no number, text or date
        QuestionDate = 3,    // "date"
        QuestionOpen = 4,    // "open": answered with a text
        QuestionNumeric = 5, // "numeric": answered with a number
        QuestionClosed6 = 6, // answered with response options, as a closed question
        QuestionClosed7 = 7, // the same
        QuestionClosed8 = 8, // the same, but a multiple one adds no dimension to its variable
    };
    // QuestionType of a loop.
    enum LoopKind : int16_t {
        LoopTable = 1,       // "table": one iteration per response option, the linked question's first
        LoopIteration = 2,   // "iteration": MaxResponse iterations, each linked to the one before
        LoopPreliminary = 3, // "preliminary": MaxResponse iterations over a multiple choice of options
        LoopCounter = 4,     // "counter": MaxResponse iterations, counted as a number
    };
    // LinkType: 0 takes no options from another question; other values are
    // the interview's.
    enum : int16_t { LinkNone = 0 };

    CQuestion();
    CQuestion(const CQuestion&) = delete;
    CQuestion& operator=(const CQuestion&) = delete;
    ~CQuestion() override;

    // The main position is the Question element; the own texts of its
    // per-language elements belong to defaultLcid.
    void LoadFromXml(CMarkup& xml, LCID defaultLcid);

    bool HasModalities() const;
    bool IsOpen() const;
    bool IsNumeric() const;
    bool IsMultiple() const;
    bool IsDate() const;

    // The current language's entry when not empty, else the default
    // language's; empty without a questionnaire.
    CString GetLongCaption() const;
    CString GetShortCaption() const;
    // The short caption, or the long one when that is empty.
    CString GetCaption() const;

    // Every accessor of options lists the linked chain's options first, the
    // end of the chain first; a chain that comes back to a question already
    // met ends there.
    // Appends new copies, each owned by the question holding the original;
    // the caller owns them.
    void CopyModalities(CObArray& copies) const;
    void GetModalities(std::vector<CModalite*>& options) const;
    void GetModalityIDs(CDWordArray& ids) const;
    bool FindModality(int32_t id, CModalite** option = nullptr) const;

    // Sorts options (and ids alike, when given) by CompareModalities.
    static void SortModalities(const CQuestion& question, CObArray& options, CDWordArray* ids = nullptr);
    // The options' entry codes padded to one width; false when a code is no
    // integer or the question has no options.
    static bool GetResponseCodes(const CQuestion& question, CStringArray& codes, int& width, const CString& dkCode,
                                 const CString& extraCode);

    // While an archived question is loaded: MinResponse from the first bound.
    void FixMinResponse();

    using CObjet::Serialize;
    void Serialize(CArchiveVersion& ar) override;

    int32_t ID = -1;
    CString Shortcut;
    int16_t ElementType = -1;
    int16_t Level = 1;
    int16_t QuestionType = -1;
    int32_t AllowDK = 0;
    int32_t FactorFlag = 0;
    int32_t HasExtraCode = 0;
    bool ExtraFlag1 = false;
    int32_t Multiple = 0;
    int32_t Ordered = 0;
    int16_t MaxResponse = 1;
    int16_t MinResponse = 0;
    int16_t Decimals = 0;
    int32_t ExtraInt1 = 0;
    int32_t Visible = 1;
    int16_t ExtraShort1 = 0;
    int16_t ExtraShort2 = 0;
    int16_t ExtraShort3 = 0;
    CString ExtraText1;
    int32_t ExtraInt2 = 0;
    int16_t LinkType = 0;
    int16_t RotationType = 0;
    int32_t RotationKey = -1;
    double Min;
    double Max;
    CString DKEntry;
    int32_t LinkSource = -1;
    CString ExtraText2;
    int32_t Pause = 0;
    int16_t ImportType = 0;
    CString ImportParameter;
    bool ImportInvisible = false;
    CString ImportDB;
    int16_t ImportClosed = 0;
    int32_t Quota = 0;
    bool ExtraFlag2 = true;
    bool ExtraFlag3 = true;
    int32_t ExtraInt3 = -1;
    bool ExtraFlag4 = true;
    bool UseAsArray = false;
    CString ExtraText3;
    CString ExtraText4;
    bool ExtraFlag5 = false;
    bool ExtraFlag6 = false;
    bool ExtraFlag7 = false;
    bool ExtraFlag8 = false;
    int16_t DateType = 0;
    int32_t ExtraInt4 = -1;
    CString ExtraText5;
    bool Translated = false;
    CDWordArray Versions;
    CString ExtraText6;
    int32_t ExtraInt5 = 0;
    CString ExtraText7;
    int16_t ExtraShort4 = 0;
    int16_t ExtraShort5 = 92;
    int16_t ExtraShort6 = 0;
    CObArray Modalities; // owned CModalite
    CObArray SemiOpens;  // owned CSemiOpen
    CQuestionnaire* Owner = nullptr;
    TranslationMap LongCaption;
    TranslationMap ShortCaption;
    CQuestion* LinkedQuestion = nullptr;

private:
    // The questions whose options this one lists, in listing order: the end
    // of the link chain first, this question last.
    void LinkChain(std::vector<const CQuestion*>& chain) const;
    void ReadTypeAttributes(CMarkup& xml);
};

// Negative, 0 or positive: by caption for table-like loops and closed
// questions, by factor when the question orders by factor; else 0.
int CompareModalities(const CModalite& a, const CModalite& b, const CQuestion& question);
