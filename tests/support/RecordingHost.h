// RecordingHost: a host window that keeps every message sent to it, with the
// text its lParam points at for the messages that carry one.
#pragma once

#include <string>
#include <vector>

#include "platform/CWnd.h"

class RecordingHost : public CWnd {
public:
    RecordingHost() { CreateSink(); }
    ~RecordingHost() override { DestroyWindow(); }

    struct Notice {
        UINT message;
        WPARAM wParam;
        std::string text; // lParam's text for run failures, loops, unknown contents, properties and markers
    };
    std::vector<Notice> notices;

    // The messages received, in order.
    std::vector<UINT> Messages() const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
