// The themed edit narrowed to numbers: an integer or real value within a range, rewritten in a
// fixed format, stepped by the mouse wheel, and committed to the parent with WM_COMMAND.
#pragma once

#include "Wendril/EXEdit.h"
#include "Wendril/WendrilExport.h"

// Sent to the field: wParam, an unsigned integer, becomes its real value.
constexpr UINT WM_EXMASKEDIT_SETVALUE = 2224;

class WENDRIL_EXPORT CEXMaskEdit : public CEXEdit {
public:
    enum : UINT {
        TYPE_INTEGER = 1,
        TYPE_REAL = 2,
        TYPE_ODD = 4, // with an integer value: odd values only, steps of 2
    };

    CEXMaskEdit();
    ~CEXMaskEdit() override;

    // Returns 1 whatever the creation gives.
    int CreateEdit(DWORD style, UINT type, CRect rect, CWnd* parent, UINT id);
    void SetEditType(UINT type) { m_nType = type; }
    UINT GetEditType() const { return m_nType; }
    void SetDecimalPoint(UINT decimals) { m_nDecimals = decimals; }

    void SetEditBox(int min, int max, int value);
    void SetEditBox(int min, int max);
    void SetEditBox(float min, float max, float value);
    void SetEditBox(float min, float max);
    void SetEdit(int value, BOOL notify);
    void SetEdit(float value, BOOL notify);
    void SetEdit(LPCTSTR text);
    // Reads and clamps the text's value without rewriting the text.
    float GetEdit();
    void IncreaseEdit();
    void DecreaseEdit();
    // save: the text is read, clamped and rewritten; otherwise written from the value. With
    // notify the parent gets WM_COMMAND with the control's id once.
    void UpdateData(BOOL save, BOOL notify);

    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    BOOL IsInteger() const { return (m_nType & TYPE_INTEGER) != 0; }
    BOOL IsReal() const { return (m_nType & TYPE_REAL) != 0; }
    BOOL AcceptsChar(UINT ch) const;
    void WriteText();

    UINT m_nType = TYPE_INTEGER;
    UINT m_nDecimals = 2;
    int m_nValue = 0;
    float m_fValue = 0.0f;
    int m_nMin = -1024;
    float m_fMin = -1024.0f;
    int m_nMax = 1024;
    float m_fMax = 1024.0f;
};
