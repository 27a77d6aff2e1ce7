// CInvalidArgException: an index or argument outside what an operation accepts.
#include "platform/CInvalidArgException.h"

const char* CInvalidArgException::what() const noexcept { return "invalid argument"; }

void ThrowInvalidArgException() { throw CInvalidArgException(); }
