// The lower half of the default-layout page: each monitor's record, the preview model built from
// an arrangement, the preview windows' placement, and the per-monitor controls.
#include "viewer/options/VViewOptionDLayoutSetting.h"

#include "api/config/VProperties.h"
#include "api/dialogs/VDlgConfigLayout.h"
#include "api/host/IVPropertyManager.h"
#include "viewer/layout/manager/protocols/DefaultLayoutFormat.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/options/DefaultLayoutPageValues.h"
#include "viewer/protocol/VHPMonitorWnd.h"
#include "viewer/protocol/VHPUIParam.h"
#include "viewer/viewmodel/LayoutPresetInfo.h"
#include "viewer/viewmodel/VParamLayout.h"

#include <algorithm>

namespace vviewoptiondlayoutsettingmonitors {

// Null when there is no layout manager. The callers test for it and fall back to a plain 1 x 1
// grid or a single full-size cell.
CVParamLayout* ParamLayout()
{
    CVLayoutManager* layout = dlayoutpage::Layout();
    return layout != nullptr ? layout->GetParamLayout() : nullptr;
}

// Null when the property manager is missing, which FillCellLayoutsFrom2D reports as false so that
// FillCellLayouts can use its fixed list.
CVProperties* TwoDProperties()
{
    auto* properties = GetViewerObject<IVPropertyManager>(corbant::kViewerPropertyManager);
    return properties != nullptr ? properties->GetProperties(L"2D") : nullptr;
}

RECT MonitorRect(IXMonitorManager* monitors, int index)
{
    // The rectangle stays all zero without a manager or a monitor at the index. GetMonitorRatios
    // then sees a width of 0 and gives no ratios.
    RECT rect{0, 0, 0, 0};
    if (IXMonitor* monitor = monitors != nullptr ? monitors->GetMonitor(index) : nullptr)
        monitor->GetMonitorRect(&rect);
    return rect;
}

// A number attribute; empty or absent gives the fallback.
int NumberOr(IXMLDOMNodePtr node, const wchar_t* name, int fallback)
{
    const CString text = dlayoutpage::Attr(node, name);
    // Only an empty text takes the fallback. A written "0" is kept as 0, so a hidden toolbar is
    // not mistaken for a missing value.
    return text.IsEmpty() ? fallback : optionrecords::LeadingNumber(text);
}

// The preset's grid as columns and rows; a name that is no preset reads as its text does.
void PresetGrid(const CString& name, int& columns, int& rows)
{
    defaultlayout::ReadCellLayout(name, columns, rows);
    const CVParamLayout* param = ParamLayout();
    const int index = param != nullptr ? param->FindISPreset(name) : -1;
    if (index >= 0) {
        // The pair holds rows first and columns second, the reverse of this function's parameters:
        // a pair of (2, 3) gives 3 columns and 2 rows. The preset's grid replaces whatever the
        // text was read as.
        const std::pair<int, int> grid = param->GetISPresetXY(index);
        rows = grid.first;
        columns = grid.second;
    }
}

bool IsWorklist(const CString& name)
{
    return name.CompareNoCase(dlayoutpage::kWorklist) == 0;
}

// A list item by its whole text, case aside; -1 when none.
int FindItem(const CEXComboBox& box, const CString& text)
{
    // The index found goes straight to SetCurSel in most callers, where the -1 for no match clears
    // the selection.
    for (int i = 0; i < box.GetCount(); ++i) {
        CString item;
        box.GetLBText(i, item);
        if (item.CompareNoCase(text) == 0)
            return i;
    }
    return -1;
}

} // namespace vviewoptiondlayoutsettingmonitors

