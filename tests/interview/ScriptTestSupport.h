// ScriptTestSupport: a small survey read from XML for the script tests, the
// answers of an interview set by shortcut, and scripts compiled and run by a
// survey language object, their values written out as one line of text.
#pragma once

#include <string>

#include "language/CTazmoLanguage.h"
#include "language/CToken.h"
#include "platform/CString.h"
#include "platform/Types.h"

class CMasqueLanguage;
class CMasqueSaisie;
class CQuestionnaire;

// Chapter INTRO (1) of closed Q1 (17: options 10, 12, 15 with codes 5, 7, 9 and
// factors 1.5, 2.5, 3.5), closed multiple MULTI (18, the same options), numeric
// AGE (19), open WHY (20), open TAGS (21, as an array), date WHEN (22); the
// table loop BRANDS (30: options 41, 42, 43) of numeric RATE (31) and closed
// multiple LIKES (32: 51, 52); the counter loop TIMES (33) of open HOW (34);
// numeric "A B" (40); chapter END (12). BRANDS and TIMES have three iterations.
extern const char16_t kScriptSurvey[];
// OUTER (50, a table loop of options 61, 62) around the counter loop INNER
// (51, two iterations) of numeric N (52) and closed C (55: 71, 72); table
// loop OTHER (56: 81) of numeric M (57); numeric SOLO (53) in no loop. The
// table loops take their iteration counts from ReadNestedSurvey.
extern const char16_t kNestedSurvey[];

// Installs the interview layer, then reads the survey; false when refused.
bool ReadSurvey(CQuestionnaire& survey, const CString& xml);
// Reads kNestedSurvey and gives its table loops one iteration per option.
bool ReadNestedSurvey(CQuestionnaire& survey);
// The question index of the shortcut, -1 when none.
int IndexOf(const CQuestionnaire& survey, const CString& shortcut);
// The record of the occurrence of the question (0 the first), -1 when none.
int RecordOf(const CMasqueSaisie& saisie, const CString& shortcut, int occurrence = 0);
// Gives that record a state and a value text.
void Answer(CMasqueSaisie& saisie, const CString& shortcut, int occurrence, const CString& value, int16_t state = 2);

// A value as text: numbers as "%.16g", "NR" and "NotAsked", dates "#n",
// texts quoted, questions "Q<record>", "None" and "Unknown"; arrays "[key:value ...]".
std::string Describe(const CToken& value);

struct ScriptRun {
    int error = 0; // the compile error; 0 when it compiled
    int start = 0, length = 0;
    bool ran = false;
    std::string value; // Describe of the result
    int type = VT_Unknown;
    int depth = 0;
};
// Compiles the script in the echo mode (1 shortcuts, 0 IDs), runs it once and
// describes its last value.
ScriptRun RunScript(CMasqueLanguage& language, const CString& script, BYTE echoMode = 1);
// The same steps, except that a last value that is a question, a response or
// the browser stays that object instead of its default member.
bool CompileObjectScript(CMasqueLanguage& language, const CString& script, CodeVector* code, int* error,
                         int* start, int* length, BYTE echoMode = 1);
ScriptRun RunObjectScript(CMasqueLanguage& language, const CString& script, BYTE echoMode = 1);
