// The generation tests' shared helpers.
#include "tests/generation/GenerationTestSupport.h"

#include <memory>

#include "platform/CInvalidArgException.h"

namespace {

// Builds packages in memory, answers output conditions from a table and swaps the text passes for
// the length of a scope. RecordAndMark has no object to write to, so its calls land in this
// file-wide list, which RecordingPasses empties when it starts and when it ends. Two of them alive
// at once would therefore share and clear the same records.
std::vector<Expansion> g_calls;

void RecordAndMark(CString& text, CMasqueSaisie* interview, int startPosition, CElement* element, int depth) {
    // Recorded before the text is marked, so the list holds "1" where the output shows "<1>".
    g_calls.push_back({text.ToUtf8(), interview, startPosition, element, depth});
    text = u'<' + text + u'>';
}

} // namespace

CKelControlContent MakeContent(const ContentSpec& spec) {
    CKelControlContent content;
    content.m_type = spec.type;
    content.m_mode = spec.mode;
    content.m_position = spec.position;
    content.m_fileName = spec.fileName;
    content.m_yield = spec.yield;
    // A name given twice keeps its last value.
    for (const auto& [name, value] : spec.attributes) content.m_attributes[name] = value;
    return content;
}

CKelControlOutput& AddOutput(CKelControl& package, const CString& id, const CString& condition,
                             const std::vector<ContentSpec>& contents, bool defaultGeneration) {
    auto output = std::make_unique<CKelControlOutput>();
    output->m_id = id;
    output->m_condition = condition;
    output->m_defaultGeneration = defaultGeneration;
    for (const ContentSpec& spec : contents) {
        auto content = std::make_unique<CKelControlContent>(MakeContent(spec));
        // The raw pointer is stored before the release, so if push_back throws, the unique_ptr
        // still frees the content.
        output->m_contents.push_back(content.get());
        content.release();
    }
    package.m_outputs.push_back(output.get());
    // The reference is to the heap object, so it stays good when later outputs make m_outputs
    // grow.
    return *output.release();
}

int TableConditions::QuestionAt(int startPosition) {
    if (startPosition == -1) return -1;
    // The negative check comes before the cast to size_t. With records {5, -1, 17}, position 2
    // gives 17 and position 3 throws; with no records, 0 throws already.
    if (startPosition < 0 || startPosition >= static_cast<int>(m_recordQuestions.size())) ThrowInvalidArgException();
    return m_recordQuestions[static_cast<size_t>(startPosition)];
}

KelOutputConditions::Outcome TableConditions::Test(const CString& condition, int questionId) {
    // Noted before the lookup, so conditions that fail or are missing from the table are listed
    // too.
    m_tested.emplace_back(condition, questionId);
    const auto it = m_outcomes.find(condition);
    return it != m_outcomes.end() ? it->second : Outcome::DoesNotHold;
}

ScopedPasses::ScopedPasses(CKelControl::TextExpander passes) : m_before(CKelControl::GetTextExpander()) {
    CKelControl::SetTextExpander(passes);
}

// Nested scopes have to end in reverse order, or an older expander is put back too early.
ScopedPasses::~ScopedPasses() { CKelControl::SetTextExpander(m_before); }

RecordingPasses::RecordingPasses() : m_installed(RecordAndMark) { g_calls.clear(); }

RecordingPasses::~RecordingPasses() { g_calls.clear(); }

std::vector<std::string> RecordingPasses::Texts() const {
    std::vector<std::string> texts;
    for (const Expansion& call : g_calls) texts.push_back(call.text);
    return texts;
}

// A view of the live list: it grows with later expansions and is emptied when this object goes.
const std::vector<Expansion>& RecordingPasses::Calls() const { return g_calls; }

KelGenerateResult GenerationRun::Run(const CKelControl& package, CElement* element, const CString& requestedId,
                                     KelOutputConditions& conditions, int startPosition,
                                     const CString& resourceBase, CMasqueSaisie* interview) {
    // The texts are passed on as they stand, without a reset, so a second Run on the same object
    // appends to the first one's results.
    return KelGenerator::Generate(package, element, requestedId, interview, startPosition, resourceBase, conditions,
                                  outputId, head, placeholder, foot, defaultGeneration);
}
