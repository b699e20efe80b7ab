// The value behind a numeric edit field: an integer or a real number within a range, clamped,
// stepped and written in a fixed format. The themed and the plain numeric edit both keep one, so
// they clamp, step and format alike.
#pragma once

#include "Wendril/WendrilExport.h"
#include "base/CString.h"
#include "base/Types.h"

class WENDRIL_EXPORT CEXMaskValue {
public:
    enum : UINT {
        TYPE_INTEGER = 1,
        TYPE_REAL = 2,
        TYPE_ODD = 4, // with an integer value: odd values only, steps of 2
    };

    void SetType(UINT type) { m_nType = type; }
    UINT GetType() const { return m_nType; }
    void SetDecimals(UINT decimals) { m_nDecimals = decimals; }
    UINT GetDecimals() const { return m_nDecimals; }
    bool IsInteger() const { return (m_nType & TYPE_INTEGER) != 0; }
    bool IsReal() const { return (m_nType & TYPE_REAL) != 0; }

    void SetIntRange(int min, int max) { m_nMin = min, m_nMax = max; }
    void SetRealRange(float min, float max) { m_fMin = min, m_fMax = max; }
    int GetInt() const { return m_nValue; }
    float GetReal() const { return m_fValue; }
    // Clamped into the range: the minimum is tested first, so a minimum above the maximum wins.
    void SetInt(int value);
    void SetReal(float value);

    // Parses the text as the type reads it ("%d" or "%f"; text that does not parse counts as 0),
    // clamps and stores it; returns Value().
    float ReadText(const CString& text);
    // The real value when only the real bit is set, else the integer value.
    float Value() const;
    // One step up (+1) or down (-1): 1 or 2 for integers, 10^-decimals for real values.
    void Step(int direction);
    // The text for the value; an even value of an odd-only field is raised to the next odd one
    // first (then clamped again). Empty with neither value bit.
    CString MakeText();

private:
    UINT m_nType = TYPE_INTEGER;
    UINT m_nDecimals = 2;
    int m_nValue = 0;
    float m_fValue = 0.0f;
    int m_nMin = -1024;
    float m_fMin = -1024.0f;
    int m_nMax = 1024;
    float m_fMax = 1024.0f;
};
