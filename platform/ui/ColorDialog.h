// The common colour dialog over Qt's: starts at the given colour (CC_RGBINIT) and lets any
// colour be chosen.
#pragma once

#include "ui/Dialog.h"
#include "ui/UiExport.h"

constexpr DWORD CC_RGBINIT = 0x00000001;
constexpr DWORD CC_FULLOPEN = 0x00000002;
constexpr DWORD CC_ANYCOLOR = 0x00000100;

// Answers for colour dialogs where nobody can answer them (tests): the hook sets the colour
// with SetColor and returns IDOK or IDCANCEL. Without a hook, a dialog on the offscreen
// platform is cancelled.
class CColorDialog;
using ColorDialogHook = int (*)(CColorDialog& dialog, void* user);
PLATFORM_UI_EXPORT void SetColorDialogHook(ColorDialogHook hook, void* user);

class PLATFORM_UI_EXPORT CColorDialog : public CDialog {
public:
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);

    // IDOK with the chosen colour, IDCANCEL when the user cancels.
    INT_PTR DoModal() override;
    COLORREF GetColor() const { return m_colour; }
    void SetColor(COLORREF colour) { m_colour = colour; }
    DWORD GetFlags() const { return m_flags; }

private:
    COLORREF m_colour;
    DWORD m_flags;
};
