// Host notifications: their numbers, their parameters as a host window
// receives them, and silence (with nothing allocated) without a window.
#include "interview/HostMessages.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "interview/CMasqueSaisie.h"
#include "platform/CWnd.h"
#include "tests/support/HostRecorder.h"
#include "tests/support/U8.h"

namespace {

// A host window gets these as plain numbers, so the constants are held against literals: a
// renumbered one would reach the host as another message.
TEST(HostNotification, MessageNumbers) {
    const struct {
        UINT message, value;
    } numbers[] = {
        {WM_SCRIPT_RUN_FAILED, 0x459}, {WM_INFINITE_LOOP, 0x45A},    {WM_UNKNOWN_CONTENT, 0x45B},
        {WM_UNKNOWN_PROPERTY, 0x45C},  {WM_ROUTING_TRACE, 0x45D},    {WM_INTERVIEW_STARTED, 0x45E},
        {WM_UNKNOWN_MARKER, 0x45F},    {WM_UNKNOWN_QUESTION, 0x460}, {WM_SCRIPT_ERROR, 0x461},
        {WM_RESOURCE_PATH, 0x464},
    };
    for (const auto& n : numbers) {
        EXPECT_EQ(n.message, n.value);
        // 0x462 and 0x463 are the gap in the table between 0x461 and 0x464, and no listed message
        // may move into it.
        EXPECT_NE(n.message, 0x462u);
        EXPECT_NE(n.message, 0x463u);
    }
    // Strings and records travel as addresses inside these parameters, so each must be exactly as
    // wide as a pointer.
    static_assert(sizeof(WPARAM) == sizeof(void*) && sizeof(LPARAM) == sizeof(void*));
}

TEST(HostNotification, ScriptErrorHandsTheHostARecord) {
    HostRecorder host;
    CMasqueSaisie saisie;
    saisie.m_pHost = &host;
    CString script(u"1 +");
    saisie.ReportScriptError(script, 101, 3, 1);
    // The caller's string is altered after the call and before the checks: the record must still
    // hold "1 +", so it cannot be a view of that string.
    script = u"changed after the call";
    ASSERT_EQ(host.received.size(), 1u);
    const ReceivedMessage& r = host.received[0];
    EXPECT_EQ(r.message, WM_SCRIPT_ERROR);
    EXPECT_EQ(r.wParam, 0u);
    ASSERT_NE(r.error, nullptr);
    EXPECT_EQ(U8(r.error->Script), "1 +");
    EXPECT_EQ(r.error->Code, 101);
    EXPECT_EQ(r.error->Start, 3);
    EXPECT_EQ(r.error->Length, 1);
}

TEST(HostNotification, UnknownQuestionAndFailedRun) {
    HostRecorder host;
    CMasqueSaisie saisie;
    saisie.m_pHost = &host;
    saisie.NotifyUnknownQuestion(u"Q99", u"Q99;Q98");
    saisie.NotifyEvaluationFailed(-7, u"Sqrt(-1)");
    ASSERT_EQ(host.received.size(), 2u);
    EXPECT_EQ(host.received[0].message, WM_UNKNOWN_QUESTION);
    EXPECT_EQ(U8(host.received[0].first), "Q99");
    EXPECT_EQ(U8(host.received[0].second), "Q99;Q98");
    EXPECT_EQ(host.received[1].message, WM_SCRIPT_RUN_FAILED);
    // WPARAM is unsigned, so -7 arrives as a huge value; the cast to the signed type of the same
    // width gives -7 back.
    EXPECT_EQ(static_cast<intptr_t>(host.received[1].wParam), -7);
    EXPECT_EQ(U8(host.received[1].second), "Sqrt(-1)");
}

TEST(HostNotification, TheHostMayChangeAStringItIsGiven) {
    HostRecorder host;
    CMasqueSaisie saisie;
    saisie.m_pHost = &host;
    CString path(u"../Resources/Survey/");
    // The string's own address is sent, and the next line already expects the host's change, so
    // the message must be handled before SendToHost returns.
    EXPECT_TRUE(saisie.SendToHost(WM_RESOURCE_PATH, reinterpret_cast<WPARAM>(&path), 0));
    EXPECT_EQ(U8(path), "../Resources/Survey/changed/");
}

TEST(HostNotification, NothingIsSentWithoutAWindow) {
    CMasqueSaisie saisie;
    EXPECT_FALSE(saisie.HasHostWindow());
    saisie.ReportScriptError(u"x", 1, 1, 1); // no host: nothing allocated (the leak check would see it)
    saisie.NotifyUnknownQuestion(u"Q", u"");
    saisie.NotifyEvaluationFailed(1, u"");
    EXPECT_FALSE(saisie.SendToHost(WM_INTERVIEW_STARTED, 0, 0));

    HostRecorder host;
    saisie.m_pHost = &host;
    EXPECT_TRUE(saisie.HasHostWindow());
    // The pointer in m_pHost stays set here, so HasHostWindow must ask about the window and not
    // only test the pointer for null.
    host.DestroyWindow(); // a host object whose window is gone
    EXPECT_FALSE(saisie.HasHostWindow());
    saisie.ReportScriptError(u"x", 1, 1, 1);
    saisie.NotifyUnknownQuestion(u"Q", u"");
    EXPECT_FALSE(saisie.SendToHost(WM_INTERVIEW_STARTED, 0, 0));
    EXPECT_TRUE(host.received.empty());
}

} // namespace
