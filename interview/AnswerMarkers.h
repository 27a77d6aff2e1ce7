// AnswerMarkers: the fixed words an answer marker may name, with their
// spellings (compared without regard to case).
#pragma once

#include "platform/CString.h"

enum class MarkerWord : int {
    None = 0, // not a marker word
    AgentName,
    CallInfo,
    Date,
    Time,
    ResponseNo,
    Seed,
    ItemNo,
    SemiOpensAsXml,
    ImagesAsXml,
    LoopImagesAsXml,
    LoopLoopImagesAsXml,
    LabelsAsXml,
    LoopLabelsAsXml,
    LoopLoopLabelsAsXml,
    SubQuestionsAsXml,
    ResPath,
};

// The word the name spells, None for any other name.
MarkerWord FindMarkerWord(const CString& name);

// How far up the loop iterations an XML word looks: 0 the record itself, 1
// the innermost iteration above it, 2 the next one; -1 for other words.
int MarkerLoopLevel(MarkerWord word);
// The six image and label words and SubQuestionsAsXml: their value is
// expanded again, one level deeper.
bool IsExpandedMarker(MarkerWord word);
