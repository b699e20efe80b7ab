// The opening shared by the annotation and measurement dialogs: the resource manager's themes
// for the dialog and its controls, the children scaled by the manager's zoom and the window
// grown to match, then centred on its owner unless the dialog places itself.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "ui/Wnd.h"

class CEXDialog;
class CEXResMngr;
class ITheme;

namespace annotatedialog {

constexpr unsigned int kDialogTheme = 903000022;
constexpr unsigned int kButtonTheme = 901000022;
constexpr unsigned int kSwatchTheme = 901000500;
constexpr unsigned int kStaticTheme = 912000022;
constexpr unsigned int kComboTheme = 902000022;
constexpr unsigned int kEditTheme = 904000022;

class FENDRIX_EXPORT Look {
public:
    explicit Look(CEXDialog& dialog);

    // Binds a themed control to the template's control and gives it its theme.
    template <class Control>
    void Theme(Control& control, int id, unsigned int themeId)
    {
        if (control.GetSafeHwnd() == nullptr && !control.SubclassDlgItem(static_cast<UINT>(id), Window()))
            return;
        if (ITheme* theme = Find(themeId))
            control.SetTheme(theme);
    }
    // The dialog's theme, the children scaled and the window grown; centred when asked.
    void Finish(bool centre);
    float Zoom() const { return m_zoom; }
    // The window rectangle after the frame-width and zoom growth.
    CRect Grown() const;

private:
    CWnd* Window() const;
    ITheme* Find(unsigned int themeId) const;

    CEXDialog& m_dialog;
    CEXResMngr* m_resources = nullptr;
    float m_zoom = 1.0F;
};

} // namespace annotatedialog
