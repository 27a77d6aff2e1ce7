// ModuleStrings: the model's own string table, numbered as the resources of
// the original module were.
#pragma once

#include "platform/CString.h"

// The message of an interview file operation stopped by an error outside the
// framework's kinds.
constexpr int kUnexpectedFileErrorString = 101;
// The default name of new generation settings.
constexpr int kGenerationSettingsNameString = 1017;

// The text of the string numbered id; the empty text for a number the table
// does not hold, as a missing resource gives.
CString LoadModuleString(int id);
