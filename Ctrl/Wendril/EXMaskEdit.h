// The themed edit narrowed to numbers: an integer or real value within a range, rewritten in a
// fixed format, stepped by the mouse wheel, and committed to the parent with WM_COMMAND.
#pragma once

#include "Wendril/EXEdit.h"
#include "Wendril/EXMaskValue.h"
#include "Wendril/WendrilExport.h"

// Sent to the field: wParam, an unsigned integer, becomes its real value.
constexpr UINT WM_EXMASKEDIT_SETVALUE = 2224;

class WENDRIL_EXPORT CEXMaskEdit : public CEXEdit {
public:
    enum : UINT {
        TYPE_INTEGER = CEXMaskValue::TYPE_INTEGER,
        TYPE_REAL = CEXMaskValue::TYPE_REAL,
        TYPE_ODD = CEXMaskValue::TYPE_ODD,
    };

    CEXMaskEdit();
    ~CEXMaskEdit() override;

    // Returns 1 whatever the creation gives.
    int CreateEdit(DWORD style, UINT type, CRect rect, CWnd* parent, UINT id);
    void SetEditType(UINT type) { m_value.SetType(type); }
    UINT GetEditType() const { return m_value.GetType(); }
    void SetDecimalPoint(UINT decimals) { m_value.SetDecimals(decimals); }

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
    BOOL AcceptsChar(UINT ch) const;
    void WriteText();

    CEXMaskValue m_value;
};
