/*
 * Builds a bar of labels, boxes and a Make and a Cancel button, and keeps its values in step with
 * a batch object that it points to but does not delete. SetBatchUI attaches the batch, and its
 * view type then decides the box entries, the labels shown and the layout. User changes arrive in
 * OnCommand, go to the matching handler, are stored in members and are pushed with SetBatchInfo;
 * UpdateValue goes the other way, from the batch to the boxes. m_batchViewType and m_batchMode are
 * the shared state nearly every method branches on, so the view type must be set before the
 * controls are arranged and laid out.
 */
#include "api/render2d/VWndBatchControl.h"

#include "Wendril/EXButton.h"
#include "Wendril/EXComboBox.h"
#include "Wendril/EXMaskEdit.h"
#include "Wendril/EXResMngr.h"
#include "Wendril/EXStatic.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/WindowHelpers.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VDlgBatchProgress.h"
#include "api/render2d/VUIBatch.h"
#include "api/render2d/VWndCineControl.h"
#include "ui/ClientDC.h"
#include "ui/PaintDC.h"
#include "ui/User.h"
#include "ui/WinStyles.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace vwndbatchcontrol {

constexpr COLORREF kFill = RGB(89, 91, 111);
constexpr WORD kBarCursor = 30019;
constexpr UINT kComboTheme = 902000022;
constexpr UINT kEditTheme = 904000011;
constexpr UINT kButtonTheme = 901000012;
constexpr UINT kLabelTheme = 912000022;
// Entry 0, 1 or 2 of the mode box stands for the batch's mode 10301, 10302 or 10303, so the order
// of the entries in ReArrangeControls must not change without this mapping.
constexpr int kProjectionBase = 10301;

CEXResMngr* BatchResources(int percent)
{
    // A ratio of 100 takes the ordinary set, 120 and 150 the high one, 160 and above the very high
    // one.
    const int object = percent < 120   ? corbant::kGlobalResMngrOrdinary
                       : percent < 160 ? corbant::kGlobalResMngrHigh
                                       : corbant::kGlobalResMngrVeryHigh;
    return GetGlobalObject<CEXResMngr>(object);
}

// The controls are empty pointers until WM_CREATE has been handled, and a control object can
// outlive its window; both cases count as not live, so the helpers below do nothing then.
bool IsLive(const CWnd* window)
{
    return window != nullptr && ::IsWindow(window->GetSafeHwnd());
}

void ShowIf(CWnd* window, bool shown)
{
    if (IsLive(window))
        window->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

void EnableIf(CWnd* window, bool enabled)
{
    if (IsLive(window))
        window->EnableWindow(enabled ? TRUE : FALSE);
}

void Place(CWnd* window, int left, int top, int width, int height)
{
    // Sizes are held at zero or above because a bar lower than 4 pixels gives the layout a
    // negative height. Positions are not limited and may lie left of the bar when it is narrow.
    if (IsLive(window))
        window->MoveWindow(left, top, std::max(width, 0), std::max(height, 0), TRUE);
}

void FillBox(CEXComboBox* box, std::initializer_list<const wchar_t*> texts)
{
    if (!IsLive(box))
        return;
    // Emptying the box also drops its selection, so the caller has to select an entry afterwards.
    // An empty list just clears the box.
    box->ResetContent();
    for (const wchar_t* text : texts)
        box->AddString(text);
}

} // namespace vwndbatchcontrol

CVWndBatchControl::CVWndBatchControl() : m_progress(std::make_unique<CVDlgBatchProgress>()) {}

CVWndBatchControl::~CVWndBatchControl()
{
    // The windows are destroyed while their control objects still exist; the smart pointers free
    // the objects after this body has run. Controls that were not created are skipped.
    for (CWnd* control : {static_cast<CWnd*>(m_typeLabel.get()), static_cast<CWnd*>(m_numberLabel.get()),
                          static_cast<CWnd*>(m_angleLabel.get()), static_cast<CWnd*>(m_intervalLabel.get()),
                          static_cast<CWnd*>(m_modeLabel.get()), static_cast<CWnd*>(m_directionLabel.get()),
                          static_cast<CWnd*>(m_thicknessLabel.get()), static_cast<CWnd*>(m_typeBox.get()),
                          static_cast<CWnd*>(m_numberBox.get()), static_cast<CWnd*>(m_angleBox.get()),
                          static_cast<CWnd*>(m_modeBox.get()), static_cast<CWnd*>(m_thicknessBox.get()),
                          static_cast<CWnd*>(m_make.get()), static_cast<CWnd*>(m_cancel.get())})
        if (vwndbatchcontrol::IsLive(control))
            control->DestroyWindow();
}

