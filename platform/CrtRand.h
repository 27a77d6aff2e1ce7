// The process-wide pseudo-random generator of the legacy Windows C runtime.
// Reproducible orders rest on its exact sequence; never use std::rand.
#pragma once

#include <cstdint>

constexpr int CRT_RAND_MAX = 32767;

void CrtSrand(uint32_t seed);
int CrtRand(); // 0..32767
