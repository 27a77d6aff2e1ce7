// CGuid: a 16-byte GUID held by the package and the interview record, with its
// registry text form.
#pragma once

#include <cstdint>

#include "platform/CString.h"

class CGuid {
public:
    // The nil GUID.
    CGuid() = default;
    CGuid(uint32_t data1, uint16_t data2, uint16_t data3, const uint8_t (&data4)[8]);
    virtual ~CGuid() = default;
    CGuid(const CGuid&) = default;
    CGuid& operator=(const CGuid&) = default;

    // A random (version 4) GUID from the system's random source, so that two
    // processes started at once never share one.
    static CGuid NewGuid();

    // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hexadecimal.
    CString ToString() const;
    // Reads that form (either case of digits); false, with nothing changed,
    // for any other text.
    bool FromString(const CString& text);

    bool IsNil() const;
    friend bool operator==(const CGuid& a, const CGuid& b);

    uint32_t Data1 = 0;
    uint16_t Data2 = 0;
    uint16_t Data3 = 0;
    uint8_t Data4[8] = {};
};
