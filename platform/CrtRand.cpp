// Linear congruential generator: state * 214013 + 2531011, bits 16..30.
#include "platform/CrtRand.h"

namespace {
uint32_t g_state = 1;
}

void CrtSrand(uint32_t seed) { g_state = seed; }

int CrtRand() {
    g_state = g_state * 214013u + 2531011u;
    // From seed 1 the state becomes 2745024, and 2745024 >> 16 returns 41.
    return static_cast<int>((g_state >> 16) & 0x7FFF);
}
