// The end-to-end cases of the control: the host's calls of each case, what
// they show a host, and the same calls on the engine linked into the test
// program. Their outcomes are kept in end_to_end.expected, which every build
// (and the COM client under Windows) compares with its own, byte for byte.
// Free of the system headers, whose names the engine's share.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/TempFolder.h"

// The host's calls of one case, in this order: LoadSurveyXML (when a survey
// text is given), LoadKELFile (when a path is given), SetBrowser, SetVariable
// for each variable, the ActiveQuestion put, Compile, GetErrorInfo, the
// ActiveQuestion get.
struct Scenario {
    std::string label;
    std::string survey;
    std::string kel;
    std::string identity, capabilities;
    std::vector<std::pair<std::string, std::string>> variables;
    std::string question, requestedId;
    // The fields that print the clock (a date or time of the interview).
    std::vector<std::string> clockFields = {};
};

// What one case shows a host; Compile's texts start as "(unset)" (the output
// id as the requested id), and GetErrorInfo's script as "(unset)".
struct Outcome {
    int loadSurvey = 0, loadKel = 0, compile = 0;
    std::string message, outputId, head, placeholder, foot;
    int errorCode = 0, errorStart = 0, errorLength = 0;
    std::string errorScript, activeQuestion;
    bool operator==(const Outcome&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Outcome& o);

constexpr char kBrowserResolution[] = "1024x768";

// The fixtures of the command-line host's end-to-end tests (packages written
// under the folder) and the bundled example, by label.
std::vector<Scenario> EndToEndScenarios(const TempFolder& temp);
const Scenario& FindScenario(const std::vector<Scenario>& scenarios, const std::string& label);

// The case run on a new CKELEngineCtrl of this program.
Outcome RunDirect(const Scenario& s);

// The outcomes as text, a line per field ("label.field: value"), texts quoted
// with every byte outside printable ASCII escaped, so that equal texts are equal
// outcomes. No case's output holds a path (of a run's temporary folder).
std::string OutcomesText(const std::vector<std::pair<std::string, Outcome>>& outcomes);

// The text without the lines of the fields that print the clock, for a run
// whose clock cannot be fixed (the COM server's own).
std::string WithoutClockFields(const std::string& text, const std::vector<Scenario>& scenarios);

// The moment the kept outcomes were run at (noon UTC, one date in every zone).
constexpr int64_t kOutcomesClock = 1781524800; // 2026-06-15 12:00:00 UTC

// The kept outcomes, and the file they are kept in.
std::string ExpectedOutcomesPath();
std::string ExpectedOutcomesText();
