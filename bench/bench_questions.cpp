// Benchmark of the question readers over a survey-sized text (2,000 questions
// with options, about 5 MB) beside pugixml's bare parse of the same text, of
// the whole survey reader over that survey with routings, screens and options,
// and of writing and reading the archive of those questions.
#include <pugixml.hpp>

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "platform/CObArray.h"
#include "platform/CString.h"
#include "survey/CArchiveVersion.h"
#include "survey/CMarkup.h"
#include "survey/CQuestion.h"
#include "survey/CQuestionnaire.h"

namespace {

const int kQuestions = 2000;
// Ids of options and controls are question * 100 + number, so this must stay below 100 for the ids
// to stay distinct. It must also be at least 3, because the routings of the whole survey name
// options 01, 02 and 03 of their question.
const int kOptions = 6;

// The own text of the default language, then two translations.
void Translated(std::string& x, std::string_view element, std::string_view text) {
    // Both arguments go in unescaped, so callers must pass text that is already valid XML content.
    // For "Option 101" the element holds that text with an escaped ampersand behind it, then a
    // child for language 1036 with a character reference and one for 1031, which gives a reader
    // entities to decode and mixed content to separate.
    x.append("<").append(element).append(">").append(text).append(" &amp; more<text Lid=\"1036\">");
    x.append(text).append(" (fr) &#233;</text><text Lid=\"1031\">").append(text).append(" (de)</text></");
    x.append(element).append(">\r\n");
}

// Closed questions with captions by language and options; every tenth one
// takes the options of the question before it. The whole survey adds a routing
// per question and the sections after the questions.
std::string SurveyText(bool whole) {
    std::string x = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Survey><Questions>\r\n";
    // The text so far ends with the Questions start tag and a line break, 11 + 2 = 13 characters,
    // so this puts the languages just before that tag. A change to the end of the first string
    // needs a change to the 13.
    if (whole)
        x.insert(x.size() - 13, "<Languages><Language ID=\"1033\" Default=\"1\"/><Language ID=\"1036\"/>"
                                "<Language ID=\"1031\"/></Languages>\r\n");
    for (int q = 1; q <= kQuestions; ++q) {
        const std::string n = std::to_string(q);
        x.append("<Question ID=\"").append(n).append("\" Shortcut=\"Q").append(n);
        x.append("\" ElementType=\"question\" QuestionType=\"closed\" MaxResponse=\"3\" MinResponse=\"1\" "
                 "AllowDK=\"0\" Visible=\"1\" Translated=\"true\" Quota=\"0\" Versions=\"1;2;3\">\r\n");
        Translated(x, "LongCaption", "How satisfied are you with the service number " + n + "?");
        Translated(x, "ShortCaption", "Satisfaction " + n);
        x.append("<Importation Type=\"0\" Closed=\"0\" Parameter=\"\" DB=\"\" Invisible=\"false\"/>\r\n");
        // LinkSource is written for every question, but LinkType is 1 just for each tenth:
        // question 10 links to 9, question 20 to 19. A linked question still carries six options
        // of its own, so the text has the same shape throughout.
        x.append("<Modalities LinkType=\"").append(q % 10 == 0 ? "1" : "0").append("\" LinkSource=\"");
        x.append(std::to_string(q - 1)).append("\" RotationType=\"0\">\r\n");
        for (int m = 1; m <= kOptions; ++m) {
            // Option 3 of question 12 gets id 1203, factor 3.5 and EC "E1203". The last option of
            // each question is the exclusive one.
            const std::string id = std::to_string(q * 100 + m);
            x.append("<Modality ID=\"").append(id).append("\" Exclusive=\"").append(m == kOptions ? "true" : "false");
            x.append("\" Behaviour=\"0\" Factor=\"").append(std::to_string(m)).append(".5\" EC=\"E").append(id);
            x.append("\" Deleted=\"0\" Selectable=\"1\" BaseType=\"0\" Translated=\"true\" Versions=\"1;2\">");
            Translated(x, "ShortCaption", "Option " + id);
            x.append("</Modality>\r\n");
        }
        x.append("</Modalities>\r\n");
        if (whole) {
            // Each question gets two routings, told apart by the sign of the id. For question 7,
            // routing 7 targets question 8 under a text condition on Q7 and Q1, while routing -7
            // targets question 7 itself, with responses 701 and 702 as its condition and 703
            // ignored.
            x.append("<Routings><Routing ID=\"").append(n).append("\" Type=\"0\" TargetQuestion=\"");
            x.append(std::to_string(q + 1)).append("\"><Condition>??Q").append(n);
            x.append("?? = 1 And ??Q1?? &lt;&gt; 2</Condition></Routing>\r\n");
            x.append("<Routing ID=\"-").append(n).append("\" Type=\"4\" TargetQuestion=\"").append(n);
            x.append("\"><Condition ConditionType=\"100\" Responses=\"").append(n).append("01;").append(n);
            x.append("02\"/><Ignored Gui=\"1\">").append(n).append("03</Ignored></Routing></Routings>\r\n");
        }
        x.append("</Question>\r\n");
    }
    x.append("</Questions>\r\n");
    if (whole) {
        x.append("<ErrorMessages><ErrorMessage ID=\"103301\">Please answer.</ErrorMessage></ErrorMessages>\r\n");
        x.append("<ScreenGroups><ScreenGroup ID=\"1\" Name=\"Web\"><Template>ScreenScript = \"true\" "
                 "</Template><IO>Skin = \"1\" ResponseSkin = \"s\" </IO><Screens>\r\n");
        for (int q = 1; q <= kQuestions; ++q) {
            const std::string n = std::to_string(q);
            x.append("<Screen ID=\"").append(n).append("\" Name=\"S").append(n);
            x.append("\"><IO>IsHeader = \"1\" Header = \"&lt;h1&gt;\" </IO><Controls>\r\n");
            // Number 0 is the control of the question itself, with type 1 and response 0; the
            // others have type 2 and reuse the option's id as both control id and response. That
            // makes 7 controls a screen and 14,000 in the survey.
            for (int m = 0; m <= kOptions; ++m) {
                x.append("<Control ID=\"").append(std::to_string(q * 100 + m)).append("\" Type=\"");
                x.append(m == 0 ? "1" : "2").append("\" Question=\"").append(n).append("\" Response=\"");
                x.append(m == 0 ? "0" : std::to_string(q * 100 + m));
                x.append("\" X=\"10\" Y=\"20\" W=\"300\" H=\"20\"><Caption>c</Caption></Control>\r\n");
            }
            x.append("</Controls></Screen>\r\n");
        }
        x.append("</Screens></ScreenGroup></ScreenGroups>\r\n<Resources><Resource ID=\"1\" Type=\"1\">"
                 "<Path>images\\logo.png</Path></Resource></Resources>\r\n");
        x.append("<InternetOptions Name=\"io\"><Buttons Pos=\"2\"><NextProp>n</NextProp></Buttons>"
                 "<Page Width=\"800\"/><Exit><Final>Thanks</Final></Exit></InternetOptions>\r\n");
    }
    x.append("</Survey>\r\n");
    return x;
}

const CString& QuestionsText() {
    // Built on the first call and shared by the benchmarks that follow. Callers fetch it before
    // their timing loop, so building the text is not part of what they measure.
    static const CString text = CString::FromUtf8(SurveyText(false));
    return text;
}

const CString& WholeSurveyText() {
    static const CString text = CString::FromUtf8(SurveyText(true));
    return text;
}

// The length counts UTF-16 code units of two bytes each. The pugixml benchmark also passes this
// value as its buffer size, so it must remain the exact byte length and not an estimate.
int64_t TextBytes() { return int64_t(QuestionsText().GetLength()) * 2; }

// Expects a document freshly set, with its position at the start, and an empty survey. Each
// IntoElem has its OutOfElem; without the one at the end of the loop, the next search would look
// for a Question inside the question just read.
void ReadQuestions(CMarkup& xml, CQuestionnaire& survey) {
    xml.FindElem(u"Survey");
    xml.FindChildElem(u"Questions");
    xml.IntoElem();
    while (xml.FindChildElem(u"Question")) {
        xml.IntoElem();
        auto* q = new CQuestion;
        q->LoadFromXml(xml, 1033);
        // The survey takes the pointer over here, and nothing in this function deletes the
        // question afterwards.
        survey.AddQuestion(q);
        xml.OutOfElem();
    }
    xml.OutOfElem();
    // Runs once after the loop, when all questions have been added, so a link can be matched
    // against the complete survey.
    survey.ResolveLinks();
}

void BM_PugixmlParse(benchmark::State& state) {
    const CString& text = QuestionsText();
    for (auto _ : state) {
        // The document is created and destroyed within each pass, so the time includes freeing the
        // tree. The source buffer is const, so pugixml works on a copy of its own, and the UTF-16
        // conversion is measured too.
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(text.GetString(), size_t(TextBytes()), pugi::parse_default,
                                                 pugi::encoding_utf16_le));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * TextBytes());
}
BENCHMARK(BM_PugixmlParse)->Unit(benchmark::kMillisecond);

