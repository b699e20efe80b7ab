#include "Wendril/ThemedChildren.h"

#include "Wendril/EXButton.h"
#include "Wendril/EXStatic.h"
#include "Wendril/UChildInfo4Dialog.h"
#include "ui/ComboBox.h"

#include <cwchar>

namespace themed_children {

bool IsClass(HWND hwnd, const wchar_t* name)
{
    wchar_t buffer[256] = {};
    ::GetClassNameW(hwnd, buffer, 256);
    return wcscasecmp(buffer, name) == 0;
}

int Scaled(LONG value, float zoom) { return static_cast<int>(static_cast<float>(value) * zoom); }

// Gives the window its own procedure back before its object goes; a window already gone has
// nothing to give back.
template <typename T>
void Release(std::vector<std::unique_ptr<T>>& objects)
{
    while (!objects.empty()) {
        if (::IsWindow(objects.back()->m_hWnd)) objects.back()->UnsubclassWindow();
        else objects.back()->m_hWnd = nullptr;
        objects.pop_back();
    }
}

} // namespace themed_children

CThemedChildren::CThemedChildren() = default;

CThemedChildren::~CThemedChildren() { UnsubClass(); }

void CThemedChildren::SubClass(HWND parent, ITheme* staticTheme, ITheme* buttonTheme)
{
    UnsubClass();
    if (!parent) return;
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const int id = ::GetDlgCtrlID(child);
        if (themed_children::IsClass(child, L"Static") && (id == -1 || id == 0xFFFF)) SubClassStatic(CWnd::FromHandle(child), staticTheme);
        else if (themed_children::IsClass(child, L"Button")) SubClassButton(CWnd::FromHandle(child), buttonTheme);
    }
}

void CThemedChildren::SubClassStatic(CWnd* wnd, ITheme* theme)
{
    if (!wnd || !wnd->m_hWnd) return;
    if (dynamic_cast<CEXStatic*>(CWnd::FromHandlePermanent(wnd->m_hWnd))) return;
    auto label = std::make_unique<CEXStatic>();
    if (!label->SubclassWindow(wnd->m_hWnd)) return;
    label->SetTheme(theme);
    m_statics.push_back(std::move(label));
}

void CThemedChildren::SubClassButton(CWnd* wnd, ITheme* theme)
{
    if (!wnd || !wnd->m_hWnd) return;
    // A button the program already subclassed keeps its own object.
    WNDCLASSW cls{};
    if (!::GetClassInfoW(nullptr, L"Button", &cls)) return;
    if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(wnd->m_hWnd, GWLP_WNDPROC)) != cls.lpfnWndProc) return;
    if (CWnd::FromHandlePermanent(wnd->m_hWnd)) return;
    auto button = std::make_unique<CEXButton>();
    if (!button->SubclassWindow(wnd->m_hWnd)) return;
    button->SetTheme(theme);
    m_buttons.push_back(std::move(button));
}

void CThemedChildren::UnsubClassStatic() { themed_children::Release(m_statics); }

void CThemedChildren::UnsubClassButton() { themed_children::Release(m_buttons); }

void CThemedChildren::UnsubClass()
{
    UnsubClassStatic();
    UnsubClassButton();
}

CChildRecords::CChildRecords() = default;

CChildRecords::~CChildRecords() = default;

void CChildRecords::Empty()
{
    while (!m_records.empty()) m_records.pop_back();
}

const CUChildInfo4Dialog* CChildRecords::Get(int index) const
{
    return index >= 0 && index < GetCount() ? m_records[static_cast<std::size_t>(index)].get() : nullptr;
}

void CChildRecords::Register(HWND parent)
{
    Empty();
    if (!parent) return;
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        auto info = std::make_unique<CUChildInfo4Dialog>();
        info->m_hChild = child;
        ::GetWindowRect(child, &info->m_rect);
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&info->m_rect), 2);
        m_records.push_back(std::move(info));
    }
}

void CChildRecords::Move(float zoom, bool comboFields) const
{
    using themed_children::Scaled;
    for (const auto& info : m_records) {
        const HWND child = info->m_hChild;
        if (!::IsWindow(child)) continue;
        const bool combo = comboFields && (themed_children::IsClass(child, L"ComboBox") ||
                                           dynamic_cast<CComboBox*>(CWnd::FromHandlePermanent(child)) != nullptr);
        const int field = combo ? static_cast<int>(::SendMessageW(child, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0)) : 0;
        const CRect& r = info->m_rect;
        const int left = Scaled(r.left, zoom), top = Scaled(r.top, zoom);
        ::MoveWindow(child, left, top, Scaled(r.right, zoom) - left, Scaled(r.bottom, zoom) - top, TRUE);
        if (combo && field > 0 && ::IsWindow(child))
            ::SendMessageW(child, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), static_cast<WORD>(Scaled(field, zoom)));
    }
}