CWnd* CVWndBatchControl::GetControl(UINT id) const
{
    return GetSafeHwnd() != nullptr ? GetDlgItem(static_cast<int>(id)) : nullptr;
}

void CVWndBatchControl::ResizeWindow(CSize size)
{
    CVWndCineControl::ResizeBarWindow(this, size);
}

// Gives the mode of the type box's first entry, so that mode = selection + offset. For view type 5
// the third entry gives 2 + 2 = 4; for view type 3 the offset is 0 and the selection is the mode
// itself. The entry order in ReArrangeControls depends on this.
int CVWndBatchControl::ModeOffset() const
{
    switch (m_batchViewType) {
    case 1:
    case 2: return 5;
    case 4: return 7;
    case 5: return 2;
    case 6: return 9;
    default: return 0;
    }
}

// ---- creation ----

int CVWndBatchControl::OnCreate()
{
    CRect window;
    GetWindowRect(&window);
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    // The monitor under the window's centre decides the resource set. Without a monitor manager or
    // a monitor the ratio stays at 100, which selects the ordinary resources.
    const CPoint centre = window.CenterPoint();
    IXMonitor* monitor = monitors != nullptr ? monitors->GetMonitorAtPoint(centre.x, centre.y) : nullptr;
    m_monitorRatio = monitor != nullptr ? monitor->GetDpiRatio() : 100;
    // The order matters: the themes are set on controls that must exist by then, and the measuring
    // reads the font of the type label, so it comes last.
    CreateLabels();
    CreateBoxes();
    ApplyThemes();
    MeasureLabels();
    return 0;
}

void CVWndBatchControl::CreateLabels()
{
    // Each row holds a reference to a member pointer, so the assignment in the loop below fills
    // the member itself. The interval label carries the same id as the angle label, so the two can
    // be told apart by member but not by id.
    const struct {
        std::unique_ptr<CEXStatic>& label;
        const wchar_t* text;
        UINT id;
        DWORD extra;
        bool shown;
    } labels[] = {{m_typeLabel, L"Type", kTypeLabel, 0, true},
                  {m_numberLabel, L"Number", kNumberLabel, 0, true},
                  {m_angleLabel, L"Angle", kAngleLabel, SS_RIGHT, true},
                  {m_intervalLabel, L"Interval", kAngleLabel, 0, false},
                  {m_modeLabel, L"Mode", kModeLabel, 0, true},
                  {m_directionLabel, L"Direction", kDirectionLabel, 0, false},
                  {m_thicknessLabel, L"Thickness", kThicknessLabel, 0, false}};
    for (const auto& entry : labels) {
        entry.label = std::make_unique<CEXStatic>();
        entry.label->Create(entry.text, WS_CHILD | WS_VISIBLE | entry.extra, CRect(0, 0, 50, 16), this, entry.id);
        // Labels are created visible and then hidden where the row says so; ShowModeLabels and the
        // layout methods decide later which of them appear.
        vwndbatchcontrol::ShowIf(entry.label.get(), entry.shown);
    }
}

void CVWndBatchControl::CreateBoxes()
{
    const DWORD combo = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST;
    m_typeBox = std::make_unique<CEXComboBox>();
    m_typeBox->Create(combo, CRect(0, 0, 70, 100), this, kTypeBox);
    m_modeBox = std::make_unique<CEXComboBox>();
    m_modeBox->Create(combo, CRect(0, 0, 70, 100), this, kModeBox);
    m_numberBox = std::make_unique<CEXMaskEdit>();
    m_numberBox->CreateEdit(WS_CHILD | WS_VISIBLE, CEXMaskEdit::TYPE_INTEGER, CRect(0, 0, 30, 16), this, kNumberBox);
    m_numberBox->SetEditBox(1, INT_MAX, 7);
    m_angleBox = std::make_unique<CEXMaskEdit>();
    m_angleBox->CreateEdit(WS_CHILD | WS_VISIBLE, CEXMaskEdit::TYPE_INTEGER, CRect(0, 0, 30, 16), this, kAngleBox);
    m_angleBox->SetEditBox(-180, 180, 3);
    m_thicknessBox = std::make_unique<CEXMaskEdit>();
    m_thicknessBox->CreateEdit(WS_CHILD | WS_VISIBLE, CEXMaskEdit::TYPE_REAL, CRect(0, 0, 30, 16), this, kThicknessBox);
    // Thickness is the one real-valued edit. Its value is kept as a double and does not pass
    // through ReadBox, which would cut off the fraction.
    m_thicknessBox->SetEditBox(0.0f, 1000.0f, 0.0f);
    m_make = std::make_unique<CEXButton>();
    m_make->Create(L"Make", 0x50000C40, CRect(0, 0, 70, 20), this, kMake);
    m_cancel = std::make_unique<CEXButton>();
    m_cancel->Create(L"Cancel", 0x50000C40, CRect(0, 0, 70, 20), this, kCancel);
    // Nothing runs yet that could be stopped. OnMake enables the button for a run, and
    // EnableBatchButton switches it together with the other controls.
    m_cancel->EnableWindow(FALSE);
}

