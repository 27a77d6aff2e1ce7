// libFuzzer target: the routing and resource readers over a text, the routing
// preparation, the property list's text forms, and the records of the small
// classes and routings read from the input's bytes or written and read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/CException.h"
#include "survey/CArchiveVersion.h"
#include "survey/CFiltre.h"
#include "survey/CGuid.h"
#include "survey/CLanguage.h"
#include "survey/CMarkup.h"
#include "survey/CMediaResource.h"
#include "survey/CPropertyList.h"
#include "survey/CQuestion.h"
#include "survey/CQuestionClass.h"
#include "survey/CQuestionnaire.h"
#include "survey/CRevision.h"
#include "survey/CVersion.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

constexpr int32_t kVersions[] = {402, 407, 408, 500, 501, 502, 503};

std::string Stored(CObjet& ob, int32_t version) {
    CArchiveVersion ar;
    ar.m_nVersion = version;
    ob.Serialize(ar);
    return std::string(ar.GetStoredBytes());
}

// What a record writes reads back whole and writes the same bytes again.
template <class T>
void CheckRoundTrip(T& record, int32_t version) {
    const std::string first = Stored(record, version);
    CArchiveVersion in(first);
    in.m_nVersion = version;
    T back;
    back.Serialize(in);
    Require(in.GetRemaining() == 0);
    Require(Stored(back, version) == first);
}

// Every value survives the text form under plain names.
void CheckPropertyList(const CPropertyList& parsed) {
    CStringArray names, values;
    parsed.GetArrays(&names, &values);
    for (int i = 0; i < names.GetSize(); ++i) names[i] = FormatText(u"n%d", i);
    CPropertyList plain;
    plain.SetArrays(names, values);
    CPropertyList back(plain.GetText());
    Require(back.Values() == plain.Values());
    CPropertyList copy(parsed);
    Require(copy.Values() == parsed.Values());
}

// A questionnaire with one question of each kind the routings look at.
void AddQuestions(CQuestionnaire& survey) {
    const int16_t kinds[][2] = {{CQuestion::Question, 1}, {CQuestion::Question, 4}, {CQuestion::Question, 5},
                                {CQuestion::Loop, 4}, {CQuestion::Loop, 1}};
    int32_t id = 1;
    for (const auto& k : kinds) {
        auto* q = new CQuestion;
        q->ID = id++;
        q->ElementType = k[0];
        q->QuestionType = k[1];
        survey.AddQuestion(q);
    }
}

// The root element read as the question of the kind picked, then as the
// holder of resources.
void FuzzXml(const CString& text, int questionIndex) {
    CMarkup xml;
    if (!xml.SetDoc(text) || !xml.FindElem()) return;
    CQuestionnaire survey;
    AddQuestions(survey);
    CFiltre::LoadRoutingsFromXml(xml, *survey.Questions[static_cast<size_t>(questionIndex)], survey);
    while (CMediaResource::LoadFromXml(xml, survey)) {
    }
    CFiltre::PrepareAll(survey);
    for (CObjet* ob : survey.Routings)
        for (int32_t version : kVersions) CheckRoundTrip(*static_cast<CFiltre*>(ob), version);
    for (int i = 0; i < static_cast<int>(survey.Resources.size()); ++i) {
        survey.GetResourceUrl(i);
        survey.GetResourcePath(i);
    }
}

template <class T>
void FuzzRecord(std::string_view bytes, int32_t version) {
    T record;
    try {
        CArchiveVersion in(bytes);
        in.m_nVersion = version;
        record.Serialize(in);
    } catch (const CException&) {
        return;
    }
    CheckRoundTrip(record, version);
}

} // namespace

// First byte: what the rest is. 0, 1 and 7: a UTF-8 text for the property
// list, the XML readers (the second byte picks the question) or the GUID
// parser; 2 to 6: a record of one class at the version the second byte picks;
// 8: an object of any model class through the object protocol.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
    const int32_t version = kVersions[data[1] % std::size(kVersions)];
    switch (data[0] % 9) {
    case 0: {
        const CString text = CString::FromUtf8(rest);
        CPropertyList list;
        list.SetCaseInsensitive(data[1] & 1);
        list.SetText(text);
        CheckPropertyList(list);
        list.SetList(text);
        CheckPropertyList(list);
        list.SetCaseInsensitive(!(data[1] & 1));
        break;
    }
    case 1: FuzzXml(CString::FromUtf8(rest), data[1] % 5); break;
    case 2: FuzzRecord<CFiltre>(rest, version); break;
    case 3: FuzzRecord<CLanguage>(rest, version); break;
    case 4: FuzzRecord<CVersion>(rest, version); break;
    case 5: FuzzRecord<CRevision>(rest, version); break;
    case 6: FuzzRecord<CQuestionClass>(rest, version); break;
    case 7: {
        const CString text = CString::FromUtf8(rest);
        CGuid guid;
        if (guid.FromString(text)) {
            CString upper = text;
            Require(guid.ToString() == upper.MakeUpper());
        }
        break;
    }
    case 8: {
        try {
            CArchiveVersion in(rest);
            in.m_nVersion = version;
            std::unique_ptr<CObject> ob(in.ReadObject(nullptr));
        } catch (const CException&) {
        }
        break;
    }
    }
    return 0;
}
