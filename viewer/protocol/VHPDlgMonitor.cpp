// The editor's screen-layout step: the monitor layouts, the image-set layouts that fit the
// selected monitor, the toolbar and thumbnail positions, one preview per monitor sized as the
// real screens are, and the view-parameter window of the selected image box.
#include "Ylvane/IXMonitorManager.h"
#include "api/config/VGUIControllerManager.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VWndViewParam.h"
#include "base/StringArray.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/protocol/HPValueIds.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPDlg.h"

#include "viewer/module/VWndViewParamTrigger.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/protocol/VHPMonitorWnd.h"
#include "viewer/protocol/VHPUIParam.h"
#include "viewer/toolbox/VFUManager.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VMonitorLookups.h"

#include <algorithm>

namespace vhpdlgmonitor {

constexpr UINT kEnhancedLayoutText = 1330;
constexpr UINT kHiddenText = 1378;
constexpr int kHidden = -1;
// InitMonitor asks the monitor manager for positions 0 to 255; an empty answer is skipped and does
// not end the walk.
constexpr int kMaxLayouts = 256;

// One row of a position list. The kind tells apart toolbar rows that share a position, as position
// 1 has both text 1376 and text 1383; thumbnail rows carry kind 0 and are looked up without it.
struct ToolbarEntry {
    int position;
    int kind;
    UINT text;
};

// Row order is the combo's order, and the setters and getters use a combo index as a row index.
// The getters recognise the short tables by a count of 3 and carry the other row counts as numbers
// (9 here, 5 for thumbnails), so a new row means changing those too.
constexpr ToolbarEntry kToolbarOne[] = {{0, 1, 1379}, {1, 1, 1376}, {2, 1, 1380},
                                        {3, 1, 1377}, {0, 2, 1381}, {1, 2, 1383},
                                        {2, 2, 1382}, {3, 2, 1384}, {kHidden, 0, kHiddenText}};
constexpr ToolbarEntry kToolbarMany[] = {{1, 1, 1376}, {3, 1, 1377}, {kHidden, 0, kHiddenText}};
constexpr ToolbarEntry kThumbnailOne[] = {
    {0, 0, 1385}, {1, 0, 1387}, {2, 0, 1386}, {3, 0, 1388}, {kHidden, 0, kHiddenText}};
constexpr ToolbarEntry kThumbnailMany[] = {{1, 0, 1387}, {3, 0, 1388}, {kHidden, 0, kHiddenText}};

template <size_t N>
void FillPositions(CComboBox* combo, const ToolbarEntry (&entries)[N])
{
    if (combo == nullptr)
        return;
    combo->ResetContent();
    for (const ToolbarEntry& e : entries)
        combo->AddString(CVViewerMLSupport::GetString(e.text));
}

// The entry of a position (and kind), or the hidden entry for visibility 0; -1 when the list
// does not offer it.
template <size_t N>
int EntryOf(const ToolbarEntry (&entries)[N], int position, int kind, int visibility, bool withKind)
{
    for (size_t i = 0; i < N; ++i) {
        const ToolbarEntry& e = entries[i];
        // Visibility 0 overrides position and kind and picks the hidden row. Otherwise that row is
        // barred, so a position of -1 with visibility 5 finds nothing instead of reading as
        // hidden.
        if (visibility == 0 ? e.position == kHidden
                            : e.position == position && e.position != kHidden && (!withKind || e.kind == kind))
            return static_cast<int>(i);
    }
    return -1;
}

CVHPManager* Protocols()
{
    return GetViewerObject<CVHPManager>(corbant::kViewerHPManager);
}

CVToolboxDataManager* Toolbox()
{
    CVHPManager* protocols = Protocols();
    return protocols != nullptr ? protocols->GetTBDataManager() : nullptr;
}

// A character outside 0 to 9 and an index outside the text both read as 0, so callers need only
// decide what 0 means: in "12", index 1 gives 2 and index 5 gives 0.
int DigitAt(const CString& layout, int index)
{
    if (index < 0 || index >= layout.GetLength())
        return 0;
    const wchar_t c = layout[index];
    return c >= L'0' && c <= L'9' ? c - L'0' : 0;
}

// Screens the layout spans: a digit of 0 or 1 counts as one screen.
int ScreensOf(const CString& layout)
{
    int screens = 0;
    for (int i = 0; i < layout.GetLength(); ++i)
        screens += std::max(1, DigitAt(layout, i));
    return screens;
}

void SetItemHeight(CComboBox* combo, float scale)
{
    // Index 0 addresses the drop-down rows, not the selection field. At scale 1.0 the height is 25
    // - 7 = 18 pixels, at 1.5 it is 37 - 7 = 30, as the fraction is cut first.
    if (combo != nullptr)
        combo->SendMessage(CB_SETITEMHEIGHT, 0, static_cast<int>(25 * scale) - 7);
}

} // namespace vhpdlgmonitor