void CVWndBatchControl::ApplyThemes()
{
    CEXResMngr* resources = vwndbatchcontrol::BatchResources(m_monitorRatio);
    // Without a resource manager the controls keep the look they were created with; the bar still
    // works.
    if (resources == nullptr)
        return;
    for (CEXComboBox* box : {m_typeBox.get(), m_modeBox.get()}) {
        box->SetTheme(resources->GetTheme(vwndbatchcontrol::kComboTheme));
        box->SetAutoDroppedWidth(TRUE);
    }
    for (CEXMaskEdit* edit : {m_numberBox.get(), m_angleBox.get(), m_thicknessBox.get()})
        edit->SetTheme(resources->GetTheme(vwndbatchcontrol::kEditTheme));
    for (CEXButton* button : {m_make.get(), m_cancel.get()})
        button->SetTheme(resources->GetTheme(vwndbatchcontrol::kButtonTheme));
    for (CEXStatic* label : {m_typeLabel.get(), m_numberLabel.get(), m_angleLabel.get(), m_intervalLabel.get(),
                             m_modeLabel.get(), m_directionLabel.get(), m_thicknessLabel.get()})
        label->SetTheme(resources->GetTheme(vwndbatchcontrol::kLabelTheme));
}

// Fills m_labelSizes in the fixed order type, number, angle, interval, mode, direction, thickness.
// The layout methods use these positions as bare numbers 0 to 6, so a new label belongs at the
// end, and a changed label text has to be changed here as well.
void CVWndBatchControl::MeasureLabels()
{
    CClientDC dc(this);
    if (CFont* font = m_typeLabel->GetFont())
        dc.SelectObject(font);
    // The angle label is measured with "Interval": both share its place.
    const wchar_t* texts[7] = {L"Type", L"Number", L"Interval", L"Interval", L"Mode", L"Direction", L"Thickness"};
    for (int i = 0; i < 7; ++i)
        m_labelSizes[i] = dc.GetTextExtent(texts[i]);
}

// ---- arranging and layout ----

void CVWndBatchControl::ReArrangeControls()
{
    using namespace vwndbatchcontrol;
    // The position of an entry determines its mode through ModeOffset: "Rotating" is entry 1 of
    // view type 2 and so becomes mode 6. View type 6 has no entries. The boxes are used without a
    // check further down, so they must have been created before this runs.
    switch (m_batchViewType) {
    case 1: FillBox(m_typeBox.get(), {L"Translation"}); break;
    case 2: FillBox(m_typeBox.get(), {L"Translation", L"Rotating"}); break;
    case 3: FillBox(m_typeBox.get(), {L"Transverse", L"Vertical"}); break;
    case 4: FillBox(m_typeBox.get(), {L"Forward", L"Backword"}); break;
    case 5: FillBox(m_typeBox.get(), {L"Move", L"Transverse", L"Vertical"}); break;
    default: FillBox(m_typeBox.get(), {}); break;
    }
    // View type 4 keeps its mode across a rearrangement, so mode 8 selects the second entry again.
    // The other types start at their first entry, and for types 1, 2, 3 and 5 the mode is reset
    // below to the value that belongs to it.
    m_typeBox->SetCurSel(m_batchViewType == 4 && m_batchMode == 8 ? 1 : 0);
    EnableIf(m_typeBox.get(), m_batchViewType != 1);
    if (m_batchViewType == 1 || m_batchViewType == 2)
        m_batchMode = 5;
    else if (m_batchViewType == 3)
        m_batchMode = 0;
    else if (m_batchViewType == 5)
        m_batchMode = 2;
    ShowModeLabels(m_batchMode);
    // The flag stays 0 for the other view types or without a batch, which leaves the mode box
    // disabled and unfilled.
    int flag = 0;
    int mode = kProjectionBase;
    if ((m_batchViewType == 1 || m_batchViewType == 2) && m_batch != nullptr)
        m_batch->GetBatchMPRModeInfo(flag, mode);
    if (flag != 0) {
        if (m_batchViewType == 1)
            FillBox(m_modeBox.get(), {L"Raysum", L"MIP", L"MinIP"});
        else
            FillBox(m_modeBox.get(), {L"Raysum", L"MIP", L"Minip"});
        // Turns the batch's mode into a box index, for example 10302 into 1. The clamp keeps the
        // index within the three entries if the batch reports a mode outside the range.
        m_modeIndex = std::clamp(mode - kProjectionBase, 0, 2);
        m_modeBox->SetCurSel(m_modeIndex);
    }
    EnableIf(m_modeBox.get(), flag != 0);
    // The members take over what the edits hold now, so that the SetBatchInfo call that follows in
    // SetBatchUI pushes the values the user sees.
    m_number = ReadBox(m_numberBox.get());
    m_angle = ReadBox(m_angleBox.get());
    if (m_batch != nullptr)
        m_thickness = m_batch->m_dThickness;
}

