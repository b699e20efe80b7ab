#include "api/dialogs/VWndPropertyDICOMInfo.h"

#include "Ylvane/XDlgPropertySheet.h"
#include "api/config/VProperties.h"
#include "api/dialogs/VDlgDCMSelector.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/WindowHelpers.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/ObjectIds.h"
#include "ui/Bitmap.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/PaintDC.h"
#include "ui/Pen.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"

#include <algorithm>

namespace vwndpropertydicominfo {

constexpr int kCornerEntries = 27;
constexpr COLORREF kSelectedFocused = RGB(10, 36, 106);
constexpr COLORREF kSelectedUnfocused = RGB(198, 198, 198);

} // namespace vwndpropertydicominfo

CVWndPropertyDICOMInfo::CVWndPropertyDICOMInfo()
{
    std::fill(std::begin(m_slots), std::end(m_slots), kEmpty);
    for (CDcmFieldInfoArray& corner : m_corners)
        corner.resize(vwndpropertydicominfo::kCornerEntries);
}

CVWndPropertyDICOMInfo::~CVWndPropertyDICOMInfo() = default;

const std::vector<CVWndPropertyDICOMInfo::Attribute>& CVWndPropertyDICOMInfo::Attributes()
{
    static const std::vector<Attribute> attributes = {
        {L"(0008,0018)", L"SOP Instance UID", 0x00080018},   {L"(0008,0020)", L"Study Date", 0x00080020},
        {L"(0008,0030)", L"Study Time", 0x00080030},         {L"(0008,0033)", L"Content Time", 0x00080033},
        {L"(0008,0060)", L"Modality", 0x00080060},           {L"(0008,0080)", L"Institution Name", 0x00080080},
        {L"(0008,103E)", L"Series Description", 0x0008103E}, {L"(0010,0010)", L"Patient's Name", 0x00100010},
        {L"(0010,0020)", L"Patient's ID", 0x00100020},       {L"(0010,0030)", L"Patient's Birth Date", 0x00100030},
        {L"(0010,0040)", L"Patient's Sex", 0x00100040},      {L"(0020,000D)", L"Study Instance UID", 0x0020000D},
        {L"(0020,000E)", L"Series Instance UID", 0x0020000E}, {L"(0020,0010)", L"Study ID", 0x00200010},
        {L"(0020,0011)", L"Series Number", 0x00200011},      {L"(0028,0010)", L"Matrix Size", 0x00280010}};
    return attributes;
}

CString CVWndPropertyDICOMInfo::NameOf(int tag)
{
    for (const Attribute& attribute : Attributes())
        if (attribute.tag == tag)
            return attribute.name;
    return CString();
}

BOOL CVWndPropertyDICOMInfo::Create(const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(nullptr, L"", WS_CHILD | WS_VISIBLE, rect, parent, id);
}

CVProperties* CVWndPropertyDICOMInfo::FindProperties() const
{
    CXDlgPropertySheet* sheet = nullptr;
    for (CWnd* wnd = m_hWnd != nullptr ? GetParent() : nullptr; wnd != nullptr && sheet == nullptr; wnd = wnd->GetParent())
        sheet = dynamic_cast<CXDlgPropertySheet*>(wnd);
    auto* manager = static_cast<IVPropertyManager*>(GetViewerObjectAPI(corbant::kViewerPropertyManager));
    if (sheet == nullptr || manager == nullptr)
        return nullptr;
    return manager->GetProperties(sheet->GetGroupName());
}

// Slot 8g + k shows entry k of corner g; a free entry (tag 0) is an empty slot.
void CVWndPropertyDICOMInfo::SlotsFromCorners()
{
    for (int s = 0; s < kSlots; ++s) {
        const CDcmFieldInfoArray& corner = m_corners[s / kSlotsPerGroup];
        const size_t k = static_cast<size_t>(s % kSlotsPerGroup);
        const std::uint32_t tag = k < corner.size() ? corner[k].m_tag : 0;
        m_slots[s] = tag != 0 ? static_cast<int>(tag) : kEmpty;
    }
}

int CVWndPropertyDICOMInfo::InitProperties()
{
    CVProperties* properties = FindProperties();
    if (properties == nullptr)
        return 0;
    for (UINT i = 0; i < 3; ++i)
        properties->GetProperty(corbant::kPropDicomDisplayLT + i, &m_corners[i], nullptr);
    SlotsFromCorners();
    if (GetSafeHwnd() != nullptr)
        Invalidate(FALSE);
    return 1;
}

int CVWndPropertyDICOMInfo::UpdateProperties()
{
    CVProperties* properties = FindProperties();
    if (properties == nullptr)
        return 0;
    for (UINT i = 0; i < 3; ++i)
        properties->SetProperty(corbant::kPropDicomDisplayLT + i, &m_corners[i], nullptr);
    return 1;
}

CRect CVWndPropertyDICOMInfo::SlotRect(int slot, int w, int h)
{
    const int column = slot < 16 ? slot / 4 : slot / 4 - 4;
    const int row = slot < 16 ? slot % 4 : slot % 4 + 4;
    CRect rect(column * (w - 1), row * (h - 1), (column + 1) * (w - 1), (row + 1) * (h - 1));
    rect.OffsetRect(2, 4);
    return rect;
}

int CVWndPropertyDICOMInfo::SlotAt(CPoint point) const
{
    for (int s = 0; s < kSlots; ++s)
        if (SlotRect(s, m_cellWidth, m_cellHeight).PtInRect(point))
            return s;
    return -1;
}