// Makes the form shown in the layout list, "112" becoming "1-1-2". GetSelectedMonitorLayout takes
// the dashes out again, so elsewhere the monitor index is also the string index.
CString CVHPDlg::DashedLayout(const CString& digits)
{
    CString text;
    for (int i = 0; i < digits.GetLength(); ++i) {
        if (i > 0)
            text += L"-";
        text += digits[i];
    }
    return text;
}

CString CVHPDlg::GetSelectedMonitorLayout() const
{
    CString digits = SelectedText(kMonitorLayout);
    digits.Remove(L'-');
    return digits;
}

// Zero is turned away first, because the modulo tests would divide by it. One screen or one cell
// goes with anything; otherwise one number has to divide the other: 2 screens take 4 cells but not
// 3.
int CVHPDlg::IsImageSetLayoutCompatible(int screens, int cells)
{
    if (screens == 0 || cells == 0)
        return 0;
    return screens == 1 || cells == 1 || screens % cells == 0 || cells % screens == 0 ? 1 : 0;
}

// Without a model or a selected image box the answer is 1. A digit of 0 comes back as 0, which the
// callers here treat like 1 because they test only for 2 or more.
int CVHPDlg::GetSelMonitorScreens() const
{
    const _HPUIIBINFO* box = m_pUIParam != nullptr ? m_pUIParam->GetSelectedImageBox() : nullptr;
    if (box == nullptr)
        return 1;
    return vhpdlgmonitor::DigitAt(GetSelectedMonitorLayout(), box->Monitor);
}

int CVHPDlg::InitMonitor()
{
    Trace(L"InitMonitor start");
    CComboBox* layouts = Combo(kMonitorLayout);
    if (layouts != nullptr) {
        layouts->ResetContent();
        const int screens = GetMonitorCount();
        IXMonitorManager* monitors = vmonitorlookups::Monitors();
        if (screens == 1 || monitors == nullptr) {
            layouts->AddString(L"1");
        } else {
            for (int position = 0; position < vhpdlgmonitor::kMaxLayouts; ++position) {
                const CString digits = monitors->GetNextMergePattern(position, 0, 0);
                // A layout of more screens than there are previews is not offered.
                if (!digits.IsEmpty() && vhpdlgmonitor::ScreensOf(digits) <= screens)
                    layouts->AddString(DashedLayout(digits));
            }
            if (layouts->GetCount() == 0)
                layouts->AddString(L"1");
        }
        layouts->SetCurSel(0);
    }
    if (CComboBox* sets = Combo(kImageSetLayout)) {
        sets->ResetContent();
        const CString enhanced = CVViewerMLSupport::GetString(vhpdlgmonitor::kEnhancedLayoutText);
        if (CVParamLayout* param = vmonitorlookups::ParamLayout())
            for (int i = 0;; ++i) {
                // Preset names are read by rising index until the first empty one, which marks the
                // end. The list is not narrowed yet; RefreshMonitorInfo rebuilds it with the names
                // that fit the selected monitor.
                const CString name = param->GetISPresetName(i);
                if (name.IsEmpty())
                    break;
                if (name != enhanced)
                    sets->AddString(name);
            }
        sets->SetCurSel(sets->FindStringExact(-1, L"1 X 1"));
    }
    FillToolbarPosList();
    FillThumbnailPosList();
    Trace(L"InitMonitor End");
    return 1;
}

