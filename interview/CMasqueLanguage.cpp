// CMasqueLanguage: the two forms of construction with their seeding, the
// plain slots, the cloning of response objects and the survey keyword table.
#include "interview/CMasqueLanguage.h"

#include <memory>

#include "interview/CMasqueModality.h"
#include "interview/CMasqueSaisie.h"
#include "interview/SurveyKeywords.h"
#include "kel/CKelControl.h"
#include "platform/CrtRand.h"
#include "platform/IntMath.h"
#include "survey/CElement.h"
#include "survey/CMediaResource.h"
#include "survey/CQuestionnaire.h"
#include "survey/CReponse.h"

namespace {

// Built by the first survey-layer object that needs it; read-only afterwards.
KeywordTable* g_surveyTable = nullptr;

// The package of the element's media resource, when that resource is one.
CKelControl* PackageOfElement(const CQuestionnaire* questionnaire, const CElement* element) {
    if (!questionnaire || !element) return nullptr;
    const int r = element->Resource;
    if (r < 0 || static_cast<size_t>(r) >= questionnaire->Resources.size()) return nullptr;
    const auto* resource = dynamic_cast<const CMediaResource*>(questionnaire->Resources[static_cast<size_t>(r)]);
    if (!resource || !resource->IsPackage()) return nullptr;
    return dynamic_cast<CKelControl*>(resource->Package);
}

// The question index of the record at the position; -1 outside the tree or
// for a record whose question is not one of the survey's.
int QuestionAtPosition(const CMasqueSaisie& saisie, int position) {
    if (position < 0 || position >= saisie.GetResponseCount()) return -1;
    const int index = saisie.GetResponseAt(position)->QuestionIndex;
    return saisie.GetQuestionOfResponse(position) ? index : -1;
}

// Draws that repeat for the same interview number and positions: the seed is
// |number| + second position + position in 32-bit wrap-around arithmetic.
void ReseedFromInterview(int32_t number, int32_t position, int32_t secondPosition) {
    const int32_t seed = AddWrap(AddWrap(AbsWrap(number), secondPosition), position);
    CrtSrand(static_cast<uint32_t>(seed));
    CrtRand();
    // The C remainder: the count may be 0 or negative for a negative seed.
    const int32_t warmUp = ModInt32(AddWrap(seed, 1), 10) + 1;
    for (int32_t i = 0; i < warmUp; ++i) CrtRand();
}

} // namespace

CMasqueLanguage::CMasqueLanguage(CMasqueSaisie* saisie, int position, int secondPosition,
                                 CMasqueLanguageContext* context, CElement* element)
    : m_pQuestionnaire(saisie ? saisie->m_pQuestionnaire : nullptr),
      m_pSaisie(saisie),
      m_pContext(context),
      m_pElement(element),
      m_position(position),
      m_secondPosition(secondPosition) {
    m_pKelControl = PackageOfElement(m_pQuestionnaire, element);
    if (saisie) m_currentQuestion = QuestionAtPosition(*saisie, position);
    if (!g_surveyTable) BuildKeywordTable();
    ReseedFromInterview(saisie ? saisie->m_nSeed : 0, position, secondPosition);
}

CMasqueLanguage::CMasqueLanguage(CQuestionnaire* questionnaire, int questionID) : m_pQuestionnaire(questionnaire) {
    int index = -1;
    if (questionnaire && !questionnaire->FindQuestionIndexByID(questionID, &index)) index = -1;
    m_currentQuestion = index;
    if (!g_surveyTable) BuildKeywordTable();
}

CMasqueLanguage::~CMasqueLanguage() = default;

CQuestion* CMasqueLanguage::QuestionIn(const CQuestionnaire* questionnaire, int index) {
    if (!questionnaire || index < 0 || static_cast<size_t>(index) >= questionnaire->Questions.size()) return nullptr;
    return questionnaire->Questions[static_cast<size_t>(index)];
}

bool CMasqueLanguage::HasCurrentKel() { return CTazmoLanguage::HasCurrentKel() || m_pKelControl != nullptr; }

bool CMasqueLanguage::LookupName(const CString& name, CKeyword** keyword) {
    if (!g_surveyTable) return false;
    auto found = g_surveyTable->find(name);
    if (found == g_surveyTable->end()) return false;
    *keyword = &found->second;
    return true;
}

void CMasqueLanguage::AssignValue(CToken* target, CToken* source) {
    if (target == source || source->m_type == VT_Question) return;
    if (source->m_type == VT_Response) target->CopyValueWith(*source, &CMasqueLanguage::CloneModality);
    else target->CopyValue(*source);
}

LCID CMasqueLanguage::GetLocaleId() {
    if (m_pSaisie) return m_pSaisie->m_lcid;
    return m_pQuestionnaire ? m_pQuestionnaire->CurrentLanguage : CTazmoLanguage::GetLocaleId();
}

int CMasqueLanguage::GetRandomSeed() { return m_pSaisie ? m_pSaisie->m_nSeed : 0; }

int CMasqueLanguage::GetRandomSeedOffset() { return AddWrap(m_position, m_secondPosition); }

bool CMasqueLanguage::Execute(CodeVector* code, CToken** result, int* runError, void* context) {
    m_writeBuffer.Empty();
    return CTazmoLanguage::Execute(code, result, runError, context);
}

CObject* CMasqueLanguage::CloneModality(const CObject* source) {
    const auto* modality = dynamic_cast<const CMasqueModality*>(source);
    return modality ? new CMasqueModality(*modality) : nullptr;
}

void CMasqueLanguage::BuildKeywordTable() {
    if (g_surveyTable) return;
    auto table = std::make_unique<KeywordTable>();
    for (const SurveyKeywordRow& row : SurveyKeywordRows()) {
        const CKeyword definition(row.kind, row.id, row.appliesTo, row.signature, row.resultMask, row.handler);
        auto [entry, inserted] = table->try_emplace(CString(row.name), definition);
        if (!inserted) AppendAlternative(entry->second, definition);
    }
    g_surveyTable = table.release();
}

void CMasqueLanguage::FreeKeywordTable() {
    delete g_surveyTable;
    g_surveyTable = nullptr;
}

const KeywordTable* CMasqueLanguage::GetSurveyKeywordTable() { return g_surveyTable; }

void CMasqueLanguage::AppendAlternative(CKeyword& first, const CKeyword& alternative) {
    CKeyword* last = &first;
    while (last->m_next) last = last->m_next;
    last->m_next = new CKeyword(alternative);
}
