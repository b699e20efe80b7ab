#include "Wendril/EXMaskValue.h"

#include <cmath>
#include <cwchar>

namespace ex_mask_value {

template <class T>
T ClampMinFirst(T value, T min, T max)
{
    if (value <= min) return min;
    if (value >= max) return max;
    return value;
}

} // namespace ex_mask_value

void CEXMaskValue::SetInt(int value) { m_nValue = ex_mask_value::ClampMinFirst(value, m_nMin, m_nMax); }

void CEXMaskValue::SetReal(float value) { m_fValue = ex_mask_value::ClampMinFirst(value, m_fMin, m_fMax); }

float CEXMaskValue::ReadText(const CString& text)
{
    if (IsInteger()) {
        int value = 0;
        if (std::swscanf(text.GetString(), L"%d", &value) != 1) value = 0;
        SetInt(value);
    } else if (IsReal()) {
        float value = 0.0f;
        if (std::swscanf(text.GetString(), L"%f", &value) != 1) value = 0.0f;
        SetReal(value);
    }
    return Value();
}

float CEXMaskValue::Value() const { return !IsInteger() && IsReal() ? m_fValue : static_cast<float>(m_nValue); }

void CEXMaskValue::Step(int direction)
{
    if (IsInteger()) {
        const int step = (m_nType & TYPE_ODD) ? 2 : 1;
        SetInt(direction < 0 ? m_nValue - step : m_nValue + step);
    } else {
        const double step = std::pow(10.0, -static_cast<double>(m_nDecimals));
        SetReal(static_cast<float>(direction < 0 ? m_fValue - step : m_fValue + step));
    }
}

CString CEXMaskValue::MakeText()
{
    CString text;
    if (IsInteger()) {
        if ((m_nType & TYPE_ODD) && m_nValue % 2 == 0) SetInt(m_nValue + 1);
        text.Format(L"%d", m_nValue);
    } else if (IsReal()) {
        CString format;
        format.Format(L"%%.%df", static_cast<int>(m_nDecimals));
        text.Format(format.GetString(), static_cast<double>(m_fValue));
    }
    return text;
}