void CVHPDlg::FillToolbarPosList()
{
    if (GetSelMonitorScreens() >= 2)
        vhpdlgmonitor::FillPositions(Combo(kToolbarPos), vhpdlgmonitor::kToolbarMany);
    else
        vhpdlgmonitor::FillPositions(Combo(kToolbarPos), vhpdlgmonitor::kToolbarOne);
}

void CVHPDlg::FillThumbnailPosList()
{
    if (GetSelMonitorScreens() >= 2)
        vhpdlgmonitor::FillPositions(Combo(kThumbnailPos), vhpdlgmonitor::kThumbnailMany);
    else
        vhpdlgmonitor::FillPositions(Combo(kThumbnailPos), vhpdlgmonitor::kThumbnailOne);
}

// The combo may still hold the rows of the monitor selected before, so a list of the wrong length
// is refilled before an index is used. Values the table lacks select nothing new: position 0 on a
// two-screen monitor is such a case.
void CVHPDlg::SetToolbarPos(int position, int kind, int visibility)
{
    using namespace vhpdlgmonitor;
    CComboBox* combo = Combo(kToolbarPos);
    if (combo == nullptr)
        return;
    const bool many = GetSelMonitorScreens() >= 2;
    if ((combo->GetCount() == 3) == !many)
        FillToolbarPosList();
    const int entry = many ? EntryOf(kToolbarMany, position, kind, visibility, true)
                           : EntryOf(kToolbarOne, position, kind, visibility, true);
    if (entry >= 0)
        combo->SetCurSel(entry);
}

// The table is chosen by the number of rows in the combo, not by the selected monitor, so the
// index is read against the rows on show. A hidden row writes only the visibility and another row
// never writes it, so callers must preset all values.
void CVHPDlg::GetToolbarPos(int* position, int* kind, int* visibility) const
{
    using namespace vhpdlgmonitor;
    CComboBox* combo = Combo(kToolbarPos);
    const int entry = combo != nullptr ? combo->GetCurSel() : -1;
    if (entry < 0)
        return;
    const bool many = combo->GetCount() == 3;
    const int count = many ? 3 : 9;
    if (entry >= count)
        return;
    const ToolbarEntry& e = many ? kToolbarMany[entry] : kToolbarOne[entry];
    if (e.position == kHidden) {
        if (visibility != nullptr)
            *visibility = 0;
        return;
    }
    if (position != nullptr)
        *position = e.position;
    if (kind != nullptr)
        *kind = e.kind;
}

void CVHPDlg::SetThumbnailPos(int position, int visibility)
{
    using namespace vhpdlgmonitor;
    CComboBox* combo = Combo(kThumbnailPos);
    if (combo == nullptr)
        return;
    const bool many = GetSelMonitorScreens() >= 2;
    if ((combo->GetCount() == 3) == !many)
        FillThumbnailPosList();
    const int entry = many ? EntryOf(kThumbnailMany, position, 0, visibility, false)
                           : EntryOf(kThumbnailOne, position, 0, visibility, false);
    if (entry >= 0)
        combo->SetCurSel(entry);
}

void CVHPDlg::GetThumbnailPos(int* position, int* visibility) const
{
    using namespace vhpdlgmonitor;
    CComboBox* combo = Combo(kThumbnailPos);
    const int entry = combo != nullptr ? combo->GetCurSel() : -1;
    if (entry < 0)
        return;
    const bool many = combo->GetCount() == 3;
    if (entry >= (many ? 3 : 5))
        return;
    const ToolbarEntry& e = many ? kThumbnailMany[entry] : kThumbnailOne[entry];
    if (e.position == kHidden) {
        if (visibility != nullptr)
            *visibility = 0;
        return;
    }
    if (position != nullptr)
        *position = e.position;
}

