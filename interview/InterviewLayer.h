// The interview layer's hooks into the layers below it, installed in one place:
// the conversion of routing scripts into their stored form, the text passes of
// KEL dynamic texts and the registration of the interview's stored classes.
#pragma once

#include <cstdint>

#include "platform/CString.h"

class CElement;
class CMasqueSaisie;
class CQuestionnaire;

// Installs every hook; idempotent. Call it before a survey is read: nothing
// converts a survey's routing scripts twice.
void InstallInterviewLayer();
bool IsInterviewLayerInstalled();
// At module exit: removes the hooks, frees the survey keyword table, then the
// core keyword table. A later InstallInterviewLayer installs again.
void UninstallInterviewLayer();

// The routing-script conversion: a script typed with question shortcuts, of
// the question with the ID, rewritten with question IDs. Names of no question
// stay as written; a text the lexer cannot read keeps its rest as written.
CString ConvertRoutingScript(CQuestionnaire& questionnaire, const CString& script, int32_t questionID);

// The text passes over a KEL dynamic text: templates, inline expressions and
// answer markers (the item number is the element's Response, -1 without an
// element). Without an interview the text stays as it is.
void ExpandKelText(CString& text, CMasqueSaisie* interview, int startPosition, CElement* element, int depth);
