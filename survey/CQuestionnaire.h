// CQuestionnaire: the loaded survey and root of the model; owns the questions
// and the survey's other collections and implements the question lookup.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/CCriticalSection.h"
#include "platform/CDWordArray.h"
#include "platform/CString.h"
#include "platform/Types.h"
#include "survey/CObjet.h"
#include "survey/CQuestionSet.h"
#include "survey/TranslationMap.h"

// Which step of reading a survey from its text stopped it.
enum class SurveyTextResult {
    Loaded,        // the survey was read
    NotWellFormed, // the text is no well-formed XML document: nothing was read
    NotASurvey,    // the document has no root Survey: the reader refused it
};

class CEcran;
class CFiltre;
class CInternetOptions;
class CLanguage;
class CMarkup;
class CMediaResource;
class CQuestion;
class CScreenGroup;
class CVersion;

class CQuestionnaire : public CObjet, public CQuestionSet {
public:
    CQuestionnaire();
    CQuestionnaire(const CQuestionnaire&) = delete;
    CQuestionnaire& operator=(const CQuestionnaire&) = delete;
    ~CQuestionnaire() override;

    bool FindQuestionByShortcut(const CString& shortcut, int* index) const override;
    bool FindQuestionIndexByID(int id, int* index) const override;
    void GetVariableInfo(int index, bool withLoops, VariableKind* kind, int* dimensions) const override;
    CQuestion* GetQuestionAt(int index) const override;

    // Takes ownership; the question's owner becomes this questionnaire. A
    // later question with the same ID takes over the ID's index entry.
    int AddQuestion(CQuestion* question);
    // Deletes every question and every owned collection.
    void Clear();
    bool GetQuestionByID(int id, CQuestion** question) const;

    // Each question with a link takes the first question of its LinkSource ID
    // as linked question; without one its link is dropped.
    void ResolveLinks();
    // Appends the indices of the loops around the question, innermost first.
    bool GetEnclosingLoops(int index, CDWordArray& loops) const;
    // The questions right after it with a greater Level.
    int CountDescendants(int index) const;
    // The collections of the small records take ownership; each returns the
    // new index. A version whose ID is below 1 gets MaxVersionID + 1; a larger
    // one raises the maximum. A default language becomes DefaultLanguage.
    int AddResource(CMediaResource* resource);
    int AddLanguage(CLanguage* language);
    int AddVersion(CVersion* version);
    // The first resource not excluded with the code, for all languages (0) or lcid.
    bool FindResource(int32_t code, LCID lcid, int* index) const;
    // The resource's URL (File: and three backslashes before its path, or a
    // package's base path) and its path, with slashes for backslashes; "" for
    // an index outside the resources.
    virtual CString GetResourceUrl(int index) const;
    virtual CString GetResourcePath(int index) const;
    virtual bool FindRoutingByID(int32_t id, CFiltre** routing) const;
    // The first screen with the ID, and its index.
    virtual bool FindScreenByID(int32_t id, CEcran** screen) const;
    virtual bool FindScreenIndexByID(int32_t id, int* index) const;

    // Take ownership and become the owner; each returns the new index. A
    // screen whose ID is below 1 gets MaxScreenID + 1; a larger one raises the
    // maximum.
    int AddScreenGroup(CScreenGroup* group);
    int AddScreen(CEcran* screen);
    // Once after reading: each dynamic control of a kept screen that shows a
    // question takes the question's long caption or its option's caption,
    // following links to the options of linked questions.
    void FillScreenCaptions();

    // The stored resource ID at index; -1 for -1 or an index outside the table.
    int32_t ResourceIdAt(int index) const;
    CString GetErrorMessage(LCID lcid, int number) const;
    // 1 FR, 2 DE, 3 IT, 4 ES, 5 NL, 6 DA, 7 NO, by the language's abbreviation;
    // 0 for any other.
    static int GetLanguageFamily(LCID lcid);
    // The survey's own message, else the built-in one of the language family.
    CString GetMessage(LCID lcid, int number) const;

    // The current language's entry when present and not empty, else the
    // default language's when present, else empty: how every caption is picked.
    CString CaptionOf(const TranslationMap& captions) const;

    // Fills this empty questionnaire from a Survey document: false only when
    // the document has no root Survey; whatever else is missing or out of
    // order is skipped. Routing scripts leave in their stored form.
    bool LoadFromXml(CMarkup& xml);
    // Parses the text as a document, then reads it with LoadFromXml.
    SurveyTextResult LoadFromText(const CString& text);
    // Questions nested deeper than this are not read.
    static constexpr int kMaxQuestionDepth = 1000;
    // The section readers: each enters its section, reads its items and
    // leaves it, so that the next section is searched after it.
    void LoadLanguagesFromXml(CMarkup& xml);
    void LoadVersionsFromXml(CMarkup& xml);
    void LoadQuestionsFromXml(CMarkup& xml, int depth);
    void LoadErrorMessagesFromXml(CMarkup& xml);
    void LoadScreenGroupsFromXml(CMarkup& xml);
    void LoadResourcesFromXml(CMarkup& xml);

    std::vector<CQuestion*> Questions;
    // The collections below hold objects of classes that other parts of the
    // model define; each vector owns its elements.
    std::vector<CObjet*> Routings;     // CFiltre
    std::vector<CObjet*> Screens;      // CEcran
    std::vector<CObjet*> Resources;    // CMediaResource
    std::vector<CObjet*> Languages;    // CLanguage
    std::vector<CObjet*> Versions;     // CVersion
    std::vector<CObjet*> ScreenGroups; // CScreenGroup
    int32_t MajorVersion = 5;
    int32_t MinorVersion = 3;
    int32_t MaxQuestionID = 0;
    int32_t MaxResponseID = 0;
    int32_t MaxScreenID = 0;
    int32_t MaxVersionID = 0;
    CString DataFolder;
    LCID DefaultLanguage = 0;
    LCID CurrentLanguage = 0;
    std::map<int32_t, CString> ErrorMessages; // LCID * 100 + number
    CInternetOptions* InternetOptions = nullptr; // owned
    int32_t InterviewSetting = 0;
    std::vector<int32_t> ResourceIds;

private:
    const CQuestion& QuestionAt(int index) const;

    // Guards Questions and the ID index.
    mutable CCriticalSection m_lock;
    std::map<int32_t, int32_t> m_idIndex;
};
