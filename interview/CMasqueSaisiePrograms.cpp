// CMasqueSaisie: the operations for hosts that drive an interview screen by
// screen: starting a routing's program, the list of pending routing targets
// and the resource path of a screen.
#include "interview/CMasqueSaisie.h"
#include "interview/HostMessages.h"
#include "interview/ProgramTextHook.h"
#include "platform/CInvalidArgException.h"
#include "platform/PathUtils.h"
#include "platform/ProgramLauncher.h"
#include "survey/CEcran.h"
#include "survey/CFiltre.h"
#include "survey/CGenerationSettings.h"
#include "survey/CInternetOptions.h"
#include "survey/CQuestionnaire.h"
#include "survey/CScreenGroup.h"

namespace {

// The item number the passes get for these texts.
constexpr int kNoItem = -1;

// Installs a hook on the interview for one expansion; the previous one comes back.
class HookScope {
public:
    HookScope(CMasqueSaisie& saisie, TextInsertionHook* hook)
        : m_saisie(saisie), m_previous(saisie.m_pInsertionHook) {
        saisie.m_pInsertionHook = hook;
    }
    ~HookScope() { m_saisie.m_pInsertionHook = m_previous; }
    HookScope(const HookScope&) = delete;
    HookScope& operator=(const HookScope&) = delete;

private:
    CMasqueSaisie& m_saisie;
    TextInsertionHook* m_previous;
};

// The program text up to its last separator, when that names an existing folder.
CString WorkingFolderOf(const CString& program) {
    int last = -1;
    for (int i = 0; i < program.GetLength(); ++i)
        if (IsPathSeparator(program[i])) last = i;
    if (last < 0) return CString();
    CString folder = program.Left(last);
    return PathIsDirectory(folder) ? folder : CString();
}

// Options whose ResPath group is their own replace those chosen so far.
const CInternetOptions* Overriding(const CInternetOptions* chosen, const CInternetOptions* options) {
    return options && !options->ResPath ? options : chosen;
}

} // namespace

class CMasqueSaisie::EndOfTreeScope {
public:
    explicit EndOfTreeScope(CMasqueSaisie& saisie) : m_saisie(saisie), m_previous(saisie.m_markersAtEndOfTree) {
        saisie.m_markersAtEndOfTree = true;
    }
    ~EndOfTreeScope() { m_saisie.m_markersAtEndOfTree = m_previous; }
    EndOfTreeScope(const EndOfTreeScope&) = delete;
    EndOfTreeScope& operator=(const EndOfTreeScope&) = delete;

private:
    CMasqueSaisie& m_saisie;
    bool m_previous;
};

CFiltre& CMasqueSaisie::RoutingAt(int routingIndex) const {
    if (!m_pQuestionnaire || routingIndex < 0) ThrowInvalidArgException();
    const auto& routings = m_pQuestionnaire->Routings;
    if (static_cast<size_t>(routingIndex) >= routings.size()) ThrowInvalidArgException();
    auto* routing = dynamic_cast<CFiltre*>(routings[static_cast<size_t>(routingIndex)]);
    if (!routing) ThrowInvalidArgException();
    return *routing;
}

void CMasqueSaisie::UpdateResourcePath(CEcran* screen) {
    const CInternetOptions* chosen = m_pQuestionnaire ? m_pQuestionnaire->InternetOptions : nullptr;
    if (screen && screen->GroupIndex != -1) {
        const int group = screen->GroupIndex;
        if (!m_pQuestionnaire || group < 0 || static_cast<size_t>(group) >= m_pQuestionnaire->ScreenGroups.size())
            ThrowInvalidArgException();
        const auto* screenGroup = dynamic_cast<const CScreenGroup*>(m_pQuestionnaire->ScreenGroups[size_t(group)]);
        if (screenGroup && screenGroup->Settings) chosen = Overriding(chosen, screenGroup->Settings->Options.get());
    }
    if (screen) chosen = Overriding(chosen, screen->Options.get());
    if (!HasHostWindow()) {
        m_resourcePath = chosen ? chosen->ResPathLive : CString();
        return;
    }
    CString proposed = chosen ? chosen->ResPathTest : CString();
    SendToHost(WM_RESOURCE_PATH, reinterpret_cast<WPARAM>(&proposed), 0);
    m_resourcePath = std::move(proposed);
}

void CMasqueSaisie::ExecuteProgram(int position, int routingIndex) {
    if ((static_cast<uint16_t>(m_programsEnabled) & 0xFF) == 0) return;
    const CFiltre& routing = RoutingAt(routingIndex);
    // Only the hook's marks may stand for values in the expanded texts.
    if (ProgramTextHook::HoldsMarkCharacter(routing.TargetText1) ||
        ProgramTextHook::HoldsMarkCharacter(routing.TargetText2))
        return;
    CString program = routing.TargetText1;
    CString parameters = routing.TargetText2;
    ProgramTextHook programValues, parameterValues;
    {
        HookScope hook(*this, &programValues);
        ProcessText(program, position, kNoItem, nullptr, 0);
    }
    {
        HookScope hook(*this, &parameterValues);
        ProcessText(parameters, position, kNoItem, nullptr, 0);
    }
    // The interview never chooses the program.
    if (programValues.Inserted()) return;
    StartProgram(program, parameterValues.Arguments(parameters), WorkingFolderOf(program));
}

void CMasqueSaisie::ReservedRoutingOperation(int, int) {}

void CMasqueSaisie::ReservedPositionOperation(int) {}

bool CMasqueSaisie::AddRoutingTarget(int position, int routingIndex) {
    const CFiltre& routing = RoutingAt(routingIndex);
    CString text = routing.TargetText1;
    int target = GetResponseCount();
    if (routing.TargetQuestion == -1) {
        EndOfTreeScope end(*this);
        ProcessText(text, target, kNoItem, nullptr, 0);
    } else {
        // The first record of the question after the position.
        if (position >= GetResponseCount()) ThrowInvalidArgException();
        target = FindResponse(SearchForward, position < 0 ? 0 : position + 1, routing.TargetQuestion);
        if (target < 0) return false;
        ProcessText(text, target, kNoItem, nullptr, 0);
    }
    for (const CString& listed : m_routingTargetTexts)
        if (listed == text) return false;
    m_routingTargetTexts.Add(std::move(text));
    m_routingTargetResponses.push_back(target);
    return true;
}

bool CMasqueSaisie::RemoveRoutingTarget(int position, const CString& text) {
    if (!text.IsEmpty()) {
        CString expanded = text;
        ProcessText(expanded, position, kNoItem, nullptr, 0);
        for (int i = 0; i < m_routingTargetTexts.GetSize(); ++i) {
            if (m_routingTargetTexts[i] != expanded) continue;
            m_routingTargetTexts.RemoveAt(i);
            if (static_cast<size_t>(i) < m_routingTargetResponses.size())
                m_routingTargetResponses.erase(m_routingTargetResponses.begin() + i);
            return true;
        }
    }
    // An empty text, or one that is not listed: the last pair goes.
    if (!m_routingTargetTexts.IsEmpty()) m_routingTargetTexts.RemoveAt(m_routingTargetTexts.GetUpperBound());
    if (!m_routingTargetResponses.empty()) m_routingTargetResponses.pop_back();
    return true;
}
