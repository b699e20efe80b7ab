/*
 * Runs the palette of spine labels and keeps track of the current label and of those already
 * placed. Labels live in two parallel tables, vertebrae and discs, under one slot number; the
 * regions start at slots 0, 12, 24 and 36, and a slot without text is unused. WindowProc turns
 * clicks into calls that change the state first and then refresh the controls. The Refresh methods
 * return at once without a window, so the state can be set before the dialog is created. Marking a
 * label as placed does not move the current one; AdvanceLabel does that.
 */
#include "viewer/workflow/VDlgSetSpineLabel.h"

#include "api/framework/ScoutRecords.h"

#include "Wendril/EXButton.h"
#include "Wendril/EXResMngr.h"
#include "Ylvane/XMsgBox.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/WindowHelpers.h"
#include "api/config/VStateVariablesManager.h"
#include "ui/DialogTemplate.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "ui/WinUserConst.h"
#include "viewer/module/ViewerMLSupport.h"

namespace vdlgsetspinelabel {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kButtonTheme = 901000022;
constexpr UINT kNameGroup = 7101;
constexpr UINT kTypeGroup = 7102;
constexpr UINT kDirectionGroup = 7103;
constexpr UINT kSpecialGroup = 7104;
constexpr UINT kDeleteAllQuestion = 1168;
constexpr UINT kMouseMode = 10100;
constexpr UINT kPointerTool = 10101;
// The disc between C8 and T1, while C8 is on.
constexpr const wchar_t* kC8Junction = L"C8-T1";

void RegisterTemplate()
{
    static const bool registered = [] {
        using D = CVDlgSetSpineLabel;
        CDialogTemplate box(L"Spine Label", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 150, 252, L"Tahoma", 9);
        box.AutoRadioButton(L"Down", D::kDown, 12, 14, 40, 10, WS_GROUP | WS_TABSTOP);
        box.AutoRadioButton(L"Up", D::kUp, 12, 26, 40, 10);
        box.GroupBox(L"Direction", kDirectionGroup, 6, 4, 56, 36);
        const wchar_t* regions[] = {L"Cervical", L"Thoracic", L"Lumbar", L"Sacrum"};
        // The region ids must stay consecutive: WindowProc and RefreshControls work out the region
        // from the distance to kCervical.
        for (int i = 0; i < 4; ++i)
            box.AutoRadioButton(regions[i], static_cast<int>(D::kCervical) + i, 12, static_cast<short>(52 + 12 * i), 44,
                                10, i == 0 ? WS_GROUP | WS_TABSTOP : 0);
        box.GroupBox(L"Name", kNameGroup, 6, 42, 56, 58);
        box.AutoRadioButton(L"Vertebra", D::kVertebra, 12, 112, 44, 10, WS_GROUP | WS_TABSTOP);
        box.AutoRadioButton(L"Disc", D::kDisc, 12, 124, 44, 10);
        box.GroupBox(L"Type", kTypeGroup, 6, 102, 56, 36);
        box.AutoCheckBox(L"C8", D::kC8, 12, 150, 40, 10, WS_TABSTOP);
        box.AutoCheckBox(L"L6", D::kL6, 12, 162, 40, 10, WS_TABSTOP);
        box.GroupBox(L"Special", kSpecialGroup, 6, 140, 56, 36);
        for (int i = 0; i < D::kPerRegion; ++i)
            box.Control(L"SPINE0", static_cast<int>(D::kFirstLabel) + i, L"Button",
                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTO3STATE | BS_PUSHLIKE, 70,
                        static_cast<short>(6 + 15 * i), 72, 13);
        box.PushButton(L"Delete all", D::kDeleteAll, 6, 184, 56, 14, WS_TABSTOP);
        box.PushButton(L"Hide", D::kHide, 6, 202, 56, 14, WS_TABSTOP);
        box.PushButton(L"Close", IDCANCEL, 6, 220, 56, 14, WS_TABSTOP);
        AfxRegisterDialogTemplate(D::kTemplateId, box);
        return true;
    }();
    (void)registered;
}

// In C++ -1 % 48 is -1, so the count is added and the remainder taken again: with 48 slots -1
// becomes 47 and 48 becomes 0.
int ToRange(int index)
{
    return ((index % CVDlgSetSpineLabel::kLabelCount) + CVDlgSetSpineLabel::kLabelCount) %
           CVDlgSetSpineLabel::kLabelCount;
}

} // namespace vdlgsetspinelabel

