// 32-bit integer arithmetic with the results the Windows compiler gives where
// C++ leaves them undefined.
#pragma once

#include <cmath>
#include <cstdint>

inline int32_t AddWrap(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t SubWrap(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int32_t MulWrap(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
// abs(INT_MIN) stays INT_MIN.
inline int32_t AbsWrap(int32_t a) {
    return a < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(a)) : a;
}
// Truncation toward zero; NaN and values outside the int32 range give INT_MIN.
inline int32_t DoubleToInt32(double d) {
    if (!(d > -2147483649.0 && d < 2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(d);
}
// C remainder (sign of the dividend); INT_MIN % -1 is 0 and x % 0 is 0.
inline int32_t ModInt32(int32_t a, int32_t b) {
    if (b == 0 || b == -1) return 0;
    return a % b;
}
// C division truncating toward zero; INT_MIN / -1 wraps to INT_MIN, x / 0 is 0.
inline int32_t DivInt32(int32_t a, int32_t b) {
    if (b == 0) return 0;
    if (b == -1) return SubWrap(0, a);
    return a / b;
}
