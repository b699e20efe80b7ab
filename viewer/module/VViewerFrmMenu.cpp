// The viewer frame's context menu over its bars: the opening modes, the toolbox's and the
// thumbnail bar's show and position items and the thumbnail options, checked as they stand.
#include "viewer/module/VViewerFrm.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/IXCommonModule.h"
#include "api/host/ViewerMessageIds.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/Menu.h"
#include "ui/PopupMenu.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/module/FrameMenuCommandIds.h"
#include "viewer/module/VViewerFrmServices.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/thumbnail/VDlgFloatThumnail.h"
#include "viewer/thumbnail/VThumbnailContainer.h"
#include "viewer/toolbox/VToolboxContainer.h"
#include "viewer/module/ViewerTextIds.h"

namespace viewer_frm_menu {

constexpr UINT kToolInformationText = 1494;

// The string comes back by value, so a pointer taken from it holds only until the end of the full
// expression that called this.
CString Text(UINT id)
{
    return CVViewerMLSupport::GetString(id);
}

// The ids given decide how many texts are inserted, so the format needs exactly as many %s as
// there are nonzero ids. An id of 0 means "not given" and can't stand for a text of its own.
CString Formatted(LPCWSTR format, UINT a, UINT b = 0, UINT c = 0)
{
    CString text;
    // The last id is tested first: a nonzero c implies that a and b go in too. The show item
    // passes two ids and so takes the middle branch. Format is variadic, hence the casts to plain
    // pointers; the temporary strings behind them live until the statement ends.
    if (c != 0)
        text.Format(format, static_cast<LPCWSTR>(Text(a)), static_cast<LPCWSTR>(Text(b)),
                    static_cast<LPCWSTR>(Text(c)));
    else if (b != 0)
        text.Format(format, static_cast<LPCWSTR>(Text(a)), static_cast<LPCWSTR>(Text(b)));
    else
        text.Format(format, static_cast<LPCWSTR>(Text(a)));
    return text;
}

// The show item and the four position items of a bar, as the toolbox and the thumbnail bar
// share them: ids of show, hide and the positions in menu order, with the bar's text.
struct BarItems {
    UINT bar;
    UINT show;
    UINT hide;
    // Indexed by the position number a bar reports: 0 left, 1 top, 2 right, 3 bottom.
    // ShowContextMenu uses GetToolboxPos and GetTNPos directly as the index, so this order is
    // fixed.
    UINT positions[4];
    // Takes one %s; the leading spaces fill the place where the show item above has the bar's
    // name.
    LPCWSTR hideFormat;
};

// Both items are appended whatever the bar's state; ShowContextMenu marks the one that applies
// afterwards.
void AppendShowItems(CMenu& menu, const BarItems& items)
{
    menu.AppendMenu(MF_STRING, items.show, Formatted(L"%s : %s", items.bar, viewer_texts::kTextShow));
    menu.AppendMenu(MF_STRING, items.hide, Formatted(items.hideFormat, viewer_texts::kTextHide));
}

// Only the first item names the bar and the word for position; the three below it are indented and
// name just their side.
void AppendPositionItems(CMenu& menu, const BarItems& items)
{
    menu.AppendMenu(MF_STRING, items.positions[0],
                    Formatted(L"%s %s : %s", items.bar, viewer_texts::kTextPosition, viewer_texts::kTextBarLeft));
    // Starts with the text for positions[1], hence the i - 1 below: i = 1 pairs the top id with
    // the top text, i = 3 the bottom id with the bottom text. Reordering one array means
    // reordering the other.
    const UINT others[] = {viewer_texts::kTextBarTop, viewer_texts::kTextBarRight, viewer_texts::kTextBarBottom};
    for (int i = 1; i < 4; ++i)
        menu.AppendMenu(MF_STRING, items.positions[i], Formatted(L"                        : %s", others[i - 1]));
}

// The answer starts at 0, so without a viewer module, or when the request leaves it untouched, the
// workstation counts as absent. Only exactly 1 counts as present.
bool WorkstationAvailable()
{
    auto* viewer = GetGlobalObject<IXCommonModule>(corbant::kGlobalViewerModule);
    int available = 0;
    if (viewer != nullptr)
        viewer->Request(corbant::kRequestOutside3DInstalled, nullptr, nullptr, &available);
    return available == 1;
}

} // namespace viewer_frm_menu

// Expects screen coordinates, since GetWindowRect delivers those.
bool CVViewerFrm::IsOverToolbox(CPoint point) const
{
    for (const auto& container : m_toolboxes) {
        // The order of the tests matters: the pointer, then the window handle, then the
        // visibility, which can only be asked of an existing window.
        if (container == nullptr || container->GetSafeHwnd() == nullptr || !container->IsWindowVisible())
            continue;
        CRect area;
        container->GetWindowRect(&area);
        // The right and bottom edges lie outside: with an area from 0 to 100, x = 99 is a hit and
        // x = 100 is not.
        if (area.PtInRect(point))
            return true;
    }
    return false;
}