// Gives the monitor's share of the rectangle around all monitors, and its height divided by its
// width. Two 1920 x 1080 monitors side by side have bounds of 3840 x 1080, so each gets width 0.5,
// height 1 and aspect 0.5625. On a bad index or an empty rectangle nothing is written, so callers
// must set their variables beforehand.
void CVViewOptionDLayoutSetting::GetMonitorRatios(int index, float* width, float* height, float* aspect) const
{
    namespace m = vviewoptiondlayoutsettingmonitors;
    IXMonitorManager* monitors = dlayoutpage::Monitors();
    const int count = monitors != nullptr ? monitors->GetMonitorCount() : 0;
    if (index < 0 || index >= count)
        return;
    CRect bounds(m::MonitorRect(monitors, 0));
    for (int i = 1; i < count; ++i) {
        const CRect other(m::MonitorRect(monitors, i));
        bounds.UnionRect(&bounds, &other);
    }
    const CRect monitor(m::MonitorRect(monitors, index));
    // These three are the divisors below; a zero in one of them would make the ratios meaningless.
    if (bounds.Width() <= 0 || bounds.Height() <= 0 || monitor.Width() <= 0)
        return;
    *width = static_cast<float>(monitor.Width()) / static_cast<float>(bounds.Width());
    *height = static_cast<float>(monitor.Height()) / static_cast<float>(bounds.Height());
    *aspect = static_cast<float>(monitor.Height()) / static_cast<float>(monitor.Width());
}

// The default entry's monitor 0 of the arrangement for the monitor count, else the built-in
// defaults judged on the given monitor.
_MONITOR_SETTING_VALUE CVViewOptionDLayoutSetting::DefaultMonitorValues(IXMLDOMNodePtr root, int judged) const
{
    _MONITOR_SETTING_VALUE record;
    float width = 0;
    float height = 0;
    float aspect = 0;
    GetMonitorRatios(judged, &width, &height, &aspect);
    // A monitor taller than wide starts with position 1, another with 0: 1080 x 1920 has an aspect
    // of about 1.78 and gets 1. If no ratios could be read, the aspect is still 0 and the position
    // is 0.
    record.Toolbar_Pos = aspect > 1.0F ? 1 : 0;
    record.Thumbnail_Pos = record.Toolbar_Pos;
    record.Imageset_Layout_Name = dlayoutpage::kOneByOne;
    IXMLDOMNodePtr entry = defaultlayout::FindEntry(root, dlayoutpage::Attr(root, L"Default_layout"));
    IXMLDOMNodePtr arrangement = defaultlayout::FindArrangement(entry, defaultlayout::ArrangementKey(MonitorCount()));
    if (IXMLDOMNodePtr monitor = defaultlayout::FindMonitor(arrangement, 0)) {
        // The built-in values go in as the fallback, so an entry that names only some attributes
        // keeps the built-in ones for the rest.
        ReadMonitorRecord(monitor, record, _MONITOR_SETTING_VALUE(record), false);
        // The default entry's study type is not passed on as a default; a monitor has one only
        // when its own element names it.
        record.Enhanced_mode_name.Empty();
    }
    return record;
}

// Fills a record from a monitor's element and takes from the fallback what the element leaves out.
// With allDefaults the toolbar and thumbnail values come from the fallback as a block, while the
// layout name and study type are still read from the element.
void CVViewOptionDLayoutSetting::ReadMonitorRecord(IXMLDOMNodePtr monitor, _MONITOR_SETTING_VALUE& record,
                                                   const _MONITOR_SETTING_VALUE& fallback, bool allDefaults) const
{
    namespace m = vviewoptiondlayoutsettingmonitors;
    const CString name = dlayoutpage::Attr(monitor, L"Imageset_Layout_Name");
    record.Imageset_Layout_Name = name.IsEmpty() ? fallback.Imageset_Layout_Name : name;
    // Unlike the layout name above, the study type has no fallback. An absent attribute leaves it
    // empty, so it does not spread from one monitor to the next.
    record.Enhanced_mode_name = dlayoutpage::Attr(monitor, L"Enhanced_mode_name");
    const _MONITOR_SETTING_VALUE& base = fallback;
    if (allDefaults) {
        record.Toolbar_Pos = base.Toolbar_Pos;
        record.Toolbar_Visible = base.Toolbar_Visible;
        record.Toolbar_Type = base.Toolbar_Type;
        record.Thumbnail_Pos = base.Thumbnail_Pos;
        record.Thumbnail_Visible = base.Thumbnail_Visible;
        record.Tumbnail_mode = base.Tumbnail_mode;
        return;
    }
    // From here each attribute falls back on its own: an element with only Toolbar_Pos="2" takes
    // position 2 and the fallback's other five values.
    record.Toolbar_Pos = m::NumberOr(monitor, L"Toolbar_Pos", base.Toolbar_Pos);
    record.Toolbar_Visible = m::NumberOr(monitor, L"Toolbar_Visible", base.Toolbar_Visible);
    record.Toolbar_Type = m::NumberOr(monitor, L"Toolbar_Type", base.Toolbar_Type);
    record.Thumbnail_Pos = m::NumberOr(monitor, L"Thumbnail_Pos", base.Thumbnail_Pos);
    record.Thumbnail_Visible = m::NumberOr(monitor, L"Thumbnail_Visible", base.Thumbnail_Visible);
    record.Tumbnail_mode = m::NumberOr(monitor, L"Tumbnail_mode", base.Tumbnail_mode);
}

