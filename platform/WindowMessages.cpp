// Window messages: the registry of sinks, by handle number. Sinks run outside
// the lock, so a sink may send further messages or unregister itself.
#include "platform/WindowMessages.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/CCriticalSection.h"

namespace {

struct Registry {
    CCriticalSection lock;
    uintptr_t lastHandle = 0;
    std::map<uintptr_t, std::shared_ptr<const MessageSink>> sinks;
};

Registry& Sinks() {
    static Registry registry;
    return registry;
}

uintptr_t HandleNumber(HWND window) { return reinterpret_cast<uintptr_t>(window); }

std::shared_ptr<const MessageSink> SinkOf(HWND window) {
    if (!window) return nullptr;
    Registry& r = Sinks();
    std::lock_guard guard(r.lock);
    auto it = r.sinks.find(HandleNumber(window));
    return it == r.sinks.end() ? nullptr : it->second;
}

} // namespace

HWND RegisterMessageSink(MessageSink sink) {
    if (!sink) return nullptr;
    auto shared = std::make_shared<const MessageSink>(std::move(sink));
    Registry& r = Sinks();
    std::lock_guard guard(r.lock);
    const uintptr_t number = ++r.lastHandle;
    r.sinks.emplace(number, std::move(shared));
    return reinterpret_cast<HWND>(number);
}

bool UnregisterMessageSink(HWND window) {
    std::shared_ptr<const MessageSink> released; // destroyed after the lock is left
    Registry& r = Sinks();
    std::lock_guard guard(r.lock);
    auto it = r.sinks.find(HandleNumber(window));
    if (it == r.sinks.end()) return false;
    released = std::move(it->second);
    r.sinks.erase(it);
    return true;
}

bool IsWindow(HWND window) { return SinkOf(window) != nullptr; }

bool DeliverMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const std::shared_ptr<const MessageSink> sink = SinkOf(window);
    if (!sink) return false;
    const LRESULT value = (*sink)(window, message, wParam, lParam);
    if (result) *result = value;
    return true;
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    DeliverMessage(window, message, wParam, lParam, &result);
    return result;
}