// Fills m_previewRects with one rectangle per real screen, left to right, 4 pixels apart.
// RearrangeMonitor takes them by screen index, so it has to run after this.
void CVHPDlg::CalcPreviewRects(const RECT& step2, int stepWidth)
{
    const int g = static_cast<int>(25 * m_fScale);
    const int screens = std::max(1, GetMonitorCount());
    const int height = step2.bottom - step2.top - 4 * g - 56;
    // The room for the whole row, before the shares are applied. In a step 1000 wide, 4 screens
    // get 1000 - 16 - 28 = 956. Beyond 4 the integer quotient screens / 4, then at least 1,
    // divides it: 8 screens give (4 - 32) / 2 + 1000 / 2 - 16 = 470.
    int width = 0;
    if (screens == 1)
        width = (stepWidth - 32) / 2;
    else if (screens <= 4)
        width = stepWidth - 4 * screens - 28;
    else
        width = (4 - 4 * screens) / (screens / 4) + stepWidth / (screens / 4) - 16;
    IXMonitorManager* monitors = vmonitorlookups::Monitors();
    std::vector<SIZE> sizes;
    int tallest = 0;
    int total = 0;
    for (int i = 0; i < screens; ++i) {
        // A screen the manager does not know is taken as a square of an equal share.
        float wf = 1.0f / static_cast<float>(screens);
        float hf = 1.0f;
        float a = 1.0f;
        if (monitors != nullptr && screens > 1)
            monitors->GetMonitorShare(i, &wf, &hf, &a, 0);
        else if (monitors != nullptr)
            if (IXMonitor* monitor = monitors->GetMonitor(0)) {
                RECT r{};
                monitor->GetMonitorRect(&r);
                if (r.right > r.left && r.bottom > r.top)
                    a = static_cast<float>(r.bottom - r.top) / static_cast<float>(r.right - r.left);
            }
        if (a <= 0.0f)
            a = 1.0f;
        int w = 0;
        int h = 0;
        // A screen with the larger height share is led by its width, then cut to the height
        // available: width 956, share 0.25 and aspect 1.25 give 239 by 298, or 160 by 200 if only
        // 200 is available. Otherwise the height leads, and 270 high at aspect 0.5625 is 480 wide.
        if (hf > wf) {
            w = static_cast<int>(wf * width);
            h = static_cast<int>(w * a);
            if (h > height) {
                h = height;
                w = static_cast<int>(height / a);
            }
        } else {
            h = static_cast<int>(hf * height);
            w = static_cast<int>(h / a);
        }
        sizes.push_back(SIZE{std::max(0, w), std::max(0, h)});
        tallest = std::max(tallest, h);
        total += std::max(0, w);
    }
    m_previewRects.clear();
    // The top edge is common: the tallest preview is centred in the available height and the
    // shorter ones start level with it.
    const int y = step2.top + 2 * g + 28 + (height - tallest) / 2;
    int x = step2.left + (step2.right - step2.left - total) / 2;
    for (const SIZE& size : sizes) {
        m_previewRects.push_back(RECT{x, y, x + size.cx, y + size.cy});
        x += size.cx + 4;
    }
}