CVDlgSetSpineLabel::CVDlgSetSpineLabel(CWnd* parent)
    : CEXDialog((vdlgsetspinelabel::RegisterTemplate(), kTemplateId), parent)
{
    CString text;
    // The last pass also formats C7-C8, which the test below keeps out of the table; the junction
    // to the next region is set after the loop. The other regions follow the same pattern. Slot 7
    // stays free for C8 and slot 29 for L6.
    for (int i = 0; i < 7; ++i) {
        text.Format(L"C%d", i + 1);
        m_vertebrae[static_cast<size_t>(i)] = text;
        text.Format(L"C%d-C%d", i + 1, i + 2);
        if (i < 6)
            m_discs[static_cast<size_t>(i)] = text;
    }
    m_discs[6] = L"C7-T1";
    for (int i = 0; i < 12; ++i) {
        text.Format(L"T%d", i + 1);
        m_vertebrae[static_cast<size_t>(12 + i)] = text;
        text.Format(L"T%d-T%d", i + 1, i + 2);
        if (i < 11)
            m_discs[static_cast<size_t>(12 + i)] = text;
    }
    m_discs[23] = L"T12-L1";
    for (int i = 0; i < 5; ++i) {
        text.Format(L"L%d", i + 1);
        m_vertebrae[static_cast<size_t>(24 + i)] = text;
        text.Format(L"L%d-L%d", i + 1, i + 2);
        if (i < 4)
            m_discs[static_cast<size_t>(24 + i)] = text;
        text.Format(L"S%d", i + 1);
        m_vertebrae[static_cast<size_t>(36 + i)] = text;
        text.Format(L"S%d-S%d", i + 1, i + 2);
        if (i < 4)
            m_discs[static_cast<size_t>(36 + i)] = text;
    }
    m_discs[28] = L"L5-S1";
}

// An index outside the table gives an empty text, the same answer as an unused slot, so callers
// can test for both with IsEmpty.
CString CVDlgSetSpineLabel::GetLabel(int index, int type) const
{
    if (index < 0 || index >= kLabelCount)
        return CString();
    return (type == 1 ? m_discs : m_vertebrae)[static_cast<size_t>(index)];
}

// One byte holds both types: 1 for the vertebra and 2 for the disc, so 3 means both are placed.
bool CVDlgSetSpineLabel::IsPlaced(int index, int type) const
{
    if (index < 0 || index >= kLabelCount)
        return false;
    return (m_placed[static_cast<size_t>(index)] & (type == 1 ? 2 : 1)) != 0;
}

// With a window the button itself answers; without one the same values are worked out from the
// state: 1 current, 2 placed, 0 neither. -1 stands for an unused slot or a button number out of
// range.
int CVDlgSetSpineLabel::ButtonState(int button) const
{
    const int index = kPerRegion * m_region + button;
    if (button < 0 || button >= kPerRegion || GetLabel(index, m_type).IsEmpty())
        return -1;
    if (GetSafeHwnd() != nullptr)
        return static_cast<int>(IsDlgButtonChecked(kFirstLabel + static_cast<UINT>(button)));
    return index == m_current ? 1 : IsPlaced(index, m_type) ? 2 : 0;
}

CString CVDlgSetSpineLabel::GetCurrentLabel(int* index, int* type) const
{
    if (index != nullptr)
        *index = m_current;
    if (type != nullptr)
        *type = m_type;
    return m_current < 0 ? CString() : GetLabel(m_current, m_type);
}

void CVDlgSetSpineLabel::RefreshTexts()
{
    if (GetSafeHwnd() == nullptr)
        return;
    for (int i = 0; i < kPerRegion; ++i) {
        const CString text = GetLabel(kPerRegion * m_region + i, m_type);
        CWnd* button = GetDlgItem(kFirstLabel + static_cast<UINT>(i));
        if (button == nullptr)
            continue;
        if (!text.IsEmpty())
            button->SetWindowText(text);
        button->ShowWindow(text.IsEmpty() ? SW_HIDE : SW_SHOW);
    }
}

// The highlight is passed in, so a caller can show none with -1 while m_current stays. It wins
// over the placed mark, and a highlight in another region is not seen.
void CVDlgSetSpineLabel::RefreshStates(int highlight)
{
    if (GetSafeHwnd() == nullptr)
        return;
    for (int i = 0; i < kPerRegion; ++i) {
        const int index = kPerRegion * m_region + i;
        if (GetLabel(index, m_type).IsEmpty())
            continue;
        const UINT state = index == highlight        ? BST_CHECKED
                           : IsPlaced(index, m_type) ? BST_INDETERMINATE
                                                     : BST_UNCHECKED;
        CheckDlgButton(kFirstLabel + static_cast<UINT>(i), state);
    }
}

