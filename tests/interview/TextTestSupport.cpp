// TextTestSupport: the text-pass tests' interview.
#include "tests/interview/TextTestSupport.h"

#include <gtest/gtest.h>

#include "kel/CKelControl.h"
#include "survey/CMediaResource.h"
#include "survey/CModalite.h"
#include "survey/CQuestion.h"
#include "tests/interview/ScriptTestSupport.h"

namespace {

struct Captions {
    const char16_t* shortcut;
    // A null ends the list early, for a question with fewer than three options.
    const char16_t* captions[3];
};
const Captions kCaptions[] = {
    {u"Q1", {u"Yes", u"No", u"Maybe"}},
    {u"MULTI", {u"Yes", u"No", u"Maybe"}},
    {u"BRANDS", {u"Alpha", u"Beta", u"Gamma"}},
    {u"LIKES", {u"Like", u"Dislike", nullptr}},
};

} // namespace

// The order matters: the survey must be read before its options can get captions, and the package
// resource is added before the interview is created on the survey.
TextFixture::TextFixture() {
    // EXPECT, since the ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(ReadSurvey(survey, kScriptSurvey));
    for (const Captions& c : kCaptions)
        for (int i = 0; i < 3 && c.captions[i]; ++i)
            Option(c.shortcut, i).SetCaption(survey.DefaultLanguage, c.captions[i]);
    auto* package = new CKelControl;
    package->m_name = u"P";
    package->m_author = u"A";
    auto* resource = new CMediaResource;
    resource->Type = CMediaResource::kPackageType;
    resource->SetPackage(package);
    // The index given back ties the element to the package, whose name and author appear in the
    // red error block.
    packageResource = survey.AddResource(resource);
    element.Resource = packageResource;
    element.Response = 7;
    saisie = std::make_unique<CMasqueSaisie>(&survey);
    EXPECT_TRUE(saisie->StartInterview());
}

// ProcessText changes the string in place, so the text is copied into a CString first.
std::string TextFixture::Expand(const char16_t* text, int position, bool withElement, int depth) {
    CString expanded(text);
    saisie->ProcessText(expanded, position, 7, withElement ? &element : nullptr, depth);
    return expanded.ToUtf8();
}

// The shortcut must exist in the survey, as its index is used directly.
CQuestion& TextFixture::Question(const char16_t* shortcut) {
    return *survey.Questions[static_cast<size_t>(IndexOf(survey, shortcut))];
}

// i counts from 0, while the index in a response's JSON counts from 1.
CModalite& TextFixture::Option(const char16_t* shortcut, int i) {
    return *static_cast<CModalite*>(Question(shortcut).Modalities[i]);
}

// Gives the position that Expand takes, which is found in the interview and not in the survey's
// question list.
int TextFixture::Record(const char16_t* shortcut, int occurrence) const {
    return RecordOf(*saisie, shortcut, occurrence);
}
