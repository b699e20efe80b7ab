/*
 * Gives a dialog its themes, zoom and final size. The constructor picks the resource manager and
 * zoom, controls are then themed one by one, and Finish applies the rest. Finish should run once,
 * because Grown enlarges the window's current rectangle and a second run would apply the zoom
 * again.
 */
#include "Fendrix/AnnotateDialogLook.h"

#include "Fendrix/FendrixEntry.h"
#include "Wendril/EXDialog.h"
#include "Wendril/EXDialogTheme.h"
#include "Wendril/EXResMngr.h"
#include "api/framework/ApiHelpers.h"
#include "api/host/ObjectIds.h"

namespace annotatedialog {

Look::Look(CEXDialog& dialog) : m_dialog(dialog)
{
    // The themes of the monitor the dialog opens on; the ordinary ones without a monitor.
    CRect window;
    if (dialog.GetSafeHwnd() != nullptr)
        dialog.GetWindowRect(&window);
    m_resources = static_cast<CEXResMngr*>(GetResManager(window.CenterPoint()));
    if (m_resources == nullptr)
        m_resources = static_cast<CEXResMngr*>(GetGlobalObjectUI1(corbant::kGlobalResMngrOrdinary));
    // A missing manager or a zoom of zero or less leaves the factor at 1.
    if (m_resources != nullptr && m_resources->GetZoom() > 0.0F)
        m_zoom = m_resources->GetZoom();
}

CWnd* Look::Window() const
{
    return &m_dialog;
}

ITheme* Look::Find(unsigned int themeId) const
{
    return m_resources != nullptr ? m_resources->GetTheme(themeId) : nullptr;
}

CRect Look::Grown() const
{
    CRect window;
    m_dialog.GetWindowRect(&window);
    CRect client;
    m_dialog.GetClientRect(&client);
    // The themed frame replaces the system's: the window grows by what the two differ.
    if (auto* theme = dynamic_cast<CEXDialogTheme*>(Find(kDialogTheme))) {
        // Only widths are compared, so the caption's height plays no part. A border of 10 with a
        // 316 wide window and a 300 wide client gives 10 - 8 = 2 pixels per side.
        const int grow = static_cast<int>(theme->m_nBorderWidth) - (window.Width() - client.Width()) / 2;
        window.InflateRect(grow, grow);
    }
    if (m_zoom > 1.0F) {
        // Half the growth goes to each side: zoom 1.5 on a width of 400 adds 100 left and right,
        // making 600.
        const int dx = static_cast<int>((m_zoom - 1.0F) / 2.0F * static_cast<float>(window.Width()));
        const int dy = static_cast<int>((m_zoom - 1.0F) / 2.0F * static_cast<float>(window.Height()));
        window.InflateRect(dx, dy);
    }
    return window;
}

void Look::Finish(bool centre)
{
    if (ITheme* theme = Find(kDialogTheme))
        m_dialog.SetTheme(theme);
    m_dialog.RegChildInfo();
    m_dialog.MoveChildByChildInfo(m_zoom);
    CRect grown = Grown();
    m_dialog.MoveWindow(&grown, FALSE);
    // Centring comes after the resize so that it works with the final size.
    if (centre)
        m_dialog.CenterWindow();
}

} // namespace annotatedialog
