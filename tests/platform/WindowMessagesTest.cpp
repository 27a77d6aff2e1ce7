// The window-message stand-in: handles name registered sinks only, messages
// run synchronously on the sender's thread, and a window object routes them to
// its WindowProc.
#include "platform/WindowMessages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "platform/CWnd.h"

namespace {

TEST(WindowMessages, HandlesNameRegisteredSinksOnly) {
    int calls = 0;
    const HWND a = RegisterMessageSink([&](HWND, UINT message, WPARAM w, LPARAM l) {
        ++calls;
        // The sum makes the result depend on the message and both parameters: sending 2 and 3 must
        // give WM_USER + 5.
        return static_cast<LRESULT>(message + w + static_cast<WPARAM>(l));
    });
    const HWND b = RegisterMessageSink([](HWND, UINT, WPARAM, LPARAM) { return LRESULT(7); });
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_TRUE(IsWindow(a));
    EXPECT_EQ(SendMessageW(a, WM_USER, 2, 3), LRESULT(WM_USER + 5));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(UnregisterMessageSink(a));
    // Unregistering succeeds once per handle; the second call reports false, and a send to the
    // dead handle gives 0 without running the sink.
    EXPECT_FALSE(UnregisterMessageSink(a));
    EXPECT_FALSE(IsWindow(a));
    EXPECT_EQ(SendMessageW(a, WM_USER, 2, 3), 0);
    // 99 is a value neither sink returns here, so finding it unchanged shows that a failed
    // delivery leaves the result alone. DeliverMessage can thus tell a missing window from a sink
    // that answered 0, which SendMessageW cannot.
    LRESULT result = 99;
    EXPECT_FALSE(DeliverMessage(a, WM_USER, 0, 0, &result));
    EXPECT_EQ(result, 99);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(DeliverMessage(b, WM_USER, 0, 0, &result));
    EXPECT_EQ(result, 7);
    // A handle is never given out again.
    const HWND c = RegisterMessageSink([](HWND, UINT, WPARAM, LPARAM) { return LRESULT(0); });
    EXPECT_NE(c, a);
    EXPECT_FALSE(IsWindow(a));
    UnregisterMessageSink(b);
    UnregisterMessageSink(c);
    EXPECT_FALSE(IsWindow(nullptr));
    // An empty sink gets no handle, so a null return means nothing was registered.
    EXPECT_EQ(RegisterMessageSink(MessageSink()), nullptr);
    EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(uintptr_t(0xDEADBEEF))));
}

TEST(WindowMessages, ASinkMaySendAndUnregisterItselfDuringItsCall) {
    const HWND inner = RegisterMessageSink([](HWND, UINT, WPARAM w, LPARAM) { return static_cast<LRESULT>(w * 2); });
    // Declared before the registration because the sink captures it by reference and reads it only
    // when called, by which time it holds the handle.
    HWND self = nullptr;
    self = RegisterMessageSink([&](HWND window, UINT, WPARAM w, LPARAM) {
        EXPECT_EQ(window, self);
        // A send from inside a running sink is nested and finishes first: 20 goes in, inner
        // returns 40, and the outer call answers 41.
        const LRESULT doubled = SendMessageW(inner, WM_USER, w, 0);
        EXPECT_TRUE(UnregisterMessageSink(window)); // the call in progress still finishes
        return doubled + 1;
    });
    EXPECT_EQ(SendMessageW(self, WM_USER, 20, 0), 41);
    EXPECT_FALSE(IsWindow(self));
    UnregisterMessageSink(inner);
}

TEST(WindowMessages, SendsFromManyThreadsReachTheSink) {
    // Atomic because the sink runs on whichever thread sends, so four threads may add at once.
    std::atomic<int> total{0};
    const HWND sink = RegisterMessageSink([&](HWND, UINT, WPARAM w, LPARAM) {
        total += static_cast<int>(w);
        return LRESULT(0);
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([sink] {
            for (int i = 0; i < 1000; ++i) SendMessageW(sink, WM_USER, 1, 0);
        });
    // The total is read and the sink unregistered only after every sender has ended: 4 threads of
    // 1000 sends of 1 make 4000.
    for (auto& t : threads) t.join();
    EXPECT_EQ(total.load(), 4000);
    UnregisterMessageSink(sink);
}

class CountingWindow : public CWnd {
public:
    // Destroying the window here, while the derived part still exists, keeps a message from being
    // routed to an object whose WindowProc override is already gone.
    ~CountingWindow() override { DestroyWindow(); }
    int messages = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM, LPARAM) override {
        ++messages;
        return static_cast<LRESULT>(message);
    }
};

TEST(WindowMessages, AWindowObjectRoutesToItsWindowProc) {
    HWND handle = nullptr;
    {
        CountingWindow window;
        EXPECT_EQ(window.GetSafeHwnd(), nullptr);
        ASSERT_TRUE(window.CreateSink());
        EXPECT_FALSE(window.CreateSink()); // one window at a time
        handle = window.GetSafeHwnd();
        EXPECT_EQ(SendMessageW(handle, WM_USER + 1, 0, 0), LRESULT(WM_USER + 1));
        EXPECT_EQ(window.messages, 1);
        window.DestroyWindow();
        EXPECT_EQ(window.GetSafeHwnd(), nullptr);
        EXPECT_FALSE(IsWindow(handle));
        // After DestroyWindow the same object may create a window again; this second one is left
        // open so that the destructor has something to remove.
        ASSERT_TRUE(window.CreateSink());
        handle = window.GetSafeHwnd();
    }
    EXPECT_FALSE(IsWindow(handle)); // the destructor took the window away
    // A CWnd without an override answers 0 to this message.
    CWnd plain;
    ASSERT_TRUE(plain.CreateSink());
    EXPECT_EQ(SendMessageW(plain.GetSafeHwnd(), WM_USER, 0, 0), 0);
}

} // namespace