// Sets the option buttons and the label texts but not the check states of the label buttons;
// RefreshStates does that once region and type are settled.
void CVDlgSetSpineLabel::RefreshControls()
{
    if (GetSafeHwnd() == nullptr)
        return;
    CheckRadioButton(kDown, kUp, m_direction == 0 ? kDown : kUp);
    CheckRadioButton(kCervical, kCervical + 3, kCervical + static_cast<UINT>(m_region));
    CheckRadioButton(kVertebra, kDisc, m_type == 0 ? kVertebra : kDisc);
    CheckDlgButton(kC8, m_c8 != 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kL6, m_l6 != 0 ? BST_CHECKED : BST_UNCHECKED);
    RefreshTexts();
}

void CVDlgSetSpineLabel::MakeCurrent(int index)
{
    m_current = index;
    m_last[static_cast<size_t>(m_type)] = index;
    RefreshStates(index);
}

// offset counts from the first slot of the shown region. The search looks for a slot that has a
// text and is not placed; a hit in another region turns the buttons to that region and starts
// again there. With direction down and all cervical labels placed, Find(0) in region 0 runs on to
// slot 12, sets region 1, and the second round makes slot 12, T1, current.
int CVDlgSetSpineLabel::Find(int offset)
{
    // Each step changes the region; four regions bound the search.
    for (int round = 0; round < 8; ++round) {
        int e = offset + kPerRegion * m_region;
        const int startRegion = e / kPerRegion;
        const int step = m_direction == 0 ? 1 : -1;
        bool wrapped = false;
        while (e < kLabelCount) {
            if (e < 0) {
                e = kLabelCount - 1;
                wrapped = true;
                break;
            }
            if (!GetLabel(e, m_type).IsEmpty() && !IsPlaced(e, m_type))
                break;
            e += offset >= 0 ? step : -step;
        }
        if (!wrapped && e >= kLabelCount)
            e = 0;
        const int region = e / kPerRegion;
        if (region == m_region) {
            // A search that began in another region and ended in the shown one gives up, and
            // nothing is made current.
            if (m_region != startRegion)
                return -1;
            MakeCurrent(e);
            return e;
        }
        m_region = region;
        RefreshControls();
        offset = e - kPerRegion * region;
    }
    return -1;
}

// Walks round the table from the current slot, over unused and placed ones. Down from C7, slot 6,
// with C8 off and T1 free, it passes 7 to 11 and stops at 12; up from slot 0 it goes to 47 and on
// to 40, S5, if that is free. The new label is left in m_current.
int CVDlgSetSpineLabel::AdvanceLabel()
{
    if (m_current < 0)
        return -1;
    const int start = m_current;
    const int step = m_direction == 1 ? -1 : 1;
    int index = start;
    do {
        index = vdlgsetspinelabel::ToRange(index + step);
        // Back at the start means no other label is free: the current label is dropped, and later
        // calls return at once until one is chosen again.
        if (index == start) {
            m_current = -1;
            m_last[static_cast<size_t>(m_type)] = -1;
            RefreshStates(-1);
            return -1;
        }
    } while (GetLabel(index, m_type).IsEmpty() || IsPlaced(index, m_type));
    m_current = index;
    if (index / kPerRegion != m_region) {
        m_region = index / kPerRegion;
        RefreshControls();
    }
    RefreshStates(index);
    m_last[static_cast<size_t>(m_type)] = index;
    return -1;
}

// Accepts only a label of the shown type and region and returns its button, for instance 2 for
// slot 14 in region 1; anything else gives -1 and marks nothing.
int CVDlgSetSpineLabel::MarkPlaced(int index, int type)
{
    if (type != m_type || index < kPerRegion * m_region || index >= kPerRegion * (m_region + 1) ||
        GetLabel(index, type).IsEmpty())
        return -1;
    const int button = index - kPerRegion * m_region;
    if (GetSafeHwnd() != nullptr && GetDlgItem(kFirstLabel + static_cast<UINT>(button)) == nullptr)
        return -1;
    m_placed[static_cast<size_t>(index)] |= static_cast<unsigned char>(type == 1 ? 2 : 1);
    if (GetSafeHwnd() != nullptr)
        CheckDlgButton(kFirstLabel + static_cast<UINT>(button), BST_INDETERMINATE);
    return button;
}

