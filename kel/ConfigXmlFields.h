// ConfigXmlFields: the child readers that both forms of the package descriptor
// share. Each moves only the child position and writes its result, default
// included, through the out-parameter.
#pragma once

#include "platform/COleDateTime.h"
#include "survey/CMarkup.h"

// The child "version" as an integer; 0 when it is missing or no integer.
void ReadVersionChild(CMarkup& xml, int* version);
// The child "showcontrol": true for an integer other than 0, otherwise false.
void ReadShowControlChild(CMarkup& xml, bool* show);
// The child "date" parsed as a date and time; a missing child parses the empty text.
void ReadDateChild(CMarkup& xml, COleDateTime* date);
