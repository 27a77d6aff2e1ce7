// CInvalidArgException: an index or argument outside what an operation accepts.
#pragma once

#include "platform/CException.h"

class CInvalidArgException : public CException {
public:
    const char* what() const noexcept override;
};

// Out of line so that inline bounds checks stay small.
[[noreturn]] void ThrowInvalidArgException();
