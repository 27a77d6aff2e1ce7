// SurveyFunctions: the survey functions that live outside the language
// object's own file: the quota functions on the interview's quota texts and
// the files a script reads. Each evaluator writes its result into the call.
#pragma once

#include <cstdint>

#include "platform/CString.h"

class CMasqueLanguage;
class CQuestion;
class CToken;

// Larger files, and anything but a regular file, read as the empty text.
inline constexpr uint64_t kMaxScriptTextFileBytes = uint64_t{64} << 20;
inline constexpr uint64_t kMaxScriptBinaryFileBytes = uint64_t{16} << 20;

// The file's bytes in the ANSI code page, up to its first zero byte.
CString ReadScriptTextFile(const CString& path);
// The file's bytes as "%02X" pairs, ten to a line, each line ended by CR LF.
CString ReadScriptBinaryFile(const CString& path);

// The quota functions; argument is the call's first operand (may be null).
void EvaluateIsQuotaFullFor(CMasqueLanguage& language, CToken* call, const CToken* argument);
void EvaluateQuotaToDo(CMasqueLanguage& language, CToken* call, const CToken* argument);
void EvaluateAvailableQuota(CMasqueLanguage& language, CToken* call, const CToken* argument);