// Rebuilds one preview window per monitor digit. With reset 0 the model keeps its monitors and
// boxes, and only the windows and the names in m_vmLayouts are renewed; otherwise the model and
// the toolbox are emptied and given defaults as well.
void CVHPDlg::RearrangeMonitor(const CString& layout, int reset)
{
    Trace(L"RearrangeMonitor Start");
    CVHP* protocol = GetEditHP();
    m_vmLayouts.clear();
    std::vector<CString> stored;
    int screen = 0;
    const int count = std::max(GetMonitorWndCount(), layout.GetLength());
    for (int i = 0; i < count; ++i) {
        if (CVHPMonitorWnd* wnd = GetMonitorWnd(i)) {
            // The observer leaves the model before its window goes, so that a notification does
            // not reach a destroyed window.
            if (m_pUIParam != nullptr)
                m_pUIParam->Detach(wnd->GetObserver());
            if (wnd->GetSafeHwnd() != nullptr)
                wnd->DestroyWindow();
        }
        CString name;
        if (protocol != nullptr) {
            // Stored names are asked for by real screen, not by monitor: for "21" the first
            // monitor asks with 0 and the second with 2, since the first spans two screens.
            int index = screen;
            protocol->GetEnvironmentValue(corbant::kHPScreenVirtualMonitorLayout, &index, &name);
        }
        const int d = vhpdlgmonitor::DigitAt(layout, i);
        screen += d >= 2 ? d : 1;
        if (reset == 0 && i < layout.GetLength())
            m_vmLayouts.push_back(name);
        stored.push_back(name.IsEmpty() ? CString(L"1 X 1") : name);
    }
    m_monitorWnds.clear();
    CVToolboxDataManager* toolbox = vhpdlgmonitor::Toolbox();
    if (reset != 0 && m_pUIParam != nullptr) {
        m_pUIParam->RemoveAllMonitors();
        if (toolbox != nullptr)
            toolbox->ResetToolProperty();
    }
    CVParamLayout* param = vmonitorlookups::ParamLayout();
    size_t r = 0;
    for (int i = 0; i < layout.GetLength(); ++i) {
        const int d = vhpdlgmonitor::DigitAt(layout, i);
        const size_t span = d >= 2 ? static_cast<size_t>(d) : 1;
        // Screens past the previews get no window.
        if (r + span > m_previewRects.size())
            break;
        RECT rect = m_previewRects[r];
        // Joins the first and last preview of the monitor: layout "12" over three previews gives
        // the second window the left edge of preview 1 and the right edge of preview 2.
        rect.right = m_previewRects[r + span - 1].right;
        r += span;
        auto wnd = std::make_unique<CVHPMonitorWnd>(i);
        wnd->SetModel(m_pUIParam.get());
        wnd->CreatePreview(this, rect, kFirstPreview + static_cast<UINT>(i));
        if (m_pUIParam != nullptr)
            m_pUIParam->Attach(wnd->GetObserver());
        m_monitorWnds.push_back(std::move(wnd));
        if (reset == 0 || m_pUIParam == nullptr)
            continue;
        CString name = static_cast<size_t>(i) < stored.size() ? stored[static_cast<size_t>(i)] : CString(L"1 X 1");
        if (d > 1 && name.Left(8) == L"Worklist")
            name = L"1 X 1";
        m_vmLayouts.push_back(name);
        _HPUIVMINFO record;
        record.ImageSetNo = i;
        // The first monitor starts selected, with its box 0; -1 on the others means no box, which
        // CreateVPWindow checks before indexing.
        record.Selected = i == 0 ? 1 : 0;
        record.SelectedBox = i == 0 ? 0 : -1;
        m_pUIParam->InsertVirtualMonitor(i, record);
        // The box types come from the 1 X 1 preset whatever name was stored above. Without that
        // preset's types one 2D box is still made, so a new monitor has a box.
        const _DSPRESETINFO preset = param != nullptr ? param->GetDSPresetByName(L"1 X 1") : _DSPRESETINFO();
        std::vector<CString> types = preset.CellFUNames;
        if (types.empty())
            types.push_back(L"2D");
        for (size_t j = 0; j < types.size(); ++j) {
            _HPUIIBINFO box;
            box.ViewType = types[j];
            box.Monitor = i;
            box.FUProperty = _HPUIIBINFO::EmptyProperty();
            m_pUIParam->SetImageBox(i, static_cast<int>(j), box);
        }
        if (toolbox != nullptr) {
            // A single-screen preview wider than high gets position 0. A monitor of several
            // screens has to get 1, because the short tables have no row for 0.
            const bool wide = rect.right - rect.left > rect.bottom - rect.top && d <= 1;
            toolbox->SetToolboxPos(wide ? 0 : 1, i);
            toolbox->SetTNPos(wide ? 0 : 1, i);
            toolbox->SetToolboxType(1, i);
            toolbox->SetToolboxVisible(5, i);
            toolbox->SetTNVisible(5, i);
        }
    }
    // Sent once, after the new windows are attached and the records are in, so the observers see
    // the finished layout.
    if (m_pUIParam != nullptr)
        m_pUIParam->Notify(CVHPUIParam::kLayoutChanged);
    const int enable = m_nMode != kModeView ? 1 : 0;
    for (auto& wnd : m_monitorWnds)
        wnd->EnableButtons(enable);
    Trace(L"RearrangeMonitor End");
}

