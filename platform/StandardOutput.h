// The standard output and error streams of a command-line program carry its
// bytes as written. Under Windows the C runtime opens them in text mode, which
// writes every "\n" as "\r\n" (and a "\r\n" of the data as "\r\r\n"); a
// program's output, the HTML it prints among it, is then the same on every
// system. Call once, before the first write.
#pragma once

void UseBinaryStandardOutput();