// The C8 and L6 options and the two keys stay. As the keys are kept, LoadPlacedLabels for the same
// pair still returns at once.
void CVDlgSetSpineLabel::ClearAll()
{
    m_placed.fill(0);
    m_current = 0;
    m_last = {0, 0};
    m_direction = 0;
    m_region = 0;
    m_type = 0;
    RefreshControls();
    RefreshStates(m_current);
}

// key1 has to match; an empty key2 stands for any. Only the bit of the given type is cleared: a
// byte of 3 becomes 1 when the disc goes, and the vertebra stays placed.
void CVDlgSetSpineLabel::RemoveLabel(int index, int type, const CString& key1, const CString& key2)
{
    if (key1 != m_key1 || (!key2.IsEmpty() && key2 != m_key2) || !IsPlaced(index, type))
        return;
    m_placed[static_cast<size_t>(index)] &= static_cast<unsigned char>(type == 1 ? ~2 : ~1);
    if (type == m_type && index >= kPerRegion * m_region && index < kPerRegion * (m_region + 1) &&
        GetSafeHwnd() != nullptr)
        CheckDlgButton(kFirstLabel + static_cast<UINT>(index - kPerRegion * m_region), BST_UNCHECKED);
}

void CVDlgSetSpineLabel::LoadPlacedLabels(const CString& key1, const CString& key2,
                                          const std::vector<_SPINE_LABEL_INFO*>& labels)
{
    std::vector<SSpineLabelRecord> placed;
    placed.reserve(labels.size());
    for (const _SPINE_LABEL_INFO* label : labels)
        if (label != nullptr)
            placed.push_back(SSpineLabelRecord{label->group, label->level, label->studyUID, label->seriesUID});
    LoadPlacedLabels(key1, key2, placed);
}

void CVDlgSetSpineLabel::LoadPlacedLabels(const CString& key1, const CString& key2,
                                          const std::vector<SSpineLabelRecord>& placed)
{
    // For the same pair of keys the marks made since the last load are kept and placed is not
    // looked at.
    if (key1 == m_key1 && key2 == m_key2)
        return;
    m_placed.fill(0);
    m_key1 = key1;
    m_key2 = key2;
    for (const SSpineLabelRecord& record : placed)
        if (record.key1 == key1 && record.key2 == key2 && record.index >= 0 && record.index < kLabelCount)
            m_placed[static_cast<size_t>(record.index)] |= static_cast<unsigned char>(record.type == 1 ? 2 : 1);
    RefreshControls();
    RefreshStates(m_current);
}

// Choosing a label clears its placed mark for the current type, so that it can be placed again,
// and AdvanceLabel goes on from it.
void CVDlgSetSpineLabel::ClickLabel(int button)
{
    if (button < 0 || button >= kPerRegion)
        return;
    const int index = kPerRegion * m_region + button;
    m_placed[static_cast<size_t>(index)] &= static_cast<unsigned char>(m_type == 1 ? ~2 : ~1);
    MakeCurrent(index);
}

// Turning to a region highlights nothing; m_current stays where it was, and AdvanceLabel still
// starts from it.
void CVDlgSetSpineLabel::ChooseRegion(int region)
{
    if (region < 0 || region > 3)
        return;
    m_region = region;
    RefreshControls();
    RefreshStates(-1);
}

void CVDlgSetSpineLabel::ChooseType(int type)
{
    if (type != 0 && type != 1)
        return;
    m_type = type;
    RefreshControls();
    // The offset leads Find to the slot last used for this type, even in another region. With 14
    // remembered and region 0 shown, the offset is 14, the region turns to 1, the offset becomes 2
    // and slot 14 is taken if free. The assignment matters when Find returns -1.
    m_current = Find(m_last[static_cast<size_t>(type)] - kPerRegion * m_region);
}

// A change of direction also moves on to the next free label at once; any value but 1 means down.
void CVDlgSetSpineLabel::ChooseDirection(int direction)
{
    m_direction = direction == 1 ? 1 : 0;
    AdvanceLabel();
}

// C8 takes slot 7 and splits the junction: with it on, disc slot 6 reads C7-C8 and disc slot 7
// reads C8-T1. Placed marks are not touched.
void CVDlgSetSpineLabel::SetC8(bool on)
{
    m_c8 = on ? 1 : 0;
    m_vertebrae[7] = on ? L"C8" : L"";
    m_discs[6] = on ? L"C7-C8" : L"C7-T1";
    m_discs[7] = on ? vdlgsetspinelabel::kC8Junction : L"";
    RefreshTexts();
}

