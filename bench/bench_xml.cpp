// Benchmark of a survey-sized XML read (2,000 questions with options, about 5 MB) through
// CMarkup and the reading helpers, beside pugixml's bare parse of the same text.
#include <pugixml.hpp>

#include <benchmark/benchmark.h>

#include <string>

#include "platform/CString.h"
#include "survey/CMarkup.h"
#include "survey/XmlReading.h"

namespace {

// Generates one survey text and measures what it costs to parse it and to walk through it. The
// text is built once as UTF-16 and converted once to UTF-8, and all benchmarks share these two
// strings. Two of them time pugixml alone, one for each encoding; BM_CMarkupSetDoc times the parse
// through CMarkup, and BM_CMarkupReadSurvey adds the walk of ReadSurvey to it. All four report
// their rate against the size in UTF-8, so their figures can be compared although the input
// differs in width.
const int kQuestions = 2000;
const int kOptions = 6;

void AddTranslated(std::string& x, const char* element, const std::string& text) {
    // The pieces are plain pointers into the arguments, so nothing is joined in temporary strings.
    // The translations come after the own text, inside the same element.
    for (const char* piece : {"<", element, ">", text.c_str(), " &amp; more<text Lid=\"1036\">", text.c_str(),
                              " (fr) &#233;</text><text Lid=\"1031\">", text.c_str(), " (de)</text></", element,
                              ">\r\n"})
        x += piece;
}

// The shape of the survey definition: questions with captions by language, options and routings.
const CString& SurveyText() {
    static const CString text = [] {
        std::string x = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Survey Full=\"1\" MaxQuestionID=\"2000\" "
                        "MaxResponseID=\"24000\">\r\n<Languages><Language ID=\"1033\" Default=\"true\"/>"
                        "<Language ID=\"1036\"/><Language ID=\"1031\"/></Languages>\r\n<Questions>\r\n";
        for (int q = 1; q <= kQuestions; ++q) {
            const std::string n = std::to_string(q);
            x += "<Question ID=\"" + n + "\" Shortcut=\"Q" + n +
                 "\" ElementType=\"question\" QuestionType=\"closed\" MaxResponse=\"3\" MinResponse=\"1\" "
                 "AllowDK=\"0\" Visible=\"1\" Translated=\"true\" Quota=\"0\" Versions=\"1;2;3\">\r\n";
            AddTranslated(x, "LongCaption", "How satisfied are you with the service number " + n + "?");
            AddTranslated(x, "ShortCaption", "Satisfaction " + n);
            x += "<Importation Type=\"0\" Closed=\"0\" Parameter=\"\" DB=\"\" Invisible=\"false\"/>\r\n";
            x += "<Modalities LinkType=\"0\" LinkSource=\"-1\" RotationType=\"0\">\r\n";
            for (int m = 1; m <= kOptions; ++m) {
                // Question 7 has the options 701 to 706, unique while there are fewer than 100 to
                // a question.
                const std::string id = std::to_string(q * 100 + m);
                // Only the last option is exclusive. The factors run from 1.5 to 6.5, so the
                // reader has to parse real decimals.
                x += "<Modality ID=\"" + id + "\" Exclusive=\"" + (m == kOptions ? "true" : "false") +
                     "\" Behaviour=\"0\" Factor=\"" + std::to_string(m) + ".5\" EC=\"E" + id +
                     "\" Deleted=\"0\" Selectable=\"1\" BaseType=\"0\" Translated=\"true\" Versions=\"1;2\">";
                AddTranslated(x, "ShortCaption", "Option " + id);
                x += "</Modality>\r\n";
            }
            // The condition is full of escapes: once decoded, that of question 7 reads Q7 = 1 & Q7
            // <> 2.
            x += "</Modalities>\r\n<Routings><Routing ID=\"" + n + "\" Type=\"1\" Target=\"" + std::to_string(q + 1) +
                 "\"><Condition>Q" + n + " = 1 &amp; Q" + n + " &lt;&gt; 2</Condition></Routing></Routings>\r\n";
            x += "</Question>\r\n";
        }
        x += "</Questions>\r\n</Survey>\r\n";
        return CString::FromUtf8(x);
    }();
    return text;
}

const std::string& SurveyUtf8() {
    // Also serves as the common measure of size, even for the benchmarks that read the UTF-16
    // text.
    static const std::string bytes = SurveyText().ToUtf8();
    return bytes;
}

// What the element readers do with a per-language element: own text, then each translation.
void ReadTranslated(CMarkup& xml, const char16_t* name, int* sum) {
    // A missing element adds nothing and leaves the position where it was needed for the next
    // search.
    if (!xml.FindChildElem(name)) return;
    *sum += xml.GetChildText().GetLength();
    // The own text was taken just before, while the element was still the child last found. From
    // here on its text elements are the children searched.
    xml.IntoElem();
    while (xml.FindChildElem(u"text")) {
        xml.IntoElem();
        int lid;
        GetAttribInt(xml, u"Lid", 0, &lid);
        *sum += lid + xml.GetData().GetLength();
        // Goes back up so that the next search finds the following translation and not something
        // inside this one.
        xml.OutOfElem();
    }
    xml.OutOfElem();
}

// Returns a sum of ids and text lengths, so that the reading has a result that depends on the
// data. It is -1 if Survey or Questions is missing.
int ReadSurvey(CMarkup& xml) {
    int sum = 0, i;
    int16_t s;
    bool b;
    double d;
    CString t;
    if (!xml.FindElem(u"Survey")) return -1;
    GetAttribInt(xml, u"MaxQuestionID", 0, &i);
    // The sections are asked for in document order, because each search goes on from the child
    // found before. The languages may be absent, the questions may not.
    if (xml.FindChildElem(u"Languages")) {
        xml.IntoElem();
        while (xml.FindChildElem(u"Language")) {
            xml.IntoElem();
            GetAttribInt(xml, u"ID", 0, &i);
            GetAttribBool(xml, u"Default", false, &b);
            xml.OutOfElem();
        }
        xml.OutOfElem();
    }
    if (!xml.FindChildElem(u"Questions")) return -1;
    xml.IntoElem();
    while (xml.FindChildElem(u"Question")) {
        xml.IntoElem();
        GetAttribInt(xml, u"ID", 0, &i);
        sum += i;
        // The shared locals are overwritten by each read and mostly dropped; what counts is the
        // cost of finding and converting the attributes.
        GetAttribString(xml, u"Shortcut", &t);
        GetAttribString(xml, u"ElementType", &t);
        GetAttribString(xml, u"QuestionType", &t);
        GetAttribInt(xml, u"AllowDK", 0, &i);
        GetAttribShort(xml, u"MaxResponse", 1, &s);
        GetAttribShort(xml, u"MinResponse", 0, &s);
        GetAttribInt(xml, u"Visible", 1, &i);
        GetAttribBool(xml, u"Translated", true, &b);
        GetAttribInt(xml, u"Quota", 0, &i);
        GetAttribString(xml, u"Versions", &t);
        // The captions follow the order in which the text was generated, long before short, like
        // the child elements after them.
        ReadTranslated(xml, u"LongCaption", &sum);
        ReadTranslated(xml, u"ShortCaption", &sum);
        if (xml.FindChildElem(u"Importation")) {
            xml.IntoElem();
            GetAttribShort(xml, u"Type", 0, &s);
            GetAttribShort(xml, u"Closed", 0, &s);
            GetAttribString(xml, u"Parameter", &t);
            GetAttribString(xml, u"DB", &t);
            GetAttribBool(xml, u"Invisible", false, &b);
            xml.OutOfElem();
        }
        if (xml.FindChildElem(u"Modalities")) {
            xml.IntoElem();
            GetAttribShort(xml, u"LinkType", 0, &s);
            GetAttribInt(xml, u"LinkSource", -1, &i);
            GetAttribShort(xml, u"RotationType", 0, &s);
            while (xml.FindChildElem(u"Modality")) {
                xml.IntoElem();
                GetAttribInt(xml, u"ID", 0, &i);
                // The option ids alone add up to 1200642000, within the int limit of 2147483647.
                // With kQuestions at 4000 the sum would overflow.
                sum += i;
                GetAttribBool(xml, u"Exclusive", false, &b);
                GetAttribShort(xml, u"Behaviour", 0, &s);
                GetAttribDouble(xml, u"Factor", 0.0, &d);
                GetAttribString(xml, u"EC", &t);
                GetAttribBool(xml, u"Deleted", false, &b);
                GetAttribBool(xml, u"Selectable", true, &b);
                GetAttribShort(xml, u"BaseType", 0, &s);
                GetAttribBool(xml, u"Translated", true, &b);
                GetAttribString(xml, u"Versions", &t);
                ReadTranslated(xml, u"ShortCaption", &sum);
                xml.OutOfElem();
            }
            xml.OutOfElem();
        }
        if (xml.FindChildElem(u"Routings")) {
            xml.IntoElem();
            while (xml.FindChildElem(u"Routing")) {
                xml.IntoElem();
                GetAttribInt(xml, u"ID", 0, &i);
                // Fetches the text without stepping into Condition, so no OutOfElem is needed for
                // it. The empty string is the default.
                ReadChildText(xml, u"Condition", CString(), &t);
                sum += t.GetLength();
                xml.OutOfElem();
            }
            xml.OutOfElem();
        }
        xml.OutOfElem();
    }
    xml.OutOfElem();
    return sum;
}

void BM_PugixmlParseUtf8(benchmark::State& state) {
    const std::string& bytes = SurveyUtf8();
    for (auto _ : state) {
        pugi::xml_document doc;
        // No encoding is passed, so pugixml detects it from the bytes.
        benchmark::DoNotOptimize(doc.load_buffer(bytes.data(), bytes.size()));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_PugixmlParseUtf8)->Unit(benchmark::kMillisecond);

void BM_PugixmlParseUtf16(benchmark::State& state) {
    const CString& text = SurveyText();
    for (auto _ : state) {
        pugi::xml_document doc;
        // The length counts 16-bit units, hence the doubling to bytes. In its default build
        // pugixml stores UTF-8, so this run includes a conversion that the UTF-8 run does not
        // need.
        benchmark::DoNotOptimize(doc.load_buffer(text.GetString(), size_t(text.GetLength()) * 2,
                                                 pugi::parse_default, pugi::encoding_utf16_le));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(SurveyUtf8().size()));
}
BENCHMARK(BM_PugixmlParseUtf16)->Unit(benchmark::kMillisecond);

void BM_CMarkupSetDoc(benchmark::State& state) {
    const CString& text = SurveyText();
    for (auto _ : state) {
        CMarkup xml;
        // Setting the document is all that is timed here; subtract it from BM_CMarkupReadSurvey to
        // estimate the walk alone.
        benchmark::DoNotOptimize(xml.SetDoc(text));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(SurveyUtf8().size()));
}
BENCHMARK(BM_CMarkupSetDoc)->Unit(benchmark::kMillisecond);

void BM_CMarkupReadSurvey(benchmark::State& state) {
    const CString& text = SurveyText();
    for (auto _ : state) {
        // A new object in each pass, because ReadSurvey has to start at the top of the document.
        CMarkup xml;
        xml.SetDoc(text);
        benchmark::DoNotOptimize(ReadSurvey(xml));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(SurveyUtf8().size()));
    // Shows the size of the document in units of a million bytes, not the amount processed over
    // all passes.
    state.counters["MB"] = double(SurveyUtf8().size()) / 1e6;
}
BENCHMARK(BM_CMarkupReadSurvey)->Unit(benchmark::kMillisecond);

} // namespace
