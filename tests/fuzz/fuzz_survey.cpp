// libFuzzer target: the whole survey reader over a text, then the records of
// what it read (internet options, generation settings, response records)
// written and read back at every format version.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/CString.h"
#include "survey/CArchiveVersion.h"
#include "survey/CGenerationSettings.h"
#include "survey/CInternetOptions.h"
#include "survey/CQuestion.h"
#include "survey/CQuestionnaire.h"
#include "survey/CReponse.h"
#include "survey/CScreenGroup.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

constexpr int32_t kVersions[] = {402, 500, 501, 502, 503};

template <class Write>
std::string Stored(int32_t version, Write write) {
    CArchiveVersion ar;
    ar.m_nVersion = version;
    write(ar);
    return std::string(ar.GetStoredBytes());
}

// A record read back uses every byte, and from the second writing on the
// form stays the same (the first may settle values the format narrows).
template <class T>
void CheckRoundTrip(T& record, int32_t version) {
    auto loadedAndStored = [version](const std::string& bytes) {
        CArchiveVersion in(bytes);
        in.m_nVersion = version;
        T back;
        back.Serialize(in);
        Require(in.GetRemaining() == 0);
        return Stored(version, [&back](CArchiveVersion& ar) { back.Serialize(ar); });
    };
    const std::string first = Stored(version, [&record](CArchiveVersion& ar) { record.Serialize(ar); });
    const std::string second = loadedAndStored(first);
    Require(loadedAndStored(second) == second);
}

void CheckResponseRecords(const CQuestionnaire& survey, int32_t version) {
    for (int i = -1; i <= static_cast<int>(survey.Questions.size()); ++i) {
        CReponse record;
        record.QuestionIndex = i;
        record.RoutingID = i < 0 ? -1 : i * 7;
        const std::string bytes = Stored(version, [&](CArchiveVersion& ar) { record.Serialize(ar, survey); });
        CArchiveVersion in(bytes);
        in.m_nVersion = version;
        CReponse back;
        back.Serialize(in, survey);
        Require(in.GetRemaining() == 0);
        // A question index that stood within the list comes back to a question of the same ID.
        if (i >= 0 && static_cast<size_t>(i) < survey.Questions.size())
            Require(back.QuestionIndex >= 0 && survey.Questions[size_t(back.QuestionIndex)]->ID ==
                                                   survey.Questions[size_t(i)]->ID);
        else
            Require(back.QuestionIndex == -1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CQuestionnaire survey;
    const CString input = CString::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    if (survey.LoadFromText(input) != SurveyTextResult::Loaded) {
        // Neither a text that is no document nor a refused document reads anything.
        Require(survey.Questions.empty() && survey.Languages.empty());
        return 0;
    }
    Require(!survey.Languages.empty() || survey.DefaultLanguage == 0);
    for (const CQuestion* q : survey.Questions) Require(q->Level >= 1 && q->Level <= CQuestionnaire::kMaxQuestionDepth);

    CInternetOptions& options = *survey.InternetOptions;
    const CString text = options.GetPropertyText();
    CInternetOptions fromText;
    fromText.SetPropertyText(text);
    Require(fromText.GetPropertyText() == text);
    for (int32_t version : kVersions) {
        CheckRoundTrip(options, version);
        for (CObjet* ob : survey.ScreenGroups) CheckRoundTrip(*static_cast<CScreenGroup*>(ob)->Settings, version);
        CheckResponseRecords(survey, version);
    }
    return 0;
}