// Brings the controls in line with the monitor of the selected box. While the selection is still
// on the monitor recorded by SetPrevSelMonitor it returns 0 and leaves the controls alone.
int CVHPDlg::RefreshMonitorInfo()
{
    if (m_bInitialised == 0 || m_pUIParam == nullptr || m_pUIParam->IsSelectionOnPreviousMonitor() != 0)
        return 0;
    Trace(L"RefreshMonitorInfo Start");
    const _HPUIIBINFO* box = m_pUIParam->GetSelectedImageBox();
    const int m = box != nullptr ? box->Monitor : 0;
    m_pUIParam->SetPrevSelMonitor(m);
    if (CVToolboxDataManager* toolbox = vhpdlgmonitor::Toolbox()) {
        SetToolbarPos(toolbox->GetToolboxPos(m), toolbox->GetToolboxType(m), toolbox->GetToolboxVisible(m));
        SetThumbnailPos(toolbox->GetTNPos(m), toolbox->GetTNVisible(m));
        SetCheck(kThumbnailMode, toolbox->IsTNModeImage(m));
        if (CComboBox* presets = Combo(kToolbarPreset)) {
            presets->ResetContent();
            const int type = toolbox->GetToolboxType(m);
            CStringArray names;
            if (auto* gui = GetViewerObject<CVGUIControllerManager>(corbant::kViewerGUIControllerManager))
                gui->GetToolbarPresetInfo(type, names);
            for (INT_PTR i = 0; i < names.GetSize(); ++i)
                presets->AddString(names.GetAt(i));
            presets->AddString(L"------");
            presets->AddString(L"Config");
            vhpdlgmonitor::SetItemHeight(presets, m_fScale);
            presets->SetCurSel(presets->FindStringExact(-1, toolbox->GetTBPresetName(type)));
            FitToolbarPreset(static_cast<int>(ItemRect(kStep2).right) - 16);
        }
    }
    SetMonitorEnable(m_nMode != kModeView ? 1 : 0);
    const int n = vhpdlgmonitor::DigitAt(GetSelectedMonitorLayout(), m);
    if (CComboBox* sets = Combo(kImageSetLayout)) {
        sets->ResetContent();
        const CString enhanced = CVViewerMLSupport::GetString(vhpdlgmonitor::kEnhancedLayoutText);
        if (CVParamLayout* param = vmonitorlookups::ParamLayout())
            for (int i = 0;; ++i) {
                const CString name = param->GetISPresetName(i);
                if (name.IsEmpty())
                    break;
                // The cell count is the last character of the name: "1 X 4" gives 4 and fits 2
                // screens, "1 X 3" gives 3 and does not. A name that ends in no digit counts 0 and
                // is left out.
                const int k = vhpdlgmonitor::DigitAt(name, name.GetLength() - 1);
                if (name != enhanced && IsImageSetLayoutCompatible(n, k) != 0)
                    sets->AddString(name);
            }
        const CString stored =
            static_cast<size_t>(m) < m_vmLayouts.size() ? m_vmLayouts[static_cast<size_t>(m)] : CString();
        const bool worklist = stored.Left(8) == L"Worklist";
        SetCheck(kWorklist, worklist ? 1 : 0);
        sets->SetCurSel(sets->FindStringExact(-1, worklist ? CString(L"1 X 1") : stored));
    }
    SetCheck(kMammo, m_pUIParam->IsMammoMonitor(m));
    if (m_nMode != kModeView)
        EnableItem(kMammo, m_pUIParam->CanChangeMammo(m, m_pUIParam->IsMammoMonitor(m)));
    Trace(L"RefreshMonitorInfo End");
    return 1;
}

