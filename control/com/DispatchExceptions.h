// DispatchExceptions: what a dispatch call answers when the control raises.
// Invoke runs each member's call through CallGuarded, so that no exception
// crosses into the host: every one becomes DISP_E_EXCEPTION, with the
// EXCEPINFO (when the caller gave one) naming the control's ProgID as its
// source and the cause as its code and description.
#pragma once

#include "control/com/ComHeaders.h"

// The exception being handled as DISP_E_EXCEPTION: CInvalidArgException is
// E_INVALIDARG "invalid argument", std::bad_alloc E_OUTOFMEMORY "out of
// memory", another std::exception E_FAIL with its what(), anything else
// E_UNEXPECTED "unexpected failure". Call it only inside a catch block.
HRESULT RaiseCurrentException(EXCEPINFO* exception) noexcept;

template <class Call>
HRESULT CallGuarded(EXCEPINFO* exception, Call&& call) noexcept {
    try {
        return call();
    } catch (...) {
        return RaiseCurrentException(exception);
    }
}
