// StandardOutput's Windows back-end: the C runtime's streams in binary mode.
#include "platform/StandardOutput.h"

#include <cstdio>

#include <fcntl.h>
#include <io.h>

void UseBinaryStandardOutput() {
    std::fflush(stdout);
    std::fflush(stderr);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}
