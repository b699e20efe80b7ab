/*
 * Pushes the user's display settings into the objects a page already holds. The font goes to the
 * drawing library first, then the page's grid and wave lists are walked and each object's pens are
 * set, so the layout has to be built before a setting is applied.
 */
#include "ecg/VyxREPage.h"

#include "ecg/VyxREOBJ_Grid.h"
#include "ecg/VyxREOBJ_Wave.h"
#include "ecg/VyxREPage_Setting.h"

#include "gdi/Tolvask_Util.h"

namespace vyxrepageapply {

// The width goes in together with its unit, so a setting's widths count as millimetres whatever
// unit the page uses.
void SetMillimetrePen(Tolvask_Pen& pen, DWORD color, float width)
{
    pen.SetPenColor(static_cast<unsigned long>(color));
    pen.SetPenWidth(Gdiplus::UnitMillimeter, width);
}

} // namespace vyxrepageapply

void VyxREPage::SetPageSetting(VyxREPage_Setting& setting)
{
    namespace a = vyxrepageapply;
    // The face is process-wide; an empty one keeps whatever the drawing library has.
    if (!setting.m_strFontName.IsEmpty())
        Tolvask_Util::SetDefaultFontName(setting.m_strFontName);
    // The casts here and in the wave loop are unchecked, so m_Grids may hold only grids and
    // m_Waves only waves.
    for (Tolvask_Object* object : m_Grids) {
        auto* grid = static_cast<VyxREOBJ_Grid*>(object);
        a::SetMillimetrePen(grid->GetGridPen(), setting.m_nGridOutColor, setting.m_fGridOutWidth);
        a::SetMillimetrePen(grid->GetGridInnerPen(), setting.m_nGridInColor, setting.m_fGridInWidth);
    }
    for (Tolvask_Object* object : m_Waves) {
        auto* wave = static_cast<VyxREOBJ_Wave*>(object);
        a::SetMillimetrePen(wave->GetPen_Wave(), setting.m_nWaveColor, setting.m_fWaveWidth);
        a::SetMillimetrePen(wave->GetPen_Split(), setting.m_nSplitColor, setting.m_fSplitWidth);
        a::SetMillimetrePen(wave->GetPen_Gain(), setting.m_nGainColor, setting.m_fGainWidth);
        TolvaskOBJ_Text& label = wave->GetText();
        label.SetTextColor(static_cast<unsigned long>(setting.m_nLabelColor));
        label.SetFontStyle(setting.m_bLabelBold ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular);
    }
}
