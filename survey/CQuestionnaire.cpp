// CQuestionnaire: question list and ID index, lookups, links and loops, and
// the survey's messages.
#include "survey/CQuestionnaire.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/CInvalidArgException.h"
#include "platform/IntMath.h"
#include "platform/Locale.h"
#include "survey/CEcran.h"
#include "survey/CElement.h"
#include "survey/CFiltre.h"
#include "survey/CInternetOptions.h"
#include "survey/CLanguage.h"
#include "survey/CMarkup.h"
#include "survey/CMediaResource.h"
#include "survey/CModalite.h"
#include "survey/CQuestion.h"
#include "survey/CScreenGroup.h"
#include "survey/CVersion.h"
#include "survey/XmlReading.h"

// Holds the survey in flat vectors and fills them from an XML document. LoadFromXml runs the
// section readers, which create the records and hand them over through the Add methods; the passes
// after them resolve links and write screen captions once the data they need is there. Questions
// stand in document order, parents before children, with nesting kept only in Level, and the tree
// methods depend on that order. Lookups by question ID go through an index that AddQuestion and
// Clear maintain under the lock, while screens, routings and resources are searched linearly.
CQuestionnaire::CQuestionnaire() : InternetOptions(new CInternetOptions) {}

CQuestionnaire::~CQuestionnaire() {
    Clear();
    delete InternetOptions;
}

// Every checked access by position ends here: a negative index or one at or past the end raises
// CInvalidArgException instead of reading outside the vector.
const CQuestion& CQuestionnaire::QuestionAt(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= Questions.size()) ThrowInvalidArgException();
    return *Questions[static_cast<size_t>(index)];
}

CQuestion* CQuestionnaire::GetQuestionAt(int index) const { return const_cast<CQuestion*>(&QuestionAt(index)); }

bool CQuestionnaire::FindQuestionByShortcut(const CString& shortcut, int* index) const {
    const int count = static_cast<int>(Questions.size());
    // The caller's index is itself the loop counter, so after a failed search among 12 questions
    // it holds 12.
    for (*index = 0; *index < count; ++*index)
        if (Questions[static_cast<size_t>(*index)]->Shortcut == shortcut) return true;
    return false;
}

bool CQuestionnaire::FindQuestionIndexByID(int id, int* index) const {
    std::lock_guard guard(m_lock);
    // The index is written only on a hit. GetVariableInfo and GetQuestionAt take the position
    // found here, not the ID.
    auto it = m_idIndex.find(id);
    if (it == m_idIndex.end()) return false;
    *index = it->second;
    return true;
}

void CQuestionnaire::GetVariableInfo(int index, bool withLoops, VariableKind* kind, int* dimensions) const {
    *kind = VariableNumber;
    *dimensions = 0;
    // The outputs already hold VariableNumber and 0 when this raises for a bad index.
    const CQuestion& q = QuestionAt(index);
    if (withLoops) {
        CDWordArray loops;
        GetEnclosingLoops(index, loops);
        *dimensions = loops.GetSize();
    }
    // A loop counts itself as a dimension only together with its enclosing loops; without them it
    // reports 0. A closed question with Multiple set, inside two loops, gives 2 + 1 = 3 with loops
    // and 1 without.
    if (q.ElementType == CQuestion::Loop) {
        if (withLoops) ++*dimensions;
    } else if (q.ElementType == CQuestion::Question) {
        switch (q.QuestionType) {
        case CQuestion::QuestionClosed:
        case CQuestion::QuestionClosed6:
        case CQuestion::QuestionClosed7:
            if (q.Multiple) ++*dimensions;
            break;
        case CQuestion::QuestionDate: *kind = VariableDate; break;
        case CQuestion::QuestionOpen:
            *kind = VariableText;
            if (q.UseAsArray) ++*dimensions;
            break;
        default: break;
        }
    }
}

int CQuestionnaire::AddQuestion(CQuestion* question) {
    // Takes its place at the end of the list, so the caller must add parents before their
    // children. The ID must already be set, because the index entry is made from it here and does
    // not follow a later change.
    question->Owner = this;
    std::lock_guard guard(m_lock);
    Questions.push_back(question);
    const int index = static_cast<int>(Questions.size()) - 1;
    m_idIndex[question->ID] = index;
    return index;
}