// The old parameter window goes before the box is looked up, so when no box is found the result is
// 0 and no panel is left for the box before.
int CVHPDlg::CreateVPWindow(const CString& type)
{
    if (m_bInitialised == 0 || m_pUIParam == nullptr)
        return 0;
    Trace(L"CreateVPWindow Start");
    ResetVPWindow();
    m_pUIParam->SetSelectedViewType(type);
    _HPUIVMINFO* record = m_pUIParam->GetSelectedVirtualMonitor();
    _HPUIIBINFO* box = nullptr;
    if (record != nullptr) {
        // With a coupled count of 2 or more box 0 is used, otherwise the selected one; a
        // SelectedBox of -1 fails the range test below.
        const int index = record->CoupledCount < 2 ? record->SelectedBox : 0;
        if (index >= 0 && index < static_cast<int>(record->Boxes.size()))
            box = record->Boxes[static_cast<size_t>(index)].get();
    }
    if (box == nullptr)
        return 0;
    const int result = CreateVPWindow(box);
    // The overload called here returns 1 even when no window was made, so the pointer is tested as
    // well.
    if (result != 0 && m_pVPWnd != nullptr && m_pVPWnd->IsWindowEnabled())
        if (auto* panel = dynamic_cast<CVWndViewParam*>(m_pVPWnd.get()))
            panel->SetCombineMode(record->CombineSeries);
    Trace(L"CreateVPWindow End");
    return result;
}

int CVHPDlg::CreateVPWindow(_HPUIIBINFO* box)
{
    if (m_bInitialised == 0 || box == nullptr)
        return 0;
    Trace(L"CreateVPWindow(void *pIBInfo) Start");
    ResetVPWindow();
    CRect step(ItemRect(kStep4));
    const CRect type(ItemRect(kViewType));
    const int g = static_cast<int>(25 * m_fScale);
    RECT rect{step.left + 16, type.top + g + 16, step.right - 16, step.bottom - 16};
    int screens = vhpdlgmonitor::DigitAt(GetSelectedMonitorLayout(), box->Monitor);
    if (screens == 0)
        screens = 1;
    CWnd* wnd = CVFUManager::Instance().CreateViewParamWnd(box->ViewType, this, rect, m_fScale, 1, screens);
    if (wnd != nullptr) {
        m_pVPWnd.reset(wnd);
        wnd->EnableWindow(m_nMode == kModeNew || m_nMode == kModeEdit);
        if (auto* panel = dynamic_cast<CVWndViewParam*>(wnd)) {
            panel->SetSubject(m_pUIParam.get());
            panel->SetXMLStringPtr(box->FUProperty);
            // The panel's edits go back into the box the model works on.
            if (m_pTrigger == nullptr)
                m_pTrigger = std::make_unique<CVWndViewParamTrigger>();
            // The trigger is made once and reused for later panels. It is given the panel before
            // it is attached and updated. The panel and the model receive a raw pointer to it, so
            // it has to live as long as they use it.
            m_pTrigger->SetViewParamWnd(panel);
            panel->SetObserver(m_pTrigger.get());
            m_pUIParam->Attach(m_pTrigger.get());
            m_pTrigger->Update(m_pUIParam.get(), CVWndViewParamTrigger::kPanelShown, 0);
        }
    }
    Trace(L"CreateVPWindow(void *pIBInfo) End");
    return 1;
}
