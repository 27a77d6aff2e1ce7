// CException: the base of the framework's exception kinds.
#include "platform/CException.h"

const char* CException::what() const noexcept { return "framework exception"; }