void CQuestionnaire::Clear() {
    {
        // The index and the questions go under one lock, so that a lookup by ID cannot return the
        // position of a question already deleted. The lock is released before the other
        // collections, which it does not guard.
        std::lock_guard guard(m_lock);
        m_idIndex.clear();
        DeleteAll(Questions);
    }
    DeleteAll(Languages);
    DeleteAll(Routings);
    DeleteAll(Screens);
    DeleteAll(Versions);
    DeleteAll(ScreenGroups);
    DeleteAll(Resources);
}

// The question pointer is written only on success; FillScreenCaptions relies on that when it
// passes the same variable it is reading from.
bool CQuestionnaire::GetQuestionByID(int id, CQuestion** question) const {
    int index;
    if (!FindQuestionIndexByID(id, &index) || index < 0 || static_cast<size_t>(index) >= Questions.size())
        return false;
    *question = Questions[static_cast<size_t>(index)];
    return true;
}

void CQuestionnaire::ResolveLinks() {
    std::unordered_map<int32_t, CQuestion*> firstByID;
    // A first pass over the whole list lets a question link to one that stands after it. With a
    // duplicate ID, emplace keeps the earlier question, whereas the ID index keeps the later one.
    for (CQuestion* q : Questions) firstByID.emplace(q->ID, q);
    for (CQuestion* q : Questions) {
        if (q->LinkType == CQuestion::LinkNone) continue;
        auto it = firstByID.find(q->LinkSource);
        if (it != firstByID.end()) {
            q->LinkedQuestion = it->second;
        } else {
            // Setting the type to LinkNone is what drops the link for other code:
            // FillScreenCaptions tests LinkType before it follows LinkSource, which keeps its old
            // value.
            q->LinkType = CQuestion::LinkNone;
            q->LinkedQuestion = nullptr;
        }
    }
}

bool CQuestionnaire::GetEnclosingLoops(int index, CDWordArray& loops) const {
    if (index < 0 || static_cast<size_t>(index) >= Questions.size()) return false;
    // The caller's array may already hold entries; the result tells only whether this call added
    // one.
    const int before = loops.GetSize();
    int current = index;
    int depth = Questions[static_cast<size_t>(index)]->Level;
    // Walks backwards to the nearest question one level up, then repeats from there. With levels
    // 1, 2, 2, 3 and loops at 0 and 2, index 3 finds parent 2, then parent 0, and appends 2 and 0.
    // A parent that is no loop is passed through without being added.
    while (depth > 1) {
        int parent = current - 1;
        while (parent >= 0 && Questions[static_cast<size_t>(parent)]->Level != depth - 1) --parent;
        // A list without a parent at this depth cannot come from the reader: stop there.
        if (parent < 0) break;
        if (Questions[static_cast<size_t>(parent)]->ElementType == CQuestion::Loop)
            loops.Add(static_cast<DWORD>(parent));
        current = parent;
        --depth;
    }
    return loops.GetSize() > before;
}

// Relies on the parent-first order: the descendants are the unbroken run of deeper levels after
// the question. For levels 1, 2, 3, 2, 1 and index 0 the scan stops at 4 and returns 4 - 0 - 1 =
// 3. An index outside the list gives 0.
int CQuestionnaire::CountDescendants(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= Questions.size()) return 0;
    const int level = Questions[static_cast<size_t>(index)]->Level;
    size_t next = static_cast<size_t>(index) + 1;
    while (next < Questions.size() && Questions[next]->Level > level) ++next;
    return static_cast<int>(next - static_cast<size_t>(index) - 1);
}

int CQuestionnaire::AddResource(CMediaResource* resource) {
    Resources.push_back(resource);
    return static_cast<int>(Resources.size()) - 1;
}

int CQuestionnaire::AddLanguage(CLanguage* language) {
    Languages.push_back(language);
    if (language->Default) DefaultLanguage = language->ID;
    return static_cast<int>(Languages.size()) - 1;
}

