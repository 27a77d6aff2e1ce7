// StandardOutput's POSIX back-end: the streams are binary already.
#include "platform/StandardOutput.h"

void UseBinaryStandardOutput() {}