// Rebuilds the preview in two passes: the first reads the records, the second lays out the boxes
// from them. ShowMonitorSettings comes last because it shows the record of whichever monitor the
// model then has selected.
void CVViewOptionDLayoutSetting::BuildPreviewModel(IXMLDOMNodePtr arrangement, int defaultRow)
{
    if (m_model == nullptr)
        return;
    m_model->RemoveAllMonitors();
    IXMLDOMNodePtr root = Root();
    // Each monitor falls back on the one read before it, and the first on the defaults. If monitor
    // 0 has Toolbar_Pos="2" and monitor 1 leaves it out, monitor 1 gets 2 as well, unless the
    // default row applies.
    _MONITOR_SETTING_VALUE previous = DefaultMonitorValues(root, 0);
    const _MONITOR_SETTING_VALUE defaults = previous;
    // Marks the monitors the arrangement names. The others keep the record they had in m_settings
    // but get no boxes in the second pass.
    std::vector<bool> present(static_cast<size_t>(m_settings.GetSize()), false);
    for (int j = 0; j < m_settings.GetSize(); ++j) {
        IXMLDOMNodePtr monitor = defaultlayout::FindMonitor(arrangement, j);
        if (!monitor)
            continue;
        // In the default row an element without Toolbar_Pos counts as having no bar settings of
        // its own, so it takes the defaults and not the previous monitor's values.
        const bool allDefaults = defaultRow != 0 && dlayoutpage::Attr(monitor, L"Toolbar_Pos").IsEmpty();
        _MONITOR_SETTING_VALUE record;
        ReadMonitorRecord(monitor, record, allDefaults ? defaults : previous, allDefaults);
        m_settings.SetAt(j, record);
        // This also holds for a record filled from the defaults, so the next monitor in an
        // ordinary chain inherits those.
        previous = record;
        present[static_cast<size_t>(j)] = true;
    }
    // Runs on across all monitors, since the model keeps their virtual monitors in one list.
    int counter = 0;
    for (int j = 0; j < m_settings.GetSize(); ++j)
        if (present[static_cast<size_t>(j)])
            AddMonitorBoxes(j, counter);
    m_model->Notify(CVHPUIParam::kLayoutChanged);
    ShowMonitorSettings();
}

