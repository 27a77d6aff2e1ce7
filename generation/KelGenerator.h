// KelGenerator: renders one output of a KEL package into the HTML of a survey
// page. The output is the one asked for by id, else the first whose condition
// holds, else the package's default; each of its contents becomes a tag, a
// link, an embedded object or a text, appended to the page head, the
// question's placeholder or the page foot by the content's position.
//
// These are the package's generation operations; they live here, above the
// interview layer, because rendering runs the interview's text passes and
// output conditions, which the package model below cannot reach.
#pragma once

#include "generation/KelGenerateResult.h"
#include "generation/KelOutputConditions.h"
#include "kel/CKelControl.h"
#include "platform/CString.h"

class CElement;
class CMasqueSaisie;

class KelGenerator {
public:
    // Chooses an output and renders its contents in order; the first content
    // that gives 9, 10 or 12 ends generation with that code, and what earlier
    // contents appended stays. Head, placeholder and foot are appended to.
    // Once an output is chosen, its index goes into the element's OutputIndex
    // (when there is an element), its id into outputId and its
    // default-generation flag into defaultGeneration; on 7 and 8 these three
    // are left as they were. Texts are expanded by the passes installed with
    // CKelControl::SetTextExpander, for the interview, the start position and
    // the element, at depth 0. A start position outside the response tree
    // (other than -1) raises CInvalidArgException before anything is chosen.
    // Conditions are tested over the interview (SurveyOutputConditions).
    static KelGenerateResult Generate(const CKelControl& package, CElement* element, const CString& requestedId,
                                      CMasqueSaisie* interview, int startPosition, const CString& resourceBase,
                                      CString& outputId, CString& head, CString& placeholder, CString& foot,
                                      bool& defaultGeneration);
    // The same with the start position's question and the conditions answered by `conditions`.
    static KelGenerateResult Generate(const CKelControl& package, CElement* element, const CString& requestedId,
                                      CMasqueSaisie* interview, int startPosition, const CString& resourceBase,
                                      KelOutputConditions& conditions, CString& outputId, CString& head,
                                      CString& placeholder, CString& foot, bool& defaultGeneration);

    // The content's attributes, ascending by name without regard to case, each
    // as ` name="value"` with its value expanded; the one whose name equals the
    // excluded name without regard to case is left out. Nothing is escaped.
    static CString RenderAttributes(const CKelControlContent& content, CMasqueSaisie* interview, int startPosition,
                                    CElement* element, const CString& excludedName);

    // An image, video, audio (tag "img", "video", "audio") or binary (empty tag)
    // content: 9 for mode dynamic; a non-empty yield goes in unexpanded; without
    // yield a binary content gives 10 unless its position is none, and any
    // other gets the media tag. Appends by position; 0 when it appended or
    // dropped.
    static KelGenerateResult RenderMediaTag(const CKelControlContent& content, const CString& tagName,
                                            const CKelControl& package, const CString& resourceBase,
                                            CMasqueSaisie* interview, int startPosition, CElement* element,
                                            CString& head, CString& placeholder, CString& foot);
};
