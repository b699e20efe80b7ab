/*
 * Walks from a mark's component up to its cell view and on to the root view, then takes the set,
 * data unit and window from the root's relation, so that one constructed object holds what a mark
 * draws with. The constructor fills its fields in stages and returns at the first failed check,
 * leaving the later ones at their defaults, so Ready() has to be asked before they are used. The
 * monitor index found on the way serves twice: it decides between the own-study and other-study
 * font entry, and it later selects the layout text.
 */
#include "viewer/thumbnail/VThumbnailMarkContext.h"

#include "api/config/VProperties.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVDataManager.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVPropertyManager.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VWnd.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/thumbnail/VThumbnailParamSet.h"
#include "viewer/thumbnail/VThumbnailParameter.h"
#include "viewer/thumbnail/VThumbnailRelation.h"
#include "viewer/thumbnail/VThumbnailView.h"
#include "viewer/viewmodel/VParamLayout.h"

namespace thumbnailmarkcontext {

constexpr int kLayoutText = 1062;

// The study shown on the monitor that holds the window's centre; null when none is known.
CVDataStudyInfo* StudyOnMonitor(CVWnd* window, int* monitor)
{
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    auto* data = GetViewerObject<IVDataManager>(corbant::kViewerDataManager);
    // Returning here leaves *monitor as the caller set it; past this check it is written even when
    // no study is found and the result is null.
    if (monitors == nullptr || layout == nullptr || data == nullptr)
        return nullptr;
    CRect rect;
    window->GetWindowRect(&rect);
    const CPoint centre = rect.CenterPoint();
    *monitor = monitors->GetMonitorIndexAtPoint(centre.x, centre.y, 0);
    const CString key = layout->GetMonitorStudyKey(*monitor);
    return key.IsEmpty() ? nullptr : data->FindStudyByUID(key);
}

} // namespace thumbnailmarkcontext

CVThumbnailMarkContext::CVThumbnailMarkContext(CVComposite* component)
{
    cell = component != nullptr ? dynamic_cast<CVThumbnailView*>(component->GetParent()) : nullptr;
    auto* root = cell != nullptr ? dynamic_cast<CVThumbnailView*>(cell->GetRoot()) : nullptr;
    if (root == nullptr)
        return;
    set = dynamic_cast<CVThumbnailParamSet*>(CVThumbnailRelation::ParamSetOf(root));
    unit = CVThumbnailRelation::DataUnitOf(root);
    window = CVThumbnailRelation::WndOf(root);
    study = unit != nullptr ? unit->GetBaseStudy() : nullptr;
    auto* manager = GetViewerObject<IVPropertyManager>(corbant::kViewerPropertyManager);
    CVProperties* options = manager != nullptr ? manager->GetProperties(L"OPTION") : nullptr;
    if (set == nullptr || window == nullptr || study == nullptr || options == nullptr)
        return;
    // Cells count from the first visible thumbnail: with first index 12, cell 3 shows thumbnail
    // 15. The thumbnail, instance and series found through this index may be null even when
    // Ready() is true.
    index = set->GetFirstIndex() + cell->GetComponentID();
    thumbnail = set->GetThumbnail(index);
    instance = unit->GetInstanceInfo(static_cast<unsigned int>(index));
    series = instance != nullptr ? instance->GetParentSeries() : nullptr;
    CVDataStudyInfo* shown = thumbnailmarkcontext::StudyOnMonitor(window, &monitor);
    // A monitor without a known study counts as own, so the marks then take the brighter default
    // grey and the own-study entry.
    const bool own = shown == nullptr || shown->GetStudyUID() == study->GetStudyUID();
    // The defaults go in before GetProperty, whose result is not checked, so they stand wherever
    // the call leaves the font untouched.
    font.Face = L"Tahoma Bold";
    font.Bold = 1;
    font.Colour = own ? 0xC0C0C0 : 0x808080;
    options->GetProperty(own ? kOwnStudyFont : kOtherStudyFont, &font, nullptr);
    // Colour 0 counts as unset and becomes white; black text would merge with the outline of
    // DrawOutlined.
    colour = font.Colour == 0 ? RGB(255, 255, 255) : static_cast<COLORREF>(font.Colour);
    ratio = window->GetResRatioOfWnd() > 0 ? window->GetResRatioOfWnd() : 1.0F;
    rect = cell->GetPosition();
    m_ready = true;
}

CString CVThumbnailMarkContext::MonitorLayoutText() const
{
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    CVParamLayout* param = layout != nullptr ? layout->GetParamLayout() : nullptr;
    CString text;
    if (param != nullptr) {
        // GetParam takes a pointer to non-const data, which a const method cannot give to its own
        // field, so a copy goes in.
        int which = monitor;
        param->GetParam(CVParamIDGen::GenID(CString(), 0, thumbnailmarkcontext::kLayoutText, -1), &which, &text);
    }
    return text;
}

void CVThumbnailMarkContext::MakeFont(CFont& out, int height) const
{
    out.CreateFont(height, 0, 0, 0, font.Bold != 0 ? 700 : 400, font.Italic != 0 ? TRUE : FALSE, FALSE, FALSE,
                   DEFAULT_CHARSET, OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, 0, font.Face);
}

void CVThumbnailMarkContext::DrawOutlined(CDC* dc, const CString& text, CRect area, unsigned int format, COLORREF colour)
{
    // With an opaque background each pass would paint over the outline drawn by the passes before
    // it.
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));
    for (const CPoint shift : {CPoint(1, 0), CPoint(-1, 0), CPoint(0, 1), CPoint(0, -1)}) {
        CRect moved = area;
        moved.OffsetRect(shift);
        dc->DrawText(text, &moved, format);
    }
    // The coloured text comes last, on top of the four shifted black copies, so only their
    // one-pixel edges stay visible.
    dc->SetTextColor(colour);
    dc->DrawText(text, &area, format);
}
