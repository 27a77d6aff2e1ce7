// CRectDouble: the rectangle of a screen control, stored inside its record.
#pragma once

class CArchiveVersion;

class CRectDouble {
public:
    CRectDouble() = default;
    virtual ~CRectDouble();

    // X, Y, W, H; no version test.
    void Serialize(CArchiveVersion& ar);

    double X = 0.0;
    double Y = 0.0;
    double W = 0.0;
    double H = 0.0;
};
