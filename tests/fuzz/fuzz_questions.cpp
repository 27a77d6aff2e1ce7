// libFuzzer target: the question element readers over a text, with the link,
// order and code walks over what they read, and the question record's archive
// form, read from the text's bytes or written and read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CArchiveException.h"
#include "platform/CException.h"
#include "survey/CArchiveVersion.h"
#include "survey/CMarkup.h"
#include "survey/CModalite.h"
#include "survey/CQuestion.h"
#include "survey/CQuestionnaire.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

constexpr int32_t kVersions[] = {402, 403, 404, 405, 406, 409, 501, 502, 503};
// Nesting the harness follows; the survey reader of the model sets its own.
constexpr int kMaxDepth = 64;

std::string Stored(CQuestion& q, int32_t version) {
    CArchiveVersion ar;
    ar.m_nVersion = version;
    q.Serialize(ar);
    return std::string(ar.GetStoredBytes());
}

// What a question writes reads back whole; from the second writing on (the
// first bound settles once MinResponse is fixed) the form stays the same.
std::string LoadedAndStored(const std::string& bytes, int32_t version) {
    CArchiveVersion in(bytes);
    in.m_nVersion = version;
    CQuestion back;
    back.Serialize(in);
    Require(in.GetRemaining() == 0);
    return Stored(back, version);
}

void CheckRoundTrip(CQuestion& q, int32_t version) {
    const std::string second = LoadedAndStored(Stored(q, version), version);
    Require(LoadedAndStored(second, version) == second);
}

// The Questions child of the main element, nested questions one level deeper.
void ReadQuestions(CMarkup& xml, CQuestionnaire& survey, int depth) {
    if (depth > kMaxDepth || !xml.FindChildElem(u"Questions")) return;
    xml.IntoElem();
    while (xml.FindChildElem(u"Question")) {
        xml.IntoElem();
        auto* q = new CQuestion;
        q->LoadFromXml(xml, survey.DefaultLanguage);
        q->Level = static_cast<int16_t>(depth);
        survey.AddQuestion(q);
        ReadQuestions(xml, survey, depth + 1);
        xml.OutOfElem();
    }
    xml.OutOfElem();
}

void WalkQuestions(CQuestionnaire& survey) {
    survey.ResolveLinks();
    for (int i = 0; i < static_cast<int>(survey.Questions.size()); ++i) {
        CQuestion& q = *survey.GetQuestionAt(i);
        CDWordArray ids;
        q.GetModalityIDs(ids);
        CObArray copies;
        q.CopyModalities(copies);
        Require(copies.GetSize() == ids.GetSize());
        CQuestion::SortModalities(q, copies, &ids);
        for (int k = 0; k < ids.GetSize(); ++k)
            Require(static_cast<DWORD>(static_cast<CModalite*>(copies[k])->ID) == ids[k]);
        CObjet::DeleteAll(copies);
        CStringArray codes;
        int width = 0;
        CQuestion::GetResponseCodes(q, codes, width, u"99", CString());
        for (const CString& code : codes) Require(code.GetLength() >= width);
        VariableKind kind;
        int dimensions;
        survey.GetVariableInfo(i, true, &kind, &dimensions);
        int found;
        Require(survey.FindQuestionByShortcut(q.Shortcut, &found) && found <= i);
        Require(survey.FindQuestionIndexByID(q.ID, &found) && found >= i);
        q.GetCaption();
        for (int32_t version : kVersions) CheckRoundTrip(q, version);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > 65536) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
    if (data[0] & 1) {
        // A question record of a stream version.
        CArchiveVersion in(rest);
        in.m_nVersion = kVersions[data[1] % std::size(kVersions)];
        CQuestion q;
        try {
            q.Serialize(in);
        } catch (const CArchiveException&) {
            return 0;
        }
        CheckRoundTrip(q, in.m_nVersion);
        return 0;
    }
    CMarkup xml;
    if (!xml.SetDoc(CString::FromUtf8(rest)) || !xml.FindElem()) return 0;
    CQuestionnaire survey;
    survey.DefaultLanguage = 1033;
    survey.CurrentLanguage = data[1] & 1 ? 1036 : 1033;
    ReadQuestions(xml, survey, 1);
    WalkQuestions(survey);
    return 0;
}