void CVWndBatchControl::ShowModeLabels(int mode)
{
    using namespace vwndbatchcontrol;
    // View type 4 has neither angle nor interval; RecalcSimpleLayout hides those labels itself.
    if (m_batchViewType == 4)
        return;
    // Angle and interval are shown in turn because both labels lie on the same spot beside one
    // edit. Modes 2 and 5 take that edit as an interval, the rest as an angle: mode 6 shows the
    // angle and thickness labels, mode 5 the interval and thickness labels.
    const bool angle = mode != 5 && mode != 2;
    const bool interval = mode == 5 || mode == 2;
    const bool thickness = mode == 5 || mode == 6;
    ShowIf(m_angleLabel.get(), angle);
    ShowIf(m_intervalLabel.get(), interval);
    ShowIf(m_thicknessLabel.get(), thickness);
}

// Places a label at its measured size. One without a measured width takes the size of the label
// placed before it, or 50 by the bar's height if it is the first, so "last" has to be handed from
// call to call within one layout pass.
void CVWndBatchControl::PlaceLabel(CEXStatic* label, int index, int x, int top, int height, CSize& last)
{
    if (m_labelSizes[index].cx > 0)
        last = m_labelSizes[index];
    else if (last.cx <= 0)
        last = CSize(50, height);
    vwndbatchcontrol::Place(label, x, top, last.cx, last.cy);
}

void CVWndBatchControl::RecalcLayout()
{
    using namespace vwndbatchcontrol;
    // Size messages and EnableBatchButton can lead here before the controls exist.
    if (!IsLive(m_typeBox.get()))
        return;
    CRect client;
    GetClientRect(&client);
    // Leaves a margin of 2 pixels above and below: a bar 30 high gives h = 26, and the box faces
    // set at the end get an item height of 20. The test h > 6 means a client height above 10,
    // which keeps that unsigned item height from wrapping.
    const int h = client.bottom - client.top - 4;
    if (m_batchViewType >= 3 && m_batchViewType <= 5)
        RecalcSimpleLayout(client, h);
    else
        RecalcFullLayout(client, h);
    // The boxes were placed with their drop height; the item height, set after the place, makes
    // their face the bar's height again, so that the chosen text shows inside the bar.
    for (CEXComboBox* box : {m_typeBox.get(), m_modeBox.get()})
        if (h > 6)
            box->SetItemHeight(-1, static_cast<UINT>(client.Height() - 10));
}

