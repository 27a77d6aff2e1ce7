// The end-to-end cases of the COM client: the host's calls of each case, what
// they show a host, and the same calls on the engine linked into the test
// program. Free of the system headers, whose names the engine's share.
#pragma once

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
