// What the control tests share: packages written as folders or zip archives,
// and a stand-in for the text passes that evaluates a text of the form
// "=expression" as one script over the interview, reporting to the host as
// the passes do (script errors, run failures, nesting deeper than 50).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "kel/CKelControl.h"
#include "platform/CString.h"
#include "tests/support/TempFolder.h"

// A package: its descriptor and its resource files as ("mode/file", bytes).
struct PackageSpec {
    std::string descriptor;
    std::vector<std::pair<std::string, std::string>> files;
};

enum class PackageForm { Folder, Zip };
const char* FormName(PackageForm form);

// Writes the package under the folder (a folder "name" or an archive
// "name.zip") and returns its path.
std::string WritePackage(const TempFolder& temp, const std::string& name, const PackageSpec& spec, PackageForm form);

// A current-form descriptor: name "P", author "A", the outputs' XML, the
// properties' XML, and the default output's id (empty: none).
std::string Descriptor(const std::string& outputs, const std::string& properties = "",
                       const std::string& defaultOutput = "");

// One call of the stand-in passes.
struct PassCall {
    std::string text;
    int startPosition;
    std::string elementText; // the element's MMInCtrl
    int depth;
};

// Installs the stand-in passes for its lifetime and keeps their calls.
class ExpressionPasses {
public:
    ExpressionPasses();
    ~ExpressionPasses();
    ExpressionPasses(const ExpressionPasses&) = delete;
    ExpressionPasses& operator=(const ExpressionPasses&) = delete;

    static std::vector<PassCall>& Calls();

private:
    CKelControl::TextExpander m_before;
};

// The survey: chapter INTRO (1) of closed Q1 (17, options 10 and 12) and
// numeric AGE (19); the table loop NOBRANDS (30) without options, holding
// RATE (31), which therefore has no record. Records: INTRO, Q1, AGE, NOBRANDS.
extern const char16_t kControlSurvey[];