void CVWndBatchControl::RecalcFullLayout(const CRect& client, int h)
{
    using namespace vwndbatchcontrol;
    const int top = client.top + 2;
    const int r = client.right;
    Place(m_cancel.get(), r - 80, top, 70, h);
    Place(m_make.get(), r - 152, top, 70, h);
    // From here p is the left edge of what has been placed, and the rest is set out from right to
    // left. With the right edge at 1000 and no mode box, p starts at 848; the thickness box covers
    // 810 to 840, and a label 50 wide moves p to 758, so the label ends 2 pixels before its box.
    int p = r - 152;
    int flag = 0;
    int mode = 0;
    if (m_batch != nullptr)
        m_batch->GetBatchMPRModeInfo(flag, mode);
    CSize last(0, 0);
    if (flag != 0) {
        // The height given to a drop-down box includes its list, hence three bar heights.
        // RecalcLayout corrects the height of the face afterwards.
        Place(m_modeBox.get(), r - 230, top, 70, 3 * h);
        p = r - 230 - (m_labelSizes[4].cx + 2);
        PlaceLabel(m_modeLabel.get(), 4, p, client.top + 5, h, last);
    }
    ShowIf(m_modeBox.get(), flag != 0);
    ShowIf(m_modeLabel.get(), flag != 0);
    Place(m_thicknessBox.get(), p - 38, top, 30, h);
    p -= m_labelSizes[6].cx + 40;
    PlaceLabel(m_thicknessLabel.get(), 6, p, client.top + 5, h, last);
    Place(m_angleBox.get(), p - 38, top, 30, h);
    // Both labels move by the width measured for "Interval", so switching between them in
    // ShowModeLabels needs no new layout.
    p -= m_labelSizes[3].cx + 40;
    PlaceLabel(m_angleLabel.get(), 2, p, client.top + 5, h, last);
    PlaceLabel(m_intervalLabel.get(), 3, p, client.top + 5, h, last);
    Place(m_numberBox.get(), p - 38, top, 30, h);
    p -= m_labelSizes[1].cx + 40;
    PlaceLabel(m_numberLabel.get(), 1, p, client.top + 5, h, last);
    Place(m_typeBox.get(), p - 78, top, 70, 3 * h);
    PlaceLabel(m_typeLabel.get(), 0, p - (m_labelSizes[0].cx + 80), client.top + 5, h, last);
}

void CVWndBatchControl::RecalcSimpleLayout(const CRect& client, int h)
{
    using namespace vwndbatchcontrol;
    const int top = client.top + 2;
    const int r = client.right;
    // The button gets another text for view types 3 to 5 but keeps its id, so a click still ends
    // in OnCancel.
    m_cancel->SetWindowText(L"Stop");
    Place(m_cancel.get(), r - 80, top, 70, h);
    Place(m_make.get(), r - 152, top, 70, h);
    for (CWnd* hidden : {static_cast<CWnd*>(m_modeBox.get()), static_cast<CWnd*>(m_modeLabel.get()),
                         static_cast<CWnd*>(m_thicknessBox.get()), static_cast<CWnd*>(m_thicknessLabel.get())})
        ShowIf(hidden, false);
    CSize last(0, 0);
    int p = r - 152;
    // View type 4 has no angle edit, so the number edit moves up next to the Make button, and the
    // direction label takes the place of the type label beside the type box.
    const bool endoscopy = m_batchViewType == 4;
    ShowIf(m_angleBox.get(), !endoscopy);
    if (endoscopy) {
        ShowIf(m_angleLabel.get(), false);
        ShowIf(m_intervalLabel.get(), false);
    } else {
        Place(m_angleBox.get(), r - 190, top, 30, h);
        // With the right edge at 1000 the angle box covers 810 to 840, and a label 45 wide starts
        // at 763, which again leaves 2 pixels between them.
        p = r - 192 - m_labelSizes[3].cx;
        PlaceLabel(m_angleLabel.get(), 2, p, client.top + 5, h, last);
        PlaceLabel(m_intervalLabel.get(), 3, p, client.top + 5, h, last);
    }
    Place(m_numberBox.get(), p - 38, top, 30, h);
    // The number is shown but cannot be edited for view type 4. EnableBatchButton enables all
    // edits and relies on this line, reached through RecalcLayout, to disable this one again.
    if (endoscopy)
        EnableIf(m_numberBox.get(), false);
    p -= m_labelSizes[1].cx + 40;
    PlaceLabel(m_numberLabel.get(), 1, p, client.top + 5, h, last);
    p -= 78;
    Place(m_typeBox.get(), p, top, 70, 3 * h);
    if (endoscopy) {
        PlaceLabel(m_directionLabel.get(), 5, p - (m_labelSizes[5].cx + 2), client.top + 5, h, last);
        ShowIf(m_directionLabel.get(), true);
        ShowIf(m_typeLabel.get(), false);
    } else {
        PlaceLabel(m_typeLabel.get(), 0, p - (m_labelSizes[0].cx + 2), client.top + 5, h, last);
        ShowIf(m_directionLabel.get(), false);
    }
}

// ---- values ----