// One virtual monitor per cell of the monitor's image-set layout; the worklist monitor gets none.
void CVViewOptionDLayoutSetting::AddMonitorBoxes(int monitor, int& counter)
{
    namespace m = vviewoptiondlayoutsettingmonitors;
    const _MONITOR_SETTING_VALUE& record = m_settings.At(monitor);
    std::vector<RECT> cells;
    if (CVParamLayout* param = m::ParamLayout()) {
        // A study type outranks the layout name. This is why the handlers below empty
        // Enhanced_mode_name whenever another layout is chosen.
        if (!record.Enhanced_mode_name.IsEmpty())
            param->GetStudyTypeISRects(record.Enhanced_mode_name, cells);
        else
            param->GetISPresetRects(m::IsWorklist(record.Imageset_Layout_Name) ? CString(dlayoutpage::kOneByOne)
                                                                               : record.Imageset_Layout_Name,
                                    cells);
    }
    // Without a layout manager, or with a name that yields no rectangles, the monitor still gets
    // one cell covering it whole.
    if (cells.empty())
        cells.push_back(RECT{0, 0, 1000, 1000});
    if (m::IsWorklist(record.Imageset_Layout_Name)) {
        // The second argument is 1 for a monitor showing the worklist and 0 for one showing
        // images, here and in the handlers below.
        m_model->SelectItem(monitor, 1);
        // Counted although nothing is inserted, so the insertion position has to be limited
        // further down.
        counter += static_cast<int>(cells.size());
        return;
    }
    m_model->SelectItem(monitor, 0);
    const CVParamLayout* param = m::ParamLayout();
    // Image boxes per cell: as many as the 1 x 1 display-set preset has cells, and at least one
    // even without a layout manager.
    const size_t items = param != nullptr ? std::max<size_t>(1, param->GetDSPresetByName(dlayoutpage::kOneByOne).Cells.size()) : 1;
    for (const RECT& cell : cells) {
        _HPUIVMINFO set;
        set.BoxLayout = dlayoutpage::kOneByOne;
        set.ImageLaterality = -1;
        // The first cell laid out is the selected one.
        const bool first = m_model->GetSelectedImageBox() == nullptr;
        set.Selected = first ? 1 : 0;
        set.SelectedBox = first ? 0 : -1;
        // The running counter also counts the worklist's cells, which are not in the list.
        const int at = std::min(counter, m_model->GetVirtualMonitorCount());
        // With a one-cell worklist on monitor 0 the counter is 1 while the list is empty, so the
        // next cell goes in at min(1, 0) = 0. The one after has counter 2 and one entry present,
        // and goes in at 1.
        m_model->InsertVirtualMonitor(at, set);
        for (size_t k = 0; k < items; ++k) {
            _HPUIIBINFO box;
            box.ViewType = L"2D";
            box.Monitor = monitor;
            // Cells are measured on a scale to 1000 and boxes on one to 100: a cell from 0 to 500
            // becomes a box from 0 to 50.
            box.Rect = RECT{cell.left / 10, cell.top / 10, cell.right / 10, cell.bottom / 10};
            box.FUProperty = _HPUIIBINFO::EmptyProperty();
            // The image grid is the page's single setting, the same for each box, and not part of
            // the monitor's record.
            box.ImageColumns = m_nColumns;
            box.ImageRows = m_nRows;
            m_model->SetImageBox(at, static_cast<int>(k), box);
        }
        ++counter;
    }
}

// Sizes all previews first and then sets them in one row between the group box's top and the
// layout label. Both passes are needed because the row's left edge and top depend on the total
// width and the tallest preview.
void CVViewOptionDLayoutSetting::PlacePreviewWindows(int multiPatient)
{
    CWnd* group = GetDlgItem(kMonitorGroup);
    CWnd* label = GetDlgItem(kLayoutLabel);
    const int n = GetPreviewCount();
    if (group == nullptr || label == nullptr || n == 0)
        return;
    CRect g;
    group->GetWindowRect(&g);
    // GetWindowRect gives screen coordinates, while child windows are placed in their parent's
    // client coordinates.
    ScreenToClient(&g);
    CRect l;
    label->GetWindowRect(&l);
    ScreenToClient(&l);
    const int z = GetZoomPercent();
    // Margin and gap grow with the zoom and are cut to whole pixels: 100 percent gives a = 10 and
    // b = 5, and 150 percent gives b = 7 from 7.5.
    const int a = static_cast<int>(z * 10 * 0.01);
    const int b = static_cast<int>(z * 5 * 0.01);
    const int w = g.Width();
    const int h = l.top - g.top;
    int availableWidth = 0;
    int availableHeight = h - 2 * (a + 2 * b);
    // A lone preview is allowed half the group's width. Up to four, or any number for several
    // patients, share the full width less margins and gaps.
    if (n == 1) {
        availableWidth = (w - 2 * a) / 2;
    } else if (n <= 4 || multiPatient != 0) {
        availableWidth = w - 2 * a - (n - 1) * b;
    } else {
        // At least 1 here, as n is 5 or more. Five to seven previews give k = 1 and leave the
        // space undivided; eight give k = 2 and halve both the width and the height.
        const int k = n / 4;
        availableWidth = w / k - (n - 1) * b / k - 2 * a / k;
        availableHeight = h / k - 4 * b / k - 2 * a / k;
    }
    std::vector<CSize> sizes;
    int sum = 0;
    int tallest = 0;
    for (int i = 0; i < n; ++i) {
        float wf = 0;
        float hf = 0;
        // These starting values matter when no ratios are written: both shares stay 0 and the
        // preview comes out as 0 by 0.
        float aspect = 1;
        GetMonitorRatios(m_previews[static_cast<size_t>(i)]->GetMonitorNo(), &wf, &hf, &aspect);
        int pw = 0;
        int ph = 0;
        // A monitor with a smaller share of the width than of the height, as in a side-by-side
        // row, is sized by width. With a share of 0.5, 400 pixels and aspect 0.5625 it becomes 200
        // by 112. If only 90 pixels of height are available, it is cut to 90 and the width follows
        // as 160.
        if (hf > wf) {
            pw = static_cast<int>(wf * static_cast<float>(availableWidth));
            ph = static_cast<int>(static_cast<float>(pw) * aspect);
            if (ph > availableHeight) {
                ph = availableHeight;
                pw = aspect > 0 ? static_cast<int>(static_cast<float>(ph) / aspect) : 0;
            }
        } else {
            // A single monitor has both shares at 1 and comes here: it takes the full available
            // height, and its width follows from the aspect.
            ph = static_cast<int>(hf * static_cast<float>(availableHeight));
            pw = aspect > 0 ? static_cast<int>(static_cast<float>(ph) / aspect) : 0;
        }
        sizes.emplace_back(pw, ph);
        sum += pw;
        tallest = std::max(tallest, ph);
    }
    // The tallest preview is centred in the available height. All share its top edge, so shorter
    // ones line up along the top.
    const int top = static_cast<int>(g.top + 2.5 * a + (availableHeight - tallest) / 2.0);
    int left = g.left + (w - sum) / 2;
    for (int i = 0; i < n; ++i) {
        CVHPMonitorWnd* preview = m_previews[static_cast<size_t>(i)].get();
        // Above the group box that frames it.
        if (preview->GetSafeHwnd() != nullptr)
            ::SetWindowPos(preview->GetSafeHwnd(), HWND_TOP, left, top, sizes[static_cast<size_t>(i)].cx,
                           sizes[static_cast<size_t>(i)].cy, SWP_NOACTIVATE);
        left += sizes[static_cast<size_t>(i)].cx + b;
        if (m_model != nullptr)
            m_model->Notify(CVHPUIParam::kLayoutChanged);
    }
}

