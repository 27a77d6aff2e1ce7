// TextTestSupport: an interview over the script survey with captions, a KEL
// element whose package is P by A, a recording host, and the text passes run
// over a text as one call.
#pragma once

#include <memory>
#include <string>

#include "interview/CMasqueSaisie.h"
#include "survey/CElement.h"
#include "survey/CQuestionnaire.h"
#include "tests/support/HostRecorder.h"
#include "tests/support/FixedClock.h"

class CModalite;
class CQuestion;

// The script survey (ScriptTestSupport.h) with the captions Yes, No, Maybe on
// the options of Q1 and MULTI, Alpha, Beta, Gamma on BRANDS and Like, Dislike
// on LIKES; a started interview at the fixed clock, without host.
struct TextFixture {
    TextFixture();

    // ProcessText over the text at the position with the item number 7, with
    // the KEL element or none.
    std::string Expand(const char16_t* text, int position = -1, bool withElement = true, int depth = 0);
    void WithHost() { saisie->m_pHost = &host; }

    CQuestion& Question(const char16_t* shortcut);
    CModalite& Option(const char16_t* shortcut, int i);
    // The record of the occurrence of the question.
    int Record(const char16_t* shortcut, int occurrence = 0) const;

    FixedClock clock{1700000000};
    CQuestionnaire survey;
    std::unique_ptr<CMasqueSaisie> saisie;
    HostRecorder host;
    CElement element; // Resource: the package resource; Response 7
    int packageResource = -1;
};
