#include "Fendrix/AnnotateDialogLook.h"

#include "Fendrix/FendrixEntry.h"
#include "Wendril/EXDialog.h"
#include "Wendril/EXResMngr.h"
#include "api/framework/ObjectIds.h"

namespace annotatedialog {

Look::Look(CEXDialog& dialog) : m_dialog(dialog)
{
    m_resources = static_cast<CEXResMngr*>(GetGlobalObjectUI1(corbant::kGlobalResMngrOrdinary));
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

void Look::Finish(bool centre)
{
    if (ITheme* theme = Find(kDialogTheme))
        m_dialog.SetTheme(theme);
    m_dialog.RegChildInfo();
    m_dialog.MoveChildByChildInfo(m_zoom);
    CRect window;
    m_dialog.GetWindowRect(&window);
    if (m_zoom > 1.0F) {
        const int dx = static_cast<int>((m_zoom - 1.0F) / 2.0F * static_cast<float>(window.Width()));
        const int dy = static_cast<int>((m_zoom - 1.0F) / 2.0F * static_cast<float>(window.Height()));
        window.InflateRect(dx, dy);
        m_dialog.MoveWindow(&window, FALSE);
    }
    if (centre)
        m_dialog.CenterWindow();
}

} // namespace annotatedialog
