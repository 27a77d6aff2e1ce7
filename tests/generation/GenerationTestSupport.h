// What the generation tests share: packages built in memory, a stand-in for the
// interview's output conditions, and recording text passes.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "generation/KelGenerator.h"
#include "generation/KelOutputConditions.h"
#include "kel/CKelControl.h"
#include "platform/CString.h"

class CElement;
class CMasqueSaisie;

// One content as a test writes it.
struct ContentSpec {
    using Attributes = std::vector<std::pair<CString, CString>>;
    ContentSpec(int type, int mode, int position, CString fileName, CString yield = CString(),
                Attributes attributes = {})
        : type(type), mode(mode), position(position), fileName(std::move(fileName)), yield(std::move(yield)),
          attributes(std::move(attributes)) {}

    int type;
    int mode;
    int position;
    CString fileName;
    CString yield;
    Attributes attributes; // in the order given; the map sorts them
};

// Appends an output and its contents to the package.
CKelControlOutput& AddOutput(CKelControl& package, const CString& id, const CString& condition,
                             const std::vector<ContentSpec>& contents, bool defaultGeneration = false);
// A new content filled from the spec (owned by the caller).
CKelControlContent MakeContent(const ContentSpec& spec);

// Conditions answered from a table, with a response tree of the given
// questions (one question ID per record, -1 for a record without question).
class TableConditions : public KelOutputConditions {
public:
    TableConditions() = default;
    TableConditions(std::map<CString, Outcome> outcomes, std::vector<int> recordQuestions = {})
        : m_outcomes(std::move(outcomes)), m_recordQuestions(std::move(recordQuestions)) {}

    int QuestionAt(int startPosition) override;
    // A condition missing from the table does not hold.
    Outcome Test(const CString& condition, int questionId) override;

    // Each tested condition with the question it was tested for, in order.
    std::vector<std::pair<CString, int>> m_tested;

private:
    std::map<CString, Outcome> m_outcomes;
    std::vector<int> m_recordQuestions;
};

// One call of the text passes.
struct Expansion {
    std::string text;
    CMasqueSaisie* interview;
    int startPosition;
    CElement* element;
    int depth;
};

// Installs the given text passes (none: null) for its lifetime; the passes
// installed before come back when it goes.
class ScopedPasses {
public:
    explicit ScopedPasses(CKelControl::TextExpander passes);
    ~ScopedPasses();
    ScopedPasses(const ScopedPasses&) = delete;
    ScopedPasses& operator=(const ScopedPasses&) = delete;

private:
    CKelControl::TextExpander m_before;
};

// Installs text passes that turn a text into "<" text ">" and record each call.
class RecordingPasses {
public:
    RecordingPasses();
    ~RecordingPasses();
    RecordingPasses(const RecordingPasses&) = delete;
    RecordingPasses& operator=(const RecordingPasses&) = delete;

    // The texts expanded so far, in order.
    std::vector<std::string> Texts() const;
    const std::vector<Expansion>& Calls() const;

private:
    ScopedPasses m_installed;
};

// The generation of a test: every argument with a value of its own, the
// results kept beside it.
struct GenerationRun {
    CString outputId = u"(unset)";
    CString head = u"H:";
    CString placeholder = u"P:";
    CString foot = u"F:";
    bool defaultGeneration = false;

    KelGenerateResult Run(const CKelControl& package, CElement* element, const CString& requestedId,
                          KelOutputConditions& conditions, int startPosition = -1,
                          const CString& resourceBase = u"../Resources/Survey/",
                          CMasqueSaisie* interview = nullptr);
};
