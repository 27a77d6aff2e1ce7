// KelMembers: the members of CurrentKEL, of the KEL properties and contents it
// hands out, and the value of a package property as the host set it. A KEL
// property value is the 1-based position of a property in the package, a KEL
// content value the 1-based position of a content in the chosen output (0 for
// none); arrays of them are number arrays of positions.
#pragma once

#include "language/CTazmoLanguage.h"
#include "platform/CString.h"

class CElement;
class CKelControl;
class CMasqueSaisie;

// Type, id and Value of a KEL property (the receiver); the empty text for a
// position outside the properties or without a package. Value of an array of
// properties gives the array of their values.
bool EvaluateKelPropertyObject(CTazmoLanguage* language, CToken* member, CodeVector& code, int* runError);

// The members Type, id and Value whose receiver is a KEL property or a KEL
// content go to their KEL evaluators; true when the receiver was one (the
// result is then in the member), false for any other receiver.
bool EvaluateKelReceiverMember(CTazmoLanguage* language, CToken* member, CodeVector& code, int* runError);

// The host's value of the property: from the element's MMInCtrl text (names
// with case), else the package default of the property found without case,
// else the empty text after WM_UNKNOWN_PROPERTY to the interview's host.
CString GetKelPropertyValue(const CString& name, const CElement* element, const CKelControl* package,
                            const CMasqueSaisie* interview);