// Writes the index even when it returns false, with -1 for no model, so callers may use it only
// after a true result.
bool CVViewOptionDLayoutSetting::SelectedRecord(int& monitor)
{
    monitor = m_model != nullptr ? m_model->GetSelectedDisplaySet() : -1;
    return m_settings.Has(monitor);
}

void CVViewOptionDLayoutSetting::ShowMonitorSettings()
{
    namespace m = vviewoptiondlayoutsettingmonitors;
    int monitor = -1;
    if (!SelectedRecord(monitor)) {
        EnableMonitorControls();
        return;
    }
    const _MONITOR_SETTING_VALUE& record = m_settings.At(monitor);
    // Tested before the position, because OnToolbarPos stores -1 as the position of a hidden
    // toolbar.
    if (record.Toolbar_Visible == 0)
        m_toolbarPos.SetCurSel(8);
    else if (record.Toolbar_Pos >= 0 && record.Toolbar_Pos <= 3)
        m_toolbarPos.SetCurSel(record.Toolbar_Type == 2 ? 4 + record.Toolbar_Pos : record.Toolbar_Pos);
    // Only 5 counts as visible here, whereas the toolbar counts as visible for anything but 0. The
    // hidden row is found by its text, not by a fixed number.
    if (record.Thumbnail_Visible != 5)
        m_thumbnailPos.SetCurSel(m::FindItem(m_thumbnailPos, CVViewerMLSupport::GetString(dlayoutpage::kHiddenText)));
    else if (record.Thumbnail_Pos >= 0 && record.Thumbnail_Pos < m_thumbnailPos.GetCount())
        m_thumbnailPos.SetCurSel(record.Thumbnail_Pos);
    m_imageMode.SetCheck(record.Tumbnail_mode != 0 ? BST_CHECKED : BST_UNCHECKED);
    const bool editing = m_nMode != kBrowse;
    if (!m::IsWorklist(record.Imageset_Layout_Name)) {
        m_imageSetLayout.SetCurSel(m::FindItem(m_imageSetLayout, record.Imageset_Layout_Name));
        m_showWorklist.SetCheck(BST_UNCHECKED);
        m_studyType.SetCurSel(record.Enhanced_mode_name.IsEmpty() ? -1 : m::FindItem(m_studyType, record.Enhanced_mode_name));
        // Comes before the EnableWindow call, so the rule for this kind of monitor has the last
        // word.
        EnableMonitorControls();
        m_imageSetLayout.EnableWindow(editing ? TRUE : FALSE);
    } else {
        m_showWorklist.SetCheck(BST_CHECKED);
        // A worklist monitor is shown as 1 x 1 with the box checked, since the worklist is chosen
        // by the check box and not from this list.
        m_imageSetLayout.SetCurSel(m::FindItem(m_imageSetLayout, dlayoutpage::kOneByOne));
        EnableMonitorControls();
        m_imageSetLayout.EnableWindow(FALSE);
        m_studyType.EnableWindow(FALSE);
    }
}