// L6 works like C8, at slot 29: L5-S1 gives way to L5-L6 and L6-S1.
void CVDlgSetSpineLabel::SetL6(bool on)
{
    m_l6 = on ? 1 : 0;
    m_vertebrae[29] = on ? L"L6" : L"";
    m_discs[28] = on ? L"L5-L6" : L"L5-S1";
    m_discs[29] = on ? L"L6-S1" : L"";
    RefreshTexts();
}

BOOL CVDlgSetSpineLabel::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    CRect rect;
    GetWindowRect(&rect);
    if (auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()))) {
        SetTheme(resources->GetTheme(vdlgsetspinelabel::kDialogTheme));
        for (CWnd* child = GetWindow(GW_CHILD); child != nullptr; child = child->GetNextWindow(GW_HWNDNEXT))
            if (auto* button = dynamic_cast<CEXButton*>(CWnd::FromHandlePermanent(child->GetSafeHwnd())))
                button->SetTheme(resources->GetTheme(vdlgsetspinelabel::kButtonTheme));
    }
    // HWND_BOTTOM is a special value, not a window. It puts the group boxes beneath the controls
    // they surround without moving them.
    for (const UINT group : {vdlgsetspinelabel::kNameGroup, vdlgsetspinelabel::kTypeGroup,
                             vdlgsetspinelabel::kDirectionGroup, vdlgsetspinelabel::kSpecialGroup})
        if (CWnd* box = GetDlgItem(group))
            box->SetWindowPos(reinterpret_cast<const CWnd*>(HWND_BOTTOM), 0, 0, 0, 0,
                              SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RefreshControls();
    m_current = Find(0);
    m_last[static_cast<size_t>(m_type)] = m_current;
    RefreshStates(m_current);
    return TRUE;
}

void CVDlgSetSpineLabel::OnDeleteAll()
{
    CXMsgBox box(CVViewerMLSupport::GetString(vdlgsetspinelabel::kDeleteAllQuestion), 1, this);
    if (DOMODAL(&box) != 1)
        return;
    // With a handler set, the clearing is left to it and ClearAll is not called here.
    if (m_removeAll)
        m_removeAll();
    else
        ClearAll();
}

// Closing sets the mouse mode to the pointer tool and hides the window; the object and its marks
// stay for the next showing. The Hide button leaves the mouse mode alone.
void CVDlgSetSpineLabel::OnClose()
{
    if (auto* states = GetViewerObject<CVStateVariablesManager>(corbant::kViewerStateVariablesManager)) {
        unsigned int pointer = vdlgsetspinelabel::kPointerTool;
        states->SetParam(vdlgsetspinelabel::kMouseMode, &pointer, nullptr);
    }
    ShowWindow(SW_HIDE);
}

LRESULT CVDlgSetSpineLabel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        const UINT id = LOWORD(wParam);
        if (id >= kFirstLabel && id < kFirstLabel + kPerRegion) {
            ClickLabel(static_cast<int>(id - kFirstLabel));
            return 0;
        }
        if (id >= kCervical && id <= kCervical + 3) {
            ChooseRegion(static_cast<int>(id - kCervical));
            return 0;
        }
        switch (id) {
        case kVertebra:
            ChooseType(0);
            return 0;
        case kDisc:
            ChooseType(1);
            return 0;
        case kDown:
            ChooseDirection(0);
            return 0;
        case kUp:
            ChooseDirection(1);
            return 0;
        case kC8:
            SetC8(IsDlgButtonChecked(kC8) == BST_CHECKED);
            return 0;
        case kL6:
            SetL6(IsDlgButtonChecked(kL6) == BST_CHECKED);
            return 0;
        case kDeleteAll:
            OnDeleteAll();
            return 0;
        case kHide:
            ShowWindow(SW_HIDE);
            return 0;
        case IDCANCEL:
            OnClose();
            return 0;
        default:
            break;
        }
    }
    // IDOK, which Enter can send, is swallowed here so that the base class does not end the dialog
    // with it.
    if (message == WM_COMMAND && (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK)) {
        if (LOWORD(wParam) == IDCANCEL)
            OnClose();
        return 0;
    }
    return CEXDialog::WindowProc(message, wParam, lParam);
}