int CVWndBatchControl::ReadBox(CEXMaskEdit* box) const
{
    if (!vwndbatchcontrol::IsLive(box))
        return 0;
    // The box's value is a float: a number near the integer limit must not overflow the int.
    const double value = std::trunc(static_cast<double>(box->GetEdit()));
    return static_cast<int>(std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

void CVWndBatchControl::WriteBox(CEXMaskEdit* box, int value)
{
    if (vwndbatchcontrol::IsLive(box))
        box->SetEdit(value, FALSE);
}

// The largest product of number and angle, in degrees; 0 means that the two are independent of
// each other.
int CVWndBatchControl::LimitOf(int type, int mode)
{
    if (type == 3)
        return 360;
    return type == 2 && mode == 6 ? 180 : 0;
}

// Brings value back until value times other lies within plus or minus limit, and keeps the sign of
// value. Number 7 at angle 100 with limit 360 gives 700, so the result is 360 / 100 = 3; value 10
// with other -40 gives -400, so the result is -360 / -40 = 9. The product is formed in 64 bits
// because the number may go up to INT_MAX.
int CVWndBatchControl::Limited(int value, int other, int limit)
{
    if (limit == 0 || other == 0)
        return value;
    const long long product = static_cast<long long>(value) * other;
    if (product > limit)
        return limit / other;
    if (product < -limit)
        return -limit / other;
    return value;
}

// The batch must stay alive until another one is set or EnableBatchButton(0, 0) drops it. A null
// batch leaves the last view type and thickness in place. Before the window exists the values are
// just stored, as there are no controls to arrange.
void CVWndBatchControl::SetBatchUI(CVUIBatch* batch)
{
    m_batch = batch;
    if (batch != nullptr) {
        m_batchViewType = batch->GetBatchViewType();
        m_thickness = batch->m_dThickness;
    }
    if (vwndbatchcontrol::IsLive(m_thicknessBox.get()))
        m_thicknessBox->SetEdit(static_cast<float>(m_thickness), FALSE);
    if (GetSafeHwnd() != nullptr) {
        ReArrangeControls();
        RecalcLayout();
    }
    SetBatchInfo();
}

void CVWndBatchControl::SetBatchInfo()
{
    if (m_batch == nullptr || m_batchViewType < 1 || m_batchViewType > 6)
        return;
    switch (m_batchViewType) {
    case 1:
    case 2:
        // Mode 5 passes the edit's value as the interval and mode 6 passes m_angle as the angle,
        // with 0 for the other one. The interval is read from the box, which may hold a value
        // written by UpdateValue that m_angle does not have.
        if (m_batchMode == 5)
            m_batch->SetBatchMPRInfo(m_number, ReadBox(m_angleBox.get()), 0);
        else if (m_batchMode == 6)
            m_batch->SetBatchMPRInfo(m_number, 0, m_angle);
        m_batch->m_dThickness = m_thickness;
        break;
    case 3:
        if (m_batchMode == 0 || m_batchMode == 1)
            m_batch->SetBatchRenderInfo(m_number, m_angle, m_batchMode == 0 ? 1 : 0);
        break;
    case 4:
    case 6: m_batch->SetBatchEndoInfo(m_batchMode, m_number); break;
    case 5:
        // The batch counts its kinds from 0, so modes 2, 3 and 4 are passed as 0, 1 and 2;
        // UpdateValue adds the 2 back.
        if (m_batchMode >= 2 && m_batchMode <= 4)
            m_batch->SetBatchVOIInfo(m_number, ReadBox(m_angleBox.get()), m_batchMode - 2);
        break;
    default: break;
    }
}

// Reads the batch's values back into the boxes without pushing anything, so the batch's own values
// are not overwritten on the way.
void CVWndBatchControl::UpdateValue()
{
    if (m_batch == nullptr)
        return;
    int number = m_number;
    double interval = 0.0;
    double angle = 0.0;
    switch (m_batchViewType) {
    case 1:
    case 2: {
        m_batch->GetBatchMPRInfo(number, interval, angle);
        m_number = number;
        m_batch->m_nBatchNumber = number;
        WriteBox(m_numberBox.get(), number);
        // One edit serves both values, so the current mode decides which of them is shown; the
        // fraction is dropped.
        WriteBox(m_angleBox.get(), static_cast<int>(m_batchMode == 5 ? interval : angle));
        m_thickness = m_batch->m_dThickness;
        int flag = 0;
        int mode = 0;
        m_batch->GetBatchMPRModeInfo(flag, mode);
        vwndbatchcontrol::EnableIf(m_modeBox.get(), flag != 0);
        if (flag != 0)
            m_modeIndex = mode - vwndbatchcontrol::kProjectionBase;
        break;
    }
    case 3:
        m_batch->GetBatchRenderInfo(number, angle);
        WriteBox(m_numberBox.get(), number);
        WriteBox(m_angleBox.get(), static_cast<int>(angle));
        break;
    case 4:
    case 6: {
        // The mode starts at the value of the first entry, and any other value coming back selects
        // the second one: for view type 4, 7 stays at entry 0 and 8 selects entry 1.
        int mode = m_batchViewType == 4 ? 7 : 9;
        const int preset = mode;
        m_batch->GetBatchEndoInfo(mode, number);
        WriteBox(m_numberBox.get(), number);
        if (vwndbatchcontrol::IsLive(m_typeBox.get()))
            m_typeBox->SetCurSel(mode != preset ? 1 : 0);
        break;
    }
    case 5: {
        int kind = 0;
        m_batch->GetBatchVOIInfo(number, interval, kind);
        WriteBox(m_numberBox.get(), number);
        WriteBox(m_angleBox.get(), static_cast<int>(interval));
        if (vwndbatchcontrol::IsLive(m_typeBox.get()))
            m_typeBox->SetCurSel(kind);
        // Set directly to match the new selection; a later OnTypeChange compares against this
        // value and would otherwise miss or repeat a change.
        m_batchMode = kind + 2;
        break;
    }
    default: break;
    }
}

// With keep at 0 the call also attaches or detaches: enabling pushes the bar's values to the
// batch, disabling forgets the batch. OnMake and OnCancel pass keep as 1 because they still need
// the batch after the controls are disabled.
void CVWndBatchControl::EnableBatchButton(int enable, int keep)
{
    if (keep == 0) {
        if (enable != 0)
            SetBatchInfo();
        else
            m_batch = nullptr;
    }
    for (CWnd* control : {static_cast<CWnd*>(m_typeBox.get()), static_cast<CWnd*>(m_numberBox.get()),
                          static_cast<CWnd*>(m_angleBox.get()), static_cast<CWnd*>(m_thicknessBox.get()),
                          static_cast<CWnd*>(m_make.get()), static_cast<CWnd*>(m_cancel.get())})
        vwndbatchcontrol::EnableIf(control, enable != 0);
    // The layout runs after the enabling, since it disables the number edit again for view type 4.
    RecalcLayout();
}

void CVWndBatchControl::SetBatchProgress(int, int value)
{
    if (m_progress)
        m_progress->SetProgress(value);
}

// ---- commands ----

void CVWndBatchControl::OnTypeChange()
{
    const int mode = m_typeBox->GetCurSel() + ModeOffset();
    if (mode == m_batchMode)
        return;
    m_batchMode = mode;
    ShowModeLabels(mode);
    SetBatchInfo();
}

void CVWndBatchControl::OnNumberChange()
{
    const int number = ReadBox(m_numberBox.get());
    if (number == m_number)
        return;
    // The value just edited wins and the other one gives way. For view type 3 with angle 60, a new
    // number of 10 would make 600 degrees, so the angle drops to 36. Both members are set before
    // the single push, so the batch gets a matching pair.
    const int limit = LimitOf(m_batchViewType, m_batchMode);
    if (limit != 0) {
        const int angle = Limited(m_angle, number, limit);
        if (angle != m_angle) {
            m_angle = angle;
            WriteBox(m_angleBox.get(), angle);
        }
    }
    m_number = number;
    SetBatchInfo();
}

void CVWndBatchControl::OnAngleChange()
{
    int angle = ReadBox(m_angleBox.get());
    // The edit's range of -180 to 180 includes 0, which would be no step at all, so 1 replaces it.
    // This comes before the comparison: typing 0 while the angle is 1 corrects the box and pushes
    // nothing.
    if (angle == 0) {
        angle = 1;
        WriteBox(m_angleBox.get(), 1);
    }
    if (angle == m_angle)
        return;
    const int limit = LimitOf(m_batchViewType, m_batchMode);
    if (limit != 0) {
        const int number = Limited(m_number, angle, limit);
        if (number != m_number) {
            m_number = number;
            WriteBox(m_numberBox.get(), number);
        }
    }
    m_angle = angle;
    SetBatchInfo();
}

void CVWndBatchControl::OnMake()
{
    if (m_batch == nullptr)
        return;
    // This disables Cancel along with the rest, so Cancel has to be enabled again afterwards. The
    // batch pointer is kept for ProcessMake.
    EnableBatchButton(0, 1);
    vwndbatchcontrol::EnableIf(m_cancel.get(), true);
    m_batch->ProcessMake();
    // The dialog is kept for the next Make, also after a cancel.
    m_progress->SetRange(std::max(m_number - 1, 0));
    // DoModal holds this method until the dialog closes. The cancel is posted rather than called,
    // so OnCancel runs from the message queue after OnMake has returned, by the same path as a
    // click on the button.
    if (m_progress->DoModal() == IDCANCEL) {
        m_progress->SetRange(m_progress->GetRange());
        PostMessage(WM_COMMAND, kCancel, 0);
    }
}

void CVWndBatchControl::OnCancel()
{
    EnableBatchButton(0, 1);
    if (m_batch != nullptr) {
        m_batch->StopBatch();
        // After a cancel in the dialog itself DoModal has already returned, so Finish is called
        // just for a dialog that is still up.
        if (m_progress->IsShown())
            m_progress->Finish(0);
    }
}

BOOL CVWndBatchControl::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The edits commit with code 0 (their text changes come as EN_CHANGE first); the boxes act
    // on a new selection.
    const UINT code = HIWORD(wParam);
    const UINT id = LOWORD(wParam);
    const bool box = id == kTypeBox || id == kModeBox;
    // Other notifications from these controls are swallowed here, so a half-typed number is not
    // pushed. The range test needs the ids of the labels and edits to lie between kTypeLabel and
    // kThicknessBox.
    if ((box && code != CBN_SELCHANGE) || (!box && code != 0 && id >= kTypeLabel && id <= kThicknessBox))
        return TRUE;
    switch (id) {
    case kTypeBox: OnTypeChange(); return TRUE;
    case kNumberBox: OnNumberChange(); return TRUE;
    case kAngleBox: OnAngleChange(); return TRUE;
    case kMake: OnMake(); return TRUE;
    case kCancel: OnCancel(); return TRUE;
    case kModeBox: {
        const int index = m_modeBox->GetCurSel();
        // The index is remembered even without a batch, and choosing the same entry again does not
        // reach the batch.
        if (index != m_modeIndex) {
            m_modeIndex = index;
            if (m_batch != nullptr)
                m_batch->SetBatchMPRModeInfo(index + vwndbatchcontrol::kProjectionBase);
        }
        return TRUE;
    }
    case kThicknessBox: {
        const double thickness = m_thicknessBox->GetEdit();
        if (thickness != m_thickness) {
            m_thickness = thickness;
            SetBatchInfo();
        }
        return TRUE;
    }
    default: return CWnd::OnCommand(wParam, lParam);
    }
}

// ---- messages ----

void CVWndBatchControl::SetCursorOverBar()
{
    CRect window;
    GetWindowRect(&window);
    // The point passed is the centre of the bar in screen coordinates, not the position of the
    // mouse.
    CHANGECURSOR(window.CenterPoint(), vwndbatchcontrol::kBarCursor, GetLibraryInstance());
}

BOOL CVWndBatchControl::PreTranslateMessage(MSG* msg)
{
    // Mouse moves over the child controls pass through here before they are dispatched, so the
    // bar's cursor is also requested while the mouse is over a box or button.
    if (msg != nullptr && msg->message == WM_MOUSEMOVE)
        SetCursorOverBar();
    return CWnd::PreTranslateMessage(msg);
}

BOOL CVWndBatchControl::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    LRESULT answer = 0;
    switch (message) {
    case WM_CREATE:
        CWnd::OnWndMsg(message, wParam, lParam, &answer);
        // The base class handles the message first; if it answers -1 the creation has failed and
        // no controls are made.
        if (answer != -1)
            answer = OnCreate();
        break;
    case WM_SIZE:
        CWnd::OnWndMsg(message, wParam, lParam, &answer);
        // The low word is the new width and the high word the new height; a bar without an area is
        // not laid out.
        if (LOWORD(lParam) > 0 && HIWORD(lParam) > 0)
            RecalcLayout();
        break;
    // Reports the background as erased, which avoids flicker; WM_PAINT fills the whole client area
    // itself.
    case WM_ERASEBKGND: answer = 1; break;
    case WM_PAINT: {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, vwndbatchcontrol::kFill);
        break;
    }
    case WM_MOUSEWHEEL: answer = 1; break;
    case WM_SETFOCUS: break;
    case WM_MOUSEMOVE: SetCursorOverBar(); break;
    default: return CWnd::OnWndMsg(message, wParam, lParam, result);
    }
    if (result != nullptr)
        *result = answer;
    return TRUE;
}