void CVViewOptionDLayoutSetting::OnToolbarPos()
{
    int monitor = -1;
    const int item = m_toolbarPos.GetCurSel();
    if (!SelectedRecord(monitor) || item < 0)
        return;
    _MONITOR_SETTING_VALUE& record = m_settings.At(monitor);
    // Row 6 gives position 2, type 2 and visible 5; row 8 gives -1, -1 and 0. The rows must stay
    // in step with ShowMonitorSettings.
    record.Toolbar_Pos = item < 8 ? item % 4 : -1;
    record.Toolbar_Type = item < 4 ? 1 : (item < 8 ? 2 : -1);
    record.Toolbar_Visible = item < 8 ? 5 : 0;
}

void CVViewOptionDLayoutSetting::OnThumbnailPos()
{
    int monitor = -1;
    const int item = m_thumbnailPos.GetCurSel();
    if (!SelectedRecord(monitor) || item < 0)
        return;
    _MONITOR_SETTING_VALUE& record = m_settings.At(monitor);
    CString text;
    m_thumbnailPos.GetLBText(item, text);
    const bool hidden = text == CVViewerMLSupport::GetString(dlayoutpage::kHiddenText);
    // For a visible strip the row number is the position itself, so the list's rows must keep
    // their order.
    record.Thumbnail_Pos = hidden ? -1 : item;
    record.Thumbnail_Visible = hidden ? 0 : 5;
}

void CVViewOptionDLayoutSetting::OnImageMode()
{
    int monitor = -1;
    if (SelectedRecord(monitor))
        m_settings.At(monitor).Tumbnail_mode = m_imageMode.GetCheck() == BST_CHECKED ? 1 : 0;
}

void CVViewOptionDLayoutSetting::OnImageSetLayout()
{
    namespace d = dlayoutpage;
    int monitor = -1;
    const int item = m_imageSetLayout.GetCurSel();
    if (!SelectedRecord(monitor) || item < 0)
        return;
    CString text;
    m_imageSetLayout.GetLBText(item, text);
    _MONITOR_SETTING_VALUE& record = m_settings.At(monitor);
    // Stored for the special entries too, so the record may hold a list text that is not a grid.
    record.Imageset_Layout_Name = text;
    const bool special = text == CVViewerMLSupport::GetString(d::kLayoutChoiceText) ||
                         text == CVViewerMLSupport::GetString(d::kEnhancedLayoutText);
    int columns = 0;
    int rows = 0;
    // The special texts are not read as grids. Their zeros lead past the first branch into the one
    // that resets the controls.
    if (!special)
        vviewoptiondlayoutsettingmonitors::PresetGrid(text, columns, rows);
    if (columns != 0 && rows != 0) {
        if (!vviewoptiondlayoutsettingmonitors::IsWorklist(text))
            m_model->SelectItem(monitor, 0);
        m_cellLayout.EnableWindow(TRUE);
    } else if (special) {
        // The image grid belongs to the page, so choosing a special entry sets it back to 1 x 1
        // for the page and not just for this monitor.
        m_nColumns = 1;
        m_nRows = 1;
        m_cellLayout.EnableWindow(FALSE);
        record.Tumbnail_mode = 0;
        m_imageMode.SetCheck(BST_UNCHECKED);
        m_imageMode.EnableWindow(FALSE);
        m_showWorklist.SetCheck(BST_UNCHECKED);
        m_model->SelectItem(monitor, 0);
        columns = 1;
        rows = 1;
        if (text == CVViewerMLSupport::GetString(d::kEnhancedLayoutText)) {
            m_studyType.EnableWindow(TRUE);
            // Selects the first study type so that the OnStudyType call at the end has a row to
            // store.
            m_studyType.SetCurSel(0);
        }
    }
    // The lower limit of 1 covers a text that is neither special nor a grid and so may still have
    // zeros here.
    m_model->SetMonitorLayout(monitor, std::max(columns, 1), std::max(rows, 1), m_nColumns, m_nRows);
    // The study type the list shows is the one the monitor keeps; another layout keeps none,
    // as a study type left over would give the monitor that type's cells.
    if (text == CVViewerMLSupport::GetString(d::kEnhancedLayoutText)) {
        // Stores the selected study type and replaces the 1 x 1 grid just set with that type's
        // own.
        OnStudyType();
    } else {
        record.Enhanced_mode_name.Empty();
        m_studyType.SetCurSel(-1);
        m_studyType.EnableWindow(FALSE);
    }
}

