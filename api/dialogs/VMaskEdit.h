// The plain numeric edit of the measurement dialogs: an integer or decimal value within a range,
// typed keys filtered, stepped by the mouse wheel and committed to the parent with WM_COMMAND.
// Clamping, stepping and the text's format are the themed numeric edit's (CEXMaskValue).
#pragma once

#include "Wendril/EXMaskValue.h"
#include "api/host/CorbantExport.h"
#include "ui/Brush.h"
#include "ui/Edit.h"

// Sent to the field: wParam, an unsigned integer, becomes its decimal value.
constexpr UINT WM_VMASKEDIT_SETVALUE = 2224;

class CORBANT_EXPORT CVMaskEdit : public CEdit {
public:
    CVMaskEdit();
    ~CVMaskEdit() override;

    // Returns 1 whatever the creation gives.
    int CreateEdit(DWORD style, UINT type, CRect rect, CWnd* parent, UINT id);
    void SetEditType(UINT type) { m_value.SetType(type); }
    UINT GetEditType() const { return m_value.GetType(); }
    void SetDecimalPoint(UINT places) { m_value.SetDecimals(places); }

    void SetEdit(int value, BOOL notify);
    void SetEdit(float value, BOOL notify);
    void SetEdit(LPCTSTR text);
    float GetEdit();
    void SetEditBox(int min, int max);
    void SetEditBox(int min, int max, int value);
    void SetEditBox(float min, float max);
    void SetEditBox(float min, float max, float value);
    // fromControl: the text is read, clamped and rewritten; otherwise written from the value.
    // With notify the parent gets WM_COMMAND with the control's id once.
    void UpdateData(BOOL fromControl, BOOL notify);
    void IncreaseEdit();
    void DecreaseEdit();
    // A zero argument leaves that colour or brush as it is.
    void SetColors(COLORREF color1, COLORREF color2, COLORREF brushColor1, COLORREF brushColor2);
    COLORREF GetColor1() const { return m_color1; }
    COLORREF GetColor2() const { return m_color2; }
    COLORREF GetBrushColor1() const { return m_brushColor1; }
    COLORREF GetBrushColor2() const { return m_brushColor2; }
    CBrush& GetBrush1() { return m_brush1; }
    CBrush& GetBrush2() { return m_brush2; }

    // Whether a typed character reaches the edit for the given type.
    static bool IsCharAccepted(UINT type, UINT ch);

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChar(UINT ch);
    void OnMouseWheel(short delta);
    void OnKillFocus();
    LRESULT OnSetEdit(WPARAM wParam);

private:
    void WriteText();

    CEXMaskValue m_value;
    COLORREF m_color1;
    COLORREF m_color2;
    COLORREF m_brushColor1;
    COLORREF m_brushColor2;
    CBrush m_brush1;
    CBrush m_brush2;
};