// Builds the menu anew on every call, so its marks and texts show the current state. The point is
// in screen coordinates, for the toolbox test as well as for the menu's place. An excluded value
// of 1 leaves out the toolbox's items, 2 the thumbnail bar's; any other value keeps both.
void CVViewerFrm::ShowContextMenu(CPoint point, int withThumbnailItems, int excluded)
{
    using namespace viewer_frm_menu;
    using namespace corbant;
    // Null when there is no layout manager or it is of another class; the four opening items then
    // appear without a mark.
    auto* layout = dynamic_cast<CVLayoutManager*>(viewer_frm::Layout());
    CVToolboxDataManager* toolbox = viewer_frm::Toolbox();
    CMenu bar;
    CMenu popup;
    if (!bar.CreateMenu() || !popup.CreatePopupMenu())
        return;
    popup.AppendMenu(MF_STRING, kFrameMenuRelatedExamOff, Text(viewer_texts::kTextOpenRelatedExamsOnRequest));
    popup.AppendMenu(MF_STRING, kFrameMenuRelatedExamOn, Text(viewer_texts::kTextOpenRelatedExamsAtOnce));
    popup.AppendMenu(MF_SEPARATOR);
    popup.AppendMenu(MF_STRING, kFrameMenuThumbnailOpenOff, Text(viewer_texts::kTextOpenThumbnailsWithDoubleClick));
    popup.AppendMenu(MF_STRING, kFrameMenuThumbnailOpenOn, Text(viewer_texts::kTextOpenThumbnailsWithOneClick));
    popup.AppendMenu(MF_SEPARATOR);
    // The marks come after the items because CheckMenuItem finds an item by its command id. One
    // item of each pair is marked.
    if (layout != nullptr) {
        const bool related = layout->GetOpenRelatedExam() != 0;
        popup.CheckMenuItem(related ? kFrameMenuRelatedExamOn : kFrameMenuRelatedExamOff, MF_CHECKED);
        const bool thumbnailOpen = layout->GetOpenTNMode() != 0;
        popup.CheckMenuItem(thumbnailOpen ? kFrameMenuThumbnailOpenOn : kFrameMenuThumbnailOpenOff, MF_CHECKED);
    }
    // With two or more toolboxes the position items are dropped for both bars, the thumbnail bar
    // included.
    const bool single = m_toolboxes.size() < 2;
    const BarItems toolboxItems{
        viewer_texts::kTextToolbox,
        kFrameMenuToolboxShow,
        kFrameMenuToolboxHide,
        {kFrameMenuToolboxLeft, kFrameMenuToolboxTop, kFrameMenuToolboxRight, kFrameMenuToolboxBottom},
        L"            : %s"};
    const BarItems thumbnailItems{
        viewer_texts::kTextThumbnails,
        kFrameMenuThumbnailShow,
        kFrameMenuThumbnailHide,
        {kFrameMenuThumbnailLeft, kFrameMenuThumbnailTop, kFrameMenuThumbnailRight, kFrameMenuThumbnailBottom},
        L"                : %s"};
    if (excluded != 1) {
        AppendShowItems(popup, toolboxItems);
        if (single) {
            AppendPositionItems(popup, toolboxItems);
            popup.AppendMenu(MF_SEPARATOR);
        }
    }
    if (excluded != 2) {
        AppendShowItems(popup, thumbnailItems);
        if (single) {
            popup.AppendMenu(MF_SEPARATOR);
            AppendPositionItems(popup, thumbnailItems);
        }
    }
    popup.AppendMenu(MF_SEPARATOR);
    // Without the toolbox manager the scroll bar counts as hidden, so the item offers to show it.
    const bool scrollBar = toolbox != nullptr && toolbox->IsShowTNScrollbar() != 0;
    popup.AppendMenu(
        MF_STRING, kFrameMenuScrollBarToggle,
        Text(scrollBar ? viewer_texts::kTextHideThumbnailScrollBar : viewer_texts::kTextShowThumbnailScrollBar));
    const bool imageMode = m_thumbnail != nullptr && m_thumbnail->GetThumbnailMode() == 1;
    CVDataStudyInfo* study = m_thumbnail != nullptr ? m_thumbnail->GetCurrentStudy() : nullptr;
    const int description = toolbox != nullptr ? toolbox->IsTNDisplaySeriesDesc() : 0;
    // Find gives the index of the match or -1, so "MG" may stand anywhere in the modality text. In
    // image mode without such a study neither branch runs, and no separator is added either.
    if (imageMode && study != nullptr && study->GetModality().Find(L"MG") >= 0) {
        popup.AppendMenu(MF_SEPARATOR);
        // Image mode knows just on and off: the automatic setting, being nonzero, counts as on,
        // and the item offers to hide.
        const bool on = description != 0;
        popup.AppendMenu(MF_STRING, on ? kFrameMenuSeriesDescriptionOff : kFrameMenuSeriesDescriptionOn,
                         Text(on ? viewer_texts::kTextHide : viewer_texts::kTextShow) + L" " +
                             Text(viewer_texts::kTextSeriesDescription));
    } else if (!imageMode) {
        popup.AppendMenu(MF_SEPARATOR);
        // The text follows the present setting: 0 off, 1 on, any other value automatic.
        const UINT descriptionText = description == 0   ? viewer_texts::kTextSeriesDescriptionOff
                                     : description == 1 ? viewer_texts::kTextSeriesDescriptionOn
                                                        : viewer_texts::kTextSeriesDescriptionAutomatic;
        popup.AppendMenu(MF_STRING, kFrameMenuSeriesDescriptionNext, Text(descriptionText));
        const bool ordered = toolbox != nullptr && toolbox->IsTNDisplaySeriesOrder() != 0;
        popup.AppendMenu(
            MF_STRING, kFrameMenuSeriesOrderToggle,
            Text(ordered ? viewer_texts::kTextSeriesInReverseOrder : viewer_texts::kTextSeriesInAcquisitionOrder));
    }
    const bool thumbnailShown = m_thumbnail != nullptr && m_thumbnail->GetTNVisible() == 5;
    const bool floating = m_floatThumbnail != nullptr && m_floatThumbnail->GetSafeHwnd() != nullptr &&
                          m_floatThumbnail->IsWindowVisible();
    // One item offers the mode that is not active, and only while thumbnails can be seen, docked
    // or floating.
    if (thumbnailShown || floating)
        popup.AppendMenu(MF_STRING, imageMode ? kFrameMenuOpenSeriesMode : kFrameMenuOpenImageMode,
                         Text(imageMode ? viewer_texts::kTextSeriesThumbnails : viewer_texts::kTextImageThumbnails));
    if (withThumbnailItems != 0) {
        popup.AppendMenu(MF_STRING, kFrameMenuThumbnailSend, Text(viewer_texts::kTextDicomSend));
        popup.AppendMenu(MF_SEPARATOR);
        popup.AppendMenu(MF_STRING, kFrameMenuExportThumbnail, Text(viewer_texts::kTextExportImages));
        popup.AppendMenu(MF_STRING, kFrameMenuExportStudy, Text(viewer_texts::kTextExportAllStudyImages));
    }
    if (WorkstationAvailable()) {
        popup.AppendMenu(MF_SEPARATOR);
        popup.AppendMenu(MF_STRING, kFrameMenuWorkstation3D, Text(viewer_texts::kTextOpenIn3DWorkstation));
    }
    CVToolboxContainer* first = m_toolboxes.empty() ? nullptr : m_toolboxes[0].get();
    // Over a toolbox, the tool information of the function units (the 2D segmentation box
    // among them) opens at the cursor, as the toolbox's context command does.
    if (excluded != 1 && IsOverToolbox(point)) {
        popup.AppendMenu(MF_SEPARATOR);
        popup.AppendMenu(MF_STRING, kFrameMenuPrevExam, Text(kToolInformationText));
    }
    if (excluded != 1 && first != nullptr) {
        const bool toolboxShown = first->GetToolboxVisible() == 5;
        popup.CheckMenuItem(toolboxShown ? kFrameMenuToolboxShow : kFrameMenuToolboxHide, MF_CHECKED);
        const int position = first->GetToolboxPos();
        // The range test keeps the index inside the four entries; a position outside it leaves all
        // four unmarked. If the position items were not appended, CheckMenuItem finds nothing to
        // mark.
        if (position >= 0 && position <= 3)
            popup.CheckMenuItem(toolboxItems.positions[position], MF_CHECKED);
    }
    if (excluded != 2 && m_thumbnail != nullptr) {
        const int position = m_thumbnail->GetTNPos();
        if (position >= 0 && position <= 3)
            popup.CheckMenuItem(thumbnailItems.positions[position], MF_CHECKED);
        popup.CheckMenuItem(thumbnailShown ? kFrameMenuThumbnailShow : kFrameMenuThumbnailHide, MF_CHECKED);
    }
    // Detach gives the popup's handle up to the bar, which destroys its submenus along with
    // itself; otherwise both objects would destroy the same menu. TrackPopupMenu needs a submenu,
    // not the bar. As TPM_RETURNCMD is not set, the choice reaches the frame as a WM_COMMAND
    // message.
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()), L"");
    ::TrackPopupMenu(::GetSubMenu(bar.GetSafeHmenu(), 0), TPM_RIGHTBUTTON, point.x, point.y, 0, m_hWnd, nullptr);
}
