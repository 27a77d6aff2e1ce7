// CMemoryException: an object or buffer that could not be created.
#pragma once

#include "platform/CException.h"

class CMemoryException : public CException {
public:
    const char* what() const noexcept override;
};
