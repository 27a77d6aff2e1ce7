// HostRecorder: a host window that keeps every notification it receives,
// with the texts its parameters point at read during the call and the script
// error records it takes over.
#pragma once

#include <memory>
#include <vector>

#include "interview/HostMessages.h"
#include "platform/CString.h"
#include "platform/CWnd.h"

struct ReceivedMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    CString first, second; // texts read during the call
    std::unique_ptr<ScriptErrorRecord> error;
};

class HostRecorder : public CWnd {
public:
    HostRecorder() { CreateSink(); }
    ~HostRecorder() override { DestroyWindow(); }

    // The messages received with that number.
    std::vector<const ReceivedMessage*> Of(UINT message) const {
        std::vector<const ReceivedMessage*> found;
        for (const ReceivedMessage& r : received)
            if (r.message == message) found.push_back(&r);
        return found;
    }

    // The numbers of the messages received, in order.
    std::vector<UINT> Messages() const {
        std::vector<UINT> numbers;
        for (const ReceivedMessage& r : received) numbers.push_back(r.message);
        return numbers;
    }

    std::vector<ReceivedMessage> received;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        ReceivedMessage r{message, wParam, lParam, {}, {}, nullptr};
        switch (message) {
        case WM_SCRIPT_ERROR:
            r.error.reset(reinterpret_cast<ScriptErrorRecord*>(lParam));
            break;
        case WM_UNKNOWN_QUESTION:
            r.first = reinterpret_cast<const char16_t*>(wParam);
            r.second = reinterpret_cast<const char16_t*>(lParam);
            break;
        case WM_SCRIPT_RUN_FAILED:
        case WM_INFINITE_LOOP:
        case WM_UNKNOWN_CONTENT:
        case WM_UNKNOWN_PROPERTY:
        case WM_UNKNOWN_MARKER:
            r.second = reinterpret_cast<const char16_t*>(lParam);
            break;
        case WM_RESOURCE_PATH:
            *reinterpret_cast<CString*>(wParam) += u"changed/";
            break;
        default:
            break;
        }
        received.push_back(std::move(r));
        return 1;
    }
};