void CVViewOptionDLayoutSetting::OnStudyType()
{
    int monitor = -1;
    const int item = m_studyType.GetCurSel();
    if (!SelectedRecord(monitor) || item < 0)
        return;
    CString text;
    m_studyType.GetLBText(item, text);
    m_settings.At(monitor).Enhanced_mode_name = text;
    const CVParamLayout* param = vviewoptiondlayoutsettingmonitors::ParamLayout();
    int columns = 1;
    int rows = 1;
    // A study type names a layout, and PresetGrid turns that name into columns and rows. Without a
    // layout manager the grid stays 1 x 1.
    if (param != nullptr)
        vviewoptiondlayoutsettingmonitors::PresetGrid(param->GetStudyTypeISLayout(text), columns, rows);
    m_model->SetMonitorLayout(monitor, std::max(columns, 1), std::max(rows, 1), m_nColumns, m_nRows);
}

void CVViewOptionDLayoutSetting::OnShowWorklist()
{
    namespace d = dlayoutpage;
    int monitor = -1;
    if (!SelectedRecord(monitor))
        return;
    if (m_showWorklist.GetCheck() == BST_CHECKED) {
        m_imageSetLayout.SetCurSel(vviewoptiondlayoutsettingmonitors::FindItem(m_imageSetLayout, d::kOneByOne));
        m_model->SelectItem(monitor, 1);
        // Only one monitor may show the worklist, so any other that had it goes back to 1 x 1. The
        // loop also empties the study type of each monitor, not just the chosen one.
        for (int i = 0; i < m_settings.GetSize(); ++i) {
            _MONITOR_SETTING_VALUE& record = m_settings.At(i);
            if (i == monitor)
                record.Imageset_Layout_Name = d::kWorklist;
            else if (vviewoptiondlayoutsettingmonitors::IsWorklist(record.Imageset_Layout_Name))
                record.Imageset_Layout_Name = d::kOneByOne;
            record.Enhanced_mode_name.Empty();
        }
        m_imageSetLayout.EnableWindow(FALSE);
        m_studyType.EnableWindow(FALSE);
        m_imageMode.EnableWindow(TRUE);
        m_model->Notify(CVHPUIParam::kWorklistChanged);
        return;
    }
    m_model->SelectItem(monitor, 0);
    m_settings.At(monitor).Imageset_Layout_Name = d::kOneByOne;
    m_imageSetLayout.SetCurSel(vviewoptiondlayoutsettingmonitors::FindItem(m_imageSetLayout, d::kOneByOne));
    m_imageSetLayout.EnableWindow(TRUE);
    // Back at 1 x 1 there is no study type to choose; the list is enabled again when the enhanced
    // entry is picked in OnImageSetLayout.
    m_studyType.EnableWindow(FALSE);
}

// The cell layouts of the "2D" property set; false without the set.
bool CVViewOptionDLayoutSetting::FillCellLayoutsFrom2D()
{
    CVProperties* twoD = vviewoptiondlayoutsettingmonitors::TwoDProperties();
    if (twoD == nullptr)
        return false;
    // A set without layouts leaves the count at 0, and the function still returns true without
    // adding a row. True therefore means that the set exists, not that the list has entries.
    int count = 0;
    twoD->GetProperty(CVDlgConfigLayout::kLayoutCount, &count, nullptr);
    for (int i = 0; i < count; ++i) {
        int pair[2] = {1, 1};
        // The query takes the index by address, so it gets a copy and not the loop's own counter.
        int index = i;
        if (twoD->GetProperty(CVDlgConfigLayout::kLayoutAt, pair, &index) != 0)
            m_cellLayout.AddString(defaultlayout::FormatCellLayout(pair[0], pair[1]));
    }
    return true;
}