bool CVWndPropertyDICOMInfo::IsSelectable(int slot) const
{
    if (slot < 0 || slot >= kSlots)
        return false;
    const int k = slot % kSlotsPerGroup;
    return k == 0 || m_slots[slot - 1] > -10 || (k < kSlotsPerGroup - 1 && m_slots[slot + 1] > -10);
}

void CVWndPropertyDICOMInfo::AssignSelected(const CString& name)
{
    int tag = -1;
    for (const Attribute& attribute : Attributes())
        if (name.CompareNoCase(attribute.name) == 0)
            tag = attribute.tag;
    if (m_selected < 0 || m_selected >= kSlots)
        return;
    m_slots[m_selected] = tag;
    CDcmFieldInfoArray& corner = m_corners[m_selected / kSlotsPerGroup];
    const size_t k = static_cast<size_t>(m_selected % kSlotsPerGroup);
    if (corner.size() <= k)
        corner.resize(k + 1);
    // An unlisted name leaves the entry free.
    corner[k].m_tag = tag > 0 ? static_cast<std::uint32_t>(tag) : 0;
}

void CVWndPropertyDICOMInfo::OnLeftDown(CPoint point)
{
    const int slot = SlotAt(point);
    if (slot != m_selected && IsSelectable(slot)) {
        m_selected = slot;
        Invalidate(FALSE);
    }
}

void CVWndPropertyDICOMInfo::OnDoubleClick(CPoint point)
{
    if (!IsSelectable(SlotAt(point)))
        return;
    std::vector<DcmSelectorEntry> entries;
    for (const Attribute& attribute : Attributes())
        entries.push_back({attribute.tagText, attribute.name, attribute.tag});
    CVDlgDCMSelector selector(this);
    selector.SetEntries(static_cast<int>(entries.size()), entries.data());
    selector.SetCurName(NameOf(GetSlot(m_selected)));
    if (DOMODAL(&selector) != IDOK)
        return;
    CXDlgPropertySheet* sheet = nullptr;
    for (CWnd* wnd = GetParent(); wnd != nullptr && sheet == nullptr; wnd = wnd->GetParent())
        sheet = dynamic_cast<CXDlgPropertySheet*>(wnd);
    if (sheet != nullptr)
        sheet->EnableApplyBtn();
    AssignSelected(selector.GetCurName());
    Invalidate(FALSE);
}

void CVWndPropertyDICOMInfo::Draw(CDC& dc, const CRect& client, bool focused) const
{
    namespace v = vwndpropertydicominfo;
    const int w = m_cellWidth;
    const int h = m_cellHeight;
    dc.FillSolidRect(&client, RGB(255, 255, 255));
    if (m_selected >= 0 && m_selected < kSlots)
        dc.FillSolidRect(SlotRect(m_selected, w, h), focused ? v::kSelectedFocused : v::kSelectedUnfocused);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    for (int s = 0; s < kSlots; ++s) {
        CRect number = SlotRect(s, w, h);
        number.top += 5;
        number.right -= 1;
        CString text;
        text.Format(L"%d", s % kSlotsPerGroup + 1);
        dc.SetTextColor(RGB(0, 0, 0));
        dc.DrawText(text, &number, DT_RIGHT | DT_SINGLELINE);
        if (m_slots[s] <= -10)
            continue;
        CRect name = SlotRect(s, w, h);
        name.DeflateRect(4, 0);
        dc.SetTextColor(s == m_selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
        dc.DrawText(NameOf(m_slots[s]), &name, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    }
    dc.SetBkMode(oldMode);
    CPen thin(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* oldPen = dc.SelectObject(&thin);
    for (int s = 0; s < kFramedSlots; ++s) {
        const CRect cell = SlotRect(s, w, h);
        dc.MoveTo(cell.left, cell.top);
        dc.LineTo(cell.right, cell.top);
        dc.LineTo(cell.right, cell.bottom);
        dc.LineTo(cell.left, cell.bottom);
        dc.LineTo(cell.left, cell.top);
    }
    CPen thick(PS_SOLID, 2, RGB(0, 0, 0));
    dc.SelectObject(&thick);
    dc.MoveTo(2, 4 * h);
    dc.LineTo(client.right - 8, 4 * h);
    dc.MoveTo(2 * w, 4);
    dc.LineTo(2 * w, client.bottom - 8);
    dc.SelectObject(oldPen);
}

void CVWndPropertyDICOMInfo::Paint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CRect inner = client;
    inner.DeflateRect(2, 2);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, std::max(1, client.Width()), std::max(1, client.Height()));
    CBitmap* old = memory.SelectObject(&bitmap);
    CFont* font = GetFont();
    CFont* oldFont = font != nullptr ? memory.SelectObject(font) : nullptr;
    Draw(memory, client, ::GetFocus() == m_hWnd);
    if (oldFont != nullptr)
        memory.SelectObject(oldFont);
    dc.BitBlt(inner.left, inner.top, inner.Width(), inner.Height(), &memory, inner.left, inner.top, SRCCOPY);
    memory.SelectObject(old);
}

LRESULT CVWndPropertyDICOMInfo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_SIZE:
        m_cellWidth = (LOWORD(lParam) - 4) / 4;
        m_cellHeight = (HIWORD(lParam) - 4) / 8;
        break;
    case WM_LBUTTONDOWN:
        OnLeftDown(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        break;
    case WM_LBUTTONDBLCLK:
        OnDoubleClick(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        return 0;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
