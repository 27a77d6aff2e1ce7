// RoutingScripts: the compilers of survey scripts and the run of a routing's
// script. Routing scripts and output conditions are read in the stored form
// (questions named by ID), the texts of the text passes in the typed form (by
// shortcut); CMasqueLanguage::CompileScript, the typed-form compiler, is
// defined with them. Every compile starts from a zeroed error triple; a script
// that must be one value and is not fails with SE_NotOneValue at start 1 over
// the script's whole length.
#pragma once

#include "language/CTazmoLanguage.h"
#include "platform/CString.h"
#include "survey/CFiltre.h"

class CMasqueLanguageContext;
class CMasqueSaisie;
class CQuestionnaire;

// CFiltre::CompileScript: the routing's script, compiled once for the
// routing's question in the stored form, must be one value. A cache already
// compiled gives its code at once; otherwise a success fills the cache, sets
// its flag and gives its code. A failure stores and reports nothing, so the
// next call compiles again.
bool CompileScript(CFiltre& routing, const CString& script, CQuestionnaire& questionnaire, CFiltre::ScriptCache& cache,
                   CodeVector** code);

// A stored-form condition of the question with the ID (none when no question
// has it), which must be one value; the caller owns the code (freed first).
bool CompileSurveyScript(CQuestionnaire& questionnaire, int questionID, const CString& script, CodeVector* code,
                         int* errorCode, int* errorStart, int* errorLength);

// How a routing script's run ended.
enum class RoutingRun {
    Refused, // the script does not compile (nothing is reported)
    Failed,  // it compiled and the run failed; runError holds the run error
    Ran,     // value holds a copy of the script's value
};

// Runs the routing's script of the slot (the condition, or TargetText1 as a
// script) through its cache, at the record of the interview, with the
// routing's ID as the second position, the context and no element. A run
// nested in a run of the same code (a script that asks, through the answers,
// for the same routing again) runs a private copy of the code.
RoutingRun RunRoutingScript(CFiltre& routing, CFiltre::CacheSlot slot, CMasqueSaisie& saisie, int position,
                            CMasqueLanguageContext* context, CToken* value, int* runError);
