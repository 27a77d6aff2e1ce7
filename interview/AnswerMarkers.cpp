// AnswerMarkers: the table of marker words.
#include "interview/AnswerMarkers.h"

namespace {

// Turns the name in an answer marker into a MarkerWord by a linear scan of one constant table, in
// which several spellings may share a word. The other functions classify the word found and keep
// no state. IsExpandedMarker builds on MarkerLoopLevel, so a new image or label word needs its
// case there to be expanded as well.
struct MarkerRow {
    const char16_t* name;
    MarkerWord word;
};

const MarkerRow kMarkerWords[] = {
    {u"NOMENQUETEUR", MarkerWord::AgentName},
    {u"AGENTNAME", MarkerWord::AgentName},
    {u"INFOAPPEL", MarkerWord::CallInfo},
    {u"CALLINFO", MarkerWord::CallInfo},
    {u"DATE", MarkerWord::Date},
    {u"HEURE", MarkerWord::Time},
    {u"TIME", MarkerWord::Time},
    {u"NROREPONSE", MarkerWord::ResponseNo},
    {u"RESPONSENO", MarkerWord::ResponseNo},
    {u"SEED", MarkerWord::Seed},
    {u"ITEMNO", MarkerWord::ItemNo},
    {u"SEMIOPENSASXML", MarkerWord::SemiOpensAsXml},
    {u"ImagesAsXml", MarkerWord::ImagesAsXml},
    {u"LoopImagesAsXml", MarkerWord::LoopImagesAsXml},
    {u"LoopLoopImagesAsXml", MarkerWord::LoopLoopImagesAsXml},
    {u"LabelsAsXml", MarkerWord::LabelsAsXml},
    {u"LoopLabelsAsXml", MarkerWord::LoopLabelsAsXml},
    {u"LoopLoopLabelsAsXml", MarkerWord::LoopLoopLabelsAsXml},
    {u"SubQuestionsAsXml", MarkerWord::SubQuestionsAsXml},
    {u"RESPATH", MarkerWord::ResPath},
};

} // namespace

MarkerWord FindMarkerWord(const CString& name) {
    for (const MarkerRow& row : kMarkerWords)
        if (name.CompareNoCase(row.name) == 0) return row.word;
    // A name that matches no row is an ordinary outcome, not an error; None then gives level -1
    // and is not expanded.
    return MarkerWord::None;
}

int MarkerLoopLevel(MarkerWord word) {
    switch (word) {
    case MarkerWord::ImagesAsXml:
    case MarkerWord::LabelsAsXml: return 0;
    case MarkerWord::LoopImagesAsXml:
    case MarkerWord::LoopLabelsAsXml: return 1;
    case MarkerWord::LoopLoopImagesAsXml:
    case MarkerWord::LoopLoopLabelsAsXml: return 2;
    default: return -1;
    }
}

bool IsExpandedMarker(MarkerWord word) {
    // Level 0 counts too: ImagesAsXml gives 0 and is expanded. SubQuestionsAsXml has level -1 and
    // must therefore be named by itself.
    return MarkerLoopLevel(word) >= 0 || word == MarkerWord::SubQuestionsAsXml;
}
