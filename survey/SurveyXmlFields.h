// SurveyXmlFields: the field readers that the survey's element readers share,
// per-language texts and version lists.
#pragma once

#include "platform/CDWordArray.h"
#include "platform/Types.h"
#include "survey/CMarkup.h"
#include "survey/TranslationMap.h"

// The child element name of the main element: its own text before its first
// child element is the text of defaultLcid, then each "text" child (attribute
// Lid, 0 when missing or no integer) gives the text of its language, a later
// one replacing an earlier. The map is emptied first; a missing element leaves
// it empty. Moves the child position only.
void ReadTranslatedText(CMarkup& xml, const char16_t* name, TranslationMap* map, LCID defaultLcid);

// The attribute Versions of the main element, IDs separated by semicolons;
// items that are no integers are skipped.
void ReadVersionsAttribute(const CMarkup& xml, CDWordArray* ids);
