// The system colour dialog (the class library's CColorDialog): opens on the initial colour
// and gives the chosen one after OK. A hook answers in place of the window (tests, scripts).
#pragma once

#include "base/Types.h"
#include "ui/UiExport.h"
#include "ui/WinDef.h"

class CWnd;

constexpr DWORD CC_RGBINIT = 0x00000001;
constexpr DWORD CC_FULLOPEN = 0x00000002;
constexpr DWORD CC_ANYCOLOR = 0x00000100;

class CColorDialog;
// Returns IDOK or IDCANCEL; on IDOK the hook sets the colour with SetCurrentColor.
using ColorDialogHook = int (*)(CColorDialog& dialog, void* user);
PLATFORM_UI_EXPORT void SetColorDialogHook(ColorDialogHook hook, void* user);

class PLATFORM_UI_EXPORT CColorDialog {
public:
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);

    // IDOK with the chosen colour, IDCANCEL otherwise (always so without a screen).
    INT_PTR DoModal();
    COLORREF GetColor() const { return m_color; }
    void SetCurrentColor(COLORREF color) { m_color = color; }

private:
    COLORREF m_color;
    DWORD m_flags;
};