int CQuestionnaire::AddVersion(CVersion* version) {
    Versions.push_back(version);
    // With MaxVersionID 4, a version with ID 0 becomes 5 and the maximum moves to 5 with it; a
    // version with ID 9 keeps it and lifts the maximum to 9, so the next assigned ID is 10.
    if (version->ID < 1) version->ID = MaxVersionID = AddWrap(MaxVersionID, 1);
    else if (version->ID > MaxVersionID) MaxVersionID = version->ID;
    return static_cast<int>(Versions.size()) - 1;
}

bool CQuestionnaire::FindResource(int32_t code, LCID lcid, int* index) const {
    for (size_t i = 0; i < Resources.size(); ++i) {
        const auto* res = dynamic_cast<const CMediaResource*>(Resources[i]);
        // List order decides, not closeness of language: a resource for all languages that stands
        // before one for lcid is the one returned.
        if (res && !res->Excluded && res->Code == code && (res->LanguageID == 0 || res->LanguageID == lcid)) {
            *index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

CString CQuestionnaire::GetResourceUrl(int index) const { return CMediaResource::UrlAt(Resources, index); }

CString CQuestionnaire::GetResourcePath(int index) const { return CMediaResource::PathAt(Resources, index); }

bool CQuestionnaire::FindRoutingByID(int32_t id, CFiltre** routing) const {
    for (CObjet* ob : Routings) {
        auto* r = dynamic_cast<CFiltre*>(ob);
        if (r && r->ID == id) {
            *routing = r;
            return true;
        }
    }
    return false;
}

int32_t CQuestionnaire::ResourceIdAt(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= ResourceIds.size()) return -1;
    return ResourceIds[static_cast<size_t>(index)];
}

CString CQuestionnaire::GetErrorMessage(LCID lcid, int number) const {
    // The key wraps as the stored 32-bit key does.
    const auto key = static_cast<int32_t>(lcid * 100u + static_cast<uint32_t>(number));
    auto it = ErrorMessages.find(key);
    return it != ErrorMessages.end() ? it->second : CString();
}

int CQuestionnaire::GetLanguageFamily(LCID lcid) {
    CString abbreviation;
    if (!GetLocaleInfoW(lcid, LOCALE_SABBREVLANGNAME, &abbreviation)) return 0;
    // Two letters suffice because the abbreviation's third letter marks the regional variant: DEU
    // and DEA both become DE and return 2. Zero stays free for a failed query or an unlisted
    // language.
    const CString family = abbreviation.Left(2).MakeUpper();
    static const char16_t* const kFamilies[] = {u"FR", u"DE", u"IT", u"ES", u"NL", u"DA", u"NO"};
    for (int i = 0; i < 7; ++i)
        if (family == kFamilies[i]) return i + 1;
    return 0;
}

CString CQuestionnaire::GetMessage(LCID lcid, int number) const {
    // The module's built-in table, numbered (family + 10) * 100 + number, holds
    // no texts: a message the survey does not define is the empty text.
    return GetErrorMessage(lcid, number);
}

// An empty entry in the current language counts as missing and falls back, while an empty entry in
// the default language is returned as it is.
CString CQuestionnaire::CaptionOf(const TranslationMap& captions) const {
    auto current = captions.find(CurrentLanguage);
    if (current != captions.end() && !current->second.IsEmpty()) return current->second;
    auto fallback = captions.find(DefaultLanguage);
    return fallback != captions.end() ? fallback->second : CString();
}

bool CQuestionnaire::FindScreenIndexByID(int32_t id, int* index) const {
    for (size_t i = 0; i < Screens.size(); ++i) {
        const auto* screen = dynamic_cast<const CEcran*>(Screens[i]);
        if (screen && screen->ID == id) {
            *index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

bool CQuestionnaire::FindScreenByID(int32_t id, CEcran** screen) const {
    int index;
    if (!FindScreenIndexByID(id, &index)) return false;
    *screen = static_cast<CEcran*>(Screens[static_cast<size_t>(index)]);
    return true;
}

int CQuestionnaire::AddScreenGroup(CScreenGroup* group) {
    ScreenGroups.push_back(group);
    group->Owner = this;
    return static_cast<int>(ScreenGroups.size()) - 1;
}

int CQuestionnaire::AddScreen(CEcran* screen) {
    Screens.push_back(screen);
    screen->Owner = this;
    // Same numbering as for versions: a screen without a positive ID takes the next number, and a
    // larger ID raises the maximum.
    if (screen->ID < 1) screen->ID = MaxScreenID = AddWrap(MaxScreenID, 1);
    else if (screen->ID > MaxScreenID) MaxScreenID = screen->ID;
    return static_cast<int>(Screens.size()) - 1;
}

namespace {

// The control kinds whose caption follows their question.
bool HasDynamicCaption(const CElement& control) {
    switch (control.Type) {
    case CElement::ControlQuestionText:
    case CElement::ControlOption2:
    case CElement::ControlOption3:
    case CElement::ControlOption20: return !control.Deleted && control.Question >= 1 && control.Dynamic;
    default: return false;
    }
}

// The responses that name no option, with the survey message that captions each.
constexpr struct {
    int32_t response;
    int message;
} kMessageCaptions[] = {
    {CElement::ResponseNoCode, 19},
    {CElement::ResponseSpecial, 18},
};

} // namespace

void CQuestionnaire::FillScreenCaptions() {
    std::vector<const CQuestion*> visited;
    for (CObjet* ob : Screens) {
        const auto* screen = dynamic_cast<const CEcran*>(ob);
        if (!screen || screen->Deleted) continue;
        for (CObject* item : screen->Controls) {
            auto* control = dynamic_cast<CElement*>(item);
            CQuestion* question;
            // A control without a dynamic caption, or whose question ID is unknown, keeps the
            // caption it has.
            if (!control || !HasDynamicCaption(*control) || !GetQuestionByID(control->Question, &question)) continue;
            const int32_t response = control->Response;
            const auto* message = std::find_if(std::begin(kMessageCaptions), std::end(kMessageCaptions),
                                               [response](const auto& m) { return m.response == response; });
            // The three cases are tested in this order: the question's own text, then the
            // responses captioned by a survey message, then a real option. A message response is
            // therefore never looked up among the options, even when the message is empty.
            if (control->Type == CElement::ControlQuestionText && response == CElement::ResponseNone) {
                control->Caption = question->GetLongCaption();
            } else if (message != std::end(kMessageCaptions)) {
                control->Caption = GetMessage(CurrentLanguage, message->message);
            } else {
                // A chain of links that comes back to a question already seen ends there.
                visited.clear();
                while (std::find(visited.begin(), visited.end(), question) == visited.end()) {
                    visited.push_back(question);
                    CModalite* option;
                    // The question's own options come before those of the question it links to. If
                    // question 5 links to 8 and 8 links back to 5, both are searched once and the
                    // loop ends at the second 5, leaving the caption unchanged.
                    if (question->FindModality(response, &option)) {
                        control->Caption = option->GetCaption();
                        break;
                    }
                    if (question->LinkType == CQuestion::LinkNone || !GetQuestionByID(question->LinkSource, &question))
                        break;
                }
            }
        }
    }
}

bool CQuestionnaire::LoadFromXml(CMarkup& xml) {
    if (!xml.FindElem(u"Survey")) return false;
    GetAttribInt(xml, u"MaxQuestionID", 0, &MaxQuestionID);
    GetAttribInt(xml, u"MaxResponseID", 0, &MaxResponseID);
    // Languages come first because the question reader is given DefaultLanguage.
    LoadLanguagesFromXml(xml);
    LoadVersionsFromXml(xml);
    LoadQuestionsFromXml(xml, 1);
    ResolveLinks();
    // Runs after the whole question list is read and its links are resolved, so a table loop's
    // MaxResponse counts the option IDs of the finished model.
    for (CQuestion* q : Questions) {
        if (q->ElementType != CQuestion::Loop || q->QuestionType != CQuestion::LoopTable) continue;
        CDWordArray ids;
        q->GetModalityIDs(ids);
        q->MaxResponse = static_cast<int16_t>(ids.GetSize());
    }
    LoadErrorMessagesFromXml(xml);
    LoadScreenGroupsFromXml(xml);
    LoadResourcesFromXml(xml);
    InternetOptions->LoadFromXml(xml);
    // Needs the questions, the error messages and the screens, so it must follow all three
    // readers.
    FillScreenCaptions();
    CFiltre::PrepareAll(*this);
    return true;
}

SurveyTextResult CQuestionnaire::LoadFromText(const CString& text) {
    CMarkup xml;
    if (!xml.SetDoc(text)) return SurveyTextResult::NotWellFormed;
    return LoadFromXml(xml) ? SurveyTextResult::Loaded : SurveyTextResult::NotASurvey;
}

void CQuestionnaire::LoadLanguagesFromXml(CMarkup& xml) {
    const bool listed = IntoChild(xml, u"Languages", [&] {
        ForEachChild(xml, u"Language", [&] {
            int lcid;
            GetAttribInt(xml, u"ID", 0, &lcid);
            auto language = std::make_unique<CLanguage>(static_cast<LCID>(lcid));
            GetAttribBool(xml, u"Default", false, &language->Default);
            // CurrentLanguage is set here because AddLanguage sets only DefaultLanguage. If
            // several languages are marked as default, the last one wins.
            if (language->Default) DefaultLanguage = CurrentLanguage = language->ID;
            AddLanguage(language.release());
        });
    });
    // The English entry is made only when the document has no Languages section.
    if (listed) return;
    auto* english = new CLanguage(0x409);
    english->Default = true;
    AddLanguage(english);
    DefaultLanguage = CurrentLanguage = 0x409;
}

void CQuestionnaire::LoadVersionsFromXml(CMarkup& xml) {
    IntoChild(xml, u"Versions", [&] {
        ForEachChild(xml, u"Version", [&] {
            auto version = std::make_unique<CVersion>();
            GetAttribInt(xml, u"ID", 0, &version->ID);
            GetAttribString(xml, u"Name", &version->Name);
            ReadChildText(xml, u"Description", CString(), &version->Description);
            AddVersion(version.release());
        });
    });
}

void CQuestionnaire::LoadQuestionsFromXml(CMarkup& xml, int depth) {
    // A hostile nesting would otherwise recurse without bound.
    if (depth > kMaxQuestionDepth) return;
    IntoChild(xml, u"Questions", [&] {
        ForEachChild(xml, u"Question", [&] {
            auto question = std::make_unique<CQuestion>();
            question->LoadFromXml(xml, DefaultLanguage);
            // Set after the question's own reading, so the nesting depth decides the level. The
            // depth limit keeps the value within 16 bits.
            question->Level = static_cast<int16_t>(depth);
            CQuestion& added = *question;
            // Adding the question before the recursion puts it ahead of its children, the order
            // that GetEnclosingLoops and CountDescendants need. The reference stays usable because
            // the questionnaire now owns the object.
            AddQuestion(question.release());
            CFiltre::LoadRoutingsFromXml(xml, added, *this);
            LoadQuestionsFromXml(xml, depth + 1);
        });
    });
}

void CQuestionnaire::LoadErrorMessagesFromXml(CMarkup& xml) {
    ErrorMessages.clear();
    IntoChild(xml, u"ErrorMessages", [&] {
        ForEachChild(xml, u"ErrorMessage", [&] {
            int id;
            GetAttribInt(xml, u"ID", 0, &id);
            // The ID attribute is the complete key, language included, as GetErrorMessage builds
            // it; a repeated ID replaces the earlier text.
            ErrorMessages[id] = xml.GetData();
        });
    });
}

void CQuestionnaire::LoadScreenGroupsFromXml(CMarkup& xml) {
    IntoChild(xml, u"ScreenGroups", [&] {
        // The call itself consumes one group per round, so the body is empty and the first false
        // ends the section.
        while (CScreenGroup::LoadFromXml(xml, *this)) {
        }
    });
}

void CQuestionnaire::LoadResourcesFromXml(CMarkup& xml) {
    IntoChild(xml, u"Resources", [&] {
        while (CMediaResource::LoadFromXml(xml, *this)) {
        }
    });
}