void CVViewOptionDLayoutSetting::FillCellLayouts(const CString& selected)
{
    m_cellLayout.ResetContent();
    if (!FillCellLayoutsFrom2D())
        for (const wchar_t* text : {L"1 x 1", L"2 x 2", L"3 x 3", L"5 x 5", L"9 x 9"})
            m_cellLayout.AddString(text);
    int at = vviewoptiondlayoutsettingmonitors::FindItem(m_cellLayout, selected);
    // A layout in use that the list does not offer is added, so that the box can show it.
    if (at < 0)
        at = m_cellLayout.AddString(selected);
    // Must be added last: OnCellLayout knows this entry only by its being the final row.
    m_cellLayout.AddString(dlayoutpage::kConfig);
    m_cellLayout.SetCurSel(at);
}

void CVViewOptionDLayoutSetting::OnCellLayout()
{
    const int item = m_cellLayout.GetCurSel();
    if (item < 0)
        return;
    // Taken before anything changes, to put the selection back after a cancelled dialog and to
    // fill the list when the set is empty.
    const CString previous = defaultlayout::FormatCellLayout(m_nColumns, m_nRows);
    if (item == m_cellLayout.GetCount() - 1) {
        CVDlgConfigLayout dialog(this);
        if (dialog.DoModal() != IDOK) {
            m_cellLayout.SetCurSel(vviewoptiondlayoutsettingmonitors::FindItem(m_cellLayout, previous));
            return;
        }
        int first = 1;
        int second = 1;
        dialog.GetLayout(&first, &second);
        m_cellLayout.ResetContent();
        if (FillCellLayoutsFrom2D()) {
            // The dialog's grid is taken over only if the set offers layouts. Otherwise the page
            // keeps its grid and lists that one alone.
            if (m_cellLayout.GetCount() > 0) {
                m_nColumns = std::max(first, 1);
                m_nRows = std::max(second, 1);
            } else {
                m_cellLayout.AddString(previous);
            }
            m_cellLayout.AddString(dlayoutpage::kConfig);
            m_cellLayout.SetCurSel(vviewoptiondlayoutsettingmonitors::FindItem(
                m_cellLayout, defaultlayout::FormatCellLayout(m_nColumns, m_nRows)));
        } else {
            // Without the set the list stays empty and the grid unchanged.
            m_cellLayout.SetCurSel(-1);
        }
    } else {
        CString text;
        m_cellLayout.GetLBText(item, text);
        int columns = 1;
        int rows = 1;
        defaultlayout::ReadCellLayout(text, columns, rows);
        // Neither count may fall below 1, whatever the text reads as.
        m_nColumns = std::max(columns, 1);
        m_nRows = std::max(rows, 1);
    }
    ApplyCellLayoutToModel();
}

void CVViewOptionDLayoutSetting::ApplyCellLayoutToModel()
{
    if (m_model == nullptr)
        return;
    // One image grid applies to all boxes of all monitors, so each is updated and the model is
    // notified once at the end.
    for (int j = 0; j < m_settings.GetSize(); ++j)
        for (int k = 0; k < m_model->GetImageBoxCountByDisplaySet(j); ++k)
            if (_HPUIIBINFO* box = m_model->GetImageBoxByDisplaySet(j, k)) {
                box->ImageColumns = m_nColumns;
                box->ImageRows = m_nRows;
            }
    m_model->Notify(CVHPUIParam::kCellLayoutChanged);
}

void CVViewOptionDLayoutSetting::OnStep(int next)
{
    // The model moves the selection first, because ShowMonitorSettings asks it which monitor to
    // show. Nothing has to be stored before the step, as the control handlers write their changes
    // to the record at once.
    if (m_model != nullptr)
        m_model->SelectAdjacentDisplaySet(GetPreviewCount(), next);
    ShowMonitorSettings();
}