void BM_ReadQuestions(benchmark::State& state) {
    const CString& text = QuestionsText();
    for (auto _ : state) {
        // Reading moves the position in the markup, so each pass sets the text again. The time
        // therefore covers the parse, the building of the questions and their links, and the
        // destruction of both objects.
        CMarkup xml;
        xml.SetDoc(text);
        CQuestionnaire survey;
        ReadQuestions(xml, survey);
        benchmark::DoNotOptimize(survey.Questions.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * TextBytes());
}
BENCHMARK(BM_ReadQuestions)->Unit(benchmark::kMillisecond);

void BM_LoadWholeSurvey(benchmark::State& state) {
    const CString& text = WholeSurveyText();
    for (auto _ : state) {
        CQuestionnaire survey;
        benchmark::DoNotOptimize(survey.LoadFromText(text));
        benchmark::DoNotOptimize(survey.Screens.size());
    }
    // This text is longer than the one TextBytes measures, so the size is worked out from the text
    // itself.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.GetLength()) * 2);
}
BENCHMARK(BM_LoadWholeSurvey)->Unit(benchmark::kMillisecond);

// The questions as an object array, which the archive writes and reads.
struct Archived {
    CQuestionnaire survey;
    CObArray questions;
    std::string bytes;
    Archived() {
        CMarkup xml;
        xml.SetDoc(QuestionsText());
        ReadQuestions(xml, survey);
        // The array receives the same pointers that the survey holds. Deleting through this array
        // would leave the survey with dangling ones, unlike in the read benchmark, where the
        // array's questions belong to nobody else.
        for (CQuestion* q : survey.Questions) questions.Add(q);
        CArchiveVersion ar;
        ar.SerializeArray(questions, RuntimeClassOf<CQuestion>());
        bytes = ar.GetStoredBytes();
    }
};

const Archived& ArchivedQuestions() {
    static const Archived archived;
    return archived;
}

void BM_ArchiveWriteQuestions(benchmark::State& state) {
    const Archived& a = ArchivedQuestions();
    for (auto _ : state) {
        CArchiveVersion ar;
        // A default-constructed archive stores, and one built over bytes loads. SerializeArray
        // serves both directions and so takes a non-const array, which is why the cast is needed
        // here.
        ar.SerializeArray(const_cast<CObArray&>(a.questions), RuntimeClassOf<CQuestion>());
        benchmark::DoNotOptimize(ar.GetStoredBytes().size());
    }
    // The rate counts archive bytes, not survey text, so it compares with the archive read
    // benchmark but not directly with the parsing ones.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(a.bytes.size()));
}
BENCHMARK(BM_ArchiveWriteQuestions)->Unit(benchmark::kMillisecond);

void BM_ArchiveReadQuestions(benchmark::State& state) {
    const Archived& a = ArchivedQuestions();
    for (auto _ : state) {
        CArchiveVersion ar(std::string_view(a.bytes));
        CObArray questions;
        ar.SerializeArray(questions, RuntimeClassOf<CQuestion>());
        benchmark::DoNotOptimize(questions.GetSize());
        // Loading creates new questions on each pass, and they must be deleted here or memory
        // would grow with the iterations. Their deletion is part of the measured time.
        CObjet::DeleteAll(questions);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(a.bytes.size()));
}
BENCHMARK(BM_ArchiveReadQuestions)->Unit(benchmark::kMillisecond);

} // namespace
