// Combo boxes: the face is a Qt combo box showing the current item; the items live in a drop
// list of its own (a "ComboLBox" window, owned by the box and placed by it or by the program)
// and, for the editable kinds, the text in an edit child. Both are real windows that programs
// find through GetComboBoxInfo and may subclass: item messages reach the list as LB_ messages.
#include "ui/CommonControls.h"
#include "ui/detail/ControlState.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QListWidget>

namespace ui::detail {

namespace combo_box_proc {

constexpr int kListId = 1000;
constexpr int kEditId = 1001;
constexpr int kVisibleItems = 8;

bool HasEdit(const WindowObj& w)
{
    const DWORD type = w.style & 3;
    return type == CBS_DROPDOWN || type == CBS_SIMPLE;
}

int ButtonWidth() { return GetSystemMetrics(SM_CXVSCROLL); }

// Only the simple kind shows its list inside its own rectangle.
bool DropsList(const WindowObj& w)
{
    return (w.style & 3) != CBS_SIMPLE;
}

// The face as Windows made it: 13 dialog units of the box's own font, borders included (the
// height templates give a box whose list is sized elsewhere), or the field CB_SETITEMHEIGHT(-1)
// set with its frame.
int FaceHeight(WindowObj& w)
{
    const int item = St(w).comboItemHeight;
    if (item > 0)
        return item + 6;
    return MulDiv(13, w.widget ? QFontMetrics(w.widget->font()).height() : 0, 8);
}

RECT EditRect(const WindowObj& w)
{
    return RECT{3, 3, std::max(3, w.rect.width() - ButtonWidth() - 3), std::max(3, w.rect.height() - 3)};
}

LRESULT ToList(const State& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return IsWindow(s.comboList) ? SendMessageW(s.comboList, msg, wParam, lParam) : CB_ERR;
}

int ItemCount(const State& s) { return static_cast<int>(ToList(s, LB_GETCOUNT, 0, 0)); }

QString ItemText(const State& s, int index)
{
    const LRESULT n = ToList(s, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (n < 0) return {};
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    ToList(s, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    return QString::fromWCharArray(text.c_str());
}

// The edit shows a chosen item's text without telling the box's parent of an edit.
void ShowInEdit(const State& s, const QString& text)
{
    WindowObj* e = FindWindowObj(s.comboEdit);
    if (!e || !e->widget) return;
    {
        Silent quiet(St(*e));
        SetWidgetText(e->widget, text);
    }
    e->text = text.toStdWString();
}

void Select(WindowObj& w, int index)
{
    State& s = St(w);
    auto* c = qobject_cast<QComboBox*>(w.widget.data());
    {
        Silent quiet(s);
        if (c) c->setCurrentIndex(index);
    }
    ToList(s, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    if (index >= 0) ShowInEdit(s, ItemText(s, index));
}

// The layer's own placement, below the box as wide as the dropped width, used only while the
// program has not placed the list itself.
void PlaceList(WindowObj& w)
{
    State& s = St(w);
    RECT list{};
    GetWindowRect(s.comboList, &list);
    const int width = s.droppedWidth > 0 ? s.droppedWidth : w.rect.width();
    if (list.left != s.layerListRect.left || list.top != s.layerListRect.top || list.right != s.layerListRect.right ||
        list.bottom != s.layerListRect.bottom) {
        // Placed by the program: it keeps its place and height and takes the dropped width.
        if (list.right - list.left != width)
            SetWindowPos(s.comboList, nullptr, 0, 0, width, list.bottom - list.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    RECT box{};
    GetWindowRect(w.hwnd, &box);
    const int count = ItemCount(s);
    const int itemHeight = std::max(1, static_cast<int>(ToList(s, LB_GETITEMHEIGHT, 0, 0)));
    const int height = std::max(1, std::min(count, kVisibleItems)) * itemHeight + 2;
    SetWindowPos(s.comboList, HWND_TOP, box.left, box.bottom, width, height, SWP_NOACTIVATE);
    GetWindowRect(s.comboList, &s.layerListRect);
}

void ShowList(WindowObj& w, bool show)
{
    State& s = St(w);
    if (!IsWindow(s.comboList)) return;
    const HWND box = w.hwnd, list = s.comboList;
    if (show && !(s.listDropped && IsWindowVisible(list))) {
        s.listDropped = true;
        NotifyParent(w, CBN_DROPDOWN);
        WindowObj* again = FindWindowObj(box);
        if (!again) return;
        PlaceList(*again);
        // The list asks for its colours before it shows, which lets the program place it.
        HDC dc = GetDC(list);
        SendMessageW(box, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(list));
        ReleaseDC(list, dc);
        if (!IsWindow(list)) return;
        ShowWindow(list, SW_SHOWNOACTIVATE);
        SetWindowPos(list, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        if (auto* c = qobject_cast<QComboBox*>(again->widget.data())) ToList(St(*again), LB_SETCURSEL, static_cast<WPARAM>(c->currentIndex()), 0);
    } else if (!show && s.listDropped) {
        s.listDropped = false;
        ShowWindow(list, SW_HIDE);
        NotifyParent(w, CBN_CLOSEUP);
    }
}

std::optional<LRESULT> TextMessage(WindowObj& w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const State& s = St(w);
    if (!IsWindow(s.comboEdit)) return std::nullopt;
    switch (msg) {
    case WM_SETTEXT:
        SendMessageW(s.comboEdit, msg, wParam, lParam);
        return DefWindowProcW(w.hwnd, msg, wParam, lParam);
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: return SendMessageW(s.comboEdit, msg, wParam, lParam);
    case WM_SETFONT:
        SendMessageW(s.comboEdit, msg, wParam, lParam);
        ToList(s, msg, wParam, lParam);
        return std::nullopt;
    default: return std::nullopt;
    }
}

LRESULT Find(WindowObj& w, UINT msg, int start, LPARAM lParam)
{
    const State& s = St(w);
    const UINT listMsg = msg == CB_FINDSTRINGEXACT ? LB_FINDSTRINGEXACT : LB_FINDSTRING;
    const LRESULT found = ToList(s, listMsg, static_cast<WPARAM>(start), lParam);
    if (found < 0) return CB_ERR;
    if (msg == CB_SELECTSTRING) Select(w, static_cast<int>(found));
    return found;
}

LRESULT ChildCommand(WindowObj& w, WPARAM wParam, LPARAM lParam)
{
    const State& s = St(w);
    const auto from = reinterpret_cast<HWND>(lParam);
    const UINT code = HIWORD(wParam);
    if (from && from == s.comboEdit) {
        if (code == EN_CHANGE) NotifyParent(w, CBN_EDITCHANGE);
        else if (code == EN_UPDATE) NotifyParent(w, CBN_EDITUPDATE);
        return 0;
    }
    if (from && from == s.comboList && code == LBN_SELCHANGE) NotifyParent(w, CBN_SELCHANGE);
    return 0;
}

void PlaceEdit(HWND box)
{
    WindowObj* w = FindWindowObj(box);
    if (!w || !IsWindow(St(*w).comboEdit))
        return;
    const RECT r = EditRect(*w);
    SetWindowPos(St(*w).comboEdit, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT SetItemHeight(WindowObj& w, int index, LPARAM lParam)
{
    State& s = St(w);
    if (index != -1)
        return ToList(s, LB_SETITEMHEIGHT, static_cast<WPARAM>(index), lParam);
    s.comboItemHeight = static_cast<int>(lParam);
    const HWND box = w.hwnd;
    SetWindowPos(box, nullptr, 0, 0, w.rect.width(), static_cast<int>(lParam) + 6,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PlaceEdit(box);
    return 0;
}

// The height a dialog template or CreateWindow gives a drop-down box is its face and its
// dropped list together, as it was on Windows: the box shows its face only, and a template that
// gives the list's depth no longer draws a box as deep as its list over the controls below. A
// made height with no room for a row of the list below the face is the face the dialog was laid
// out with, and is kept. Once the program sizes the box itself (a layout, a scaling,
// CB_SETITEMHEIGHT) the height is its own.
void FitFace(WindowObj& w)
{
    State& s = St(w);
    if (!DropsList(w) || s.comboMadeHeight <= 0)
        return;
    const int face = FaceHeight(w);
    const int row = face - 6;
    const int height = s.comboMadeHeight >= face + row ? face : s.comboMadeHeight;
    if (height == w.rect.height())
        return;
    const HWND box = w.hwnd;
    s.comboFitting = true;
    SetWindowPos(box, nullptr, 0, 0, w.rect.width(), height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (WindowObj* again = FindWindowObj(box))
        St(*again).comboFitting = false;
    PlaceEdit(box);
}

// A font set after the box was made changes its face.
LRESULT SetFont(WindowObj& w, WPARAM wParam, LPARAM lParam)
{
    const HWND box = w.hwnd;
    const LRESULT result = DefWindowProcW(box, WM_SETFONT, wParam, lParam);
    if (WindowObj* again = FindWindowObj(box))
        FitFace(*again);
    return result;
}

LRESULT ItemMessage(WindowObj& w, UINT msg, WPARAM wParam, LPARAM lParam, bool* handled)
{
    State& s = St(w);
    auto* c = qobject_cast<QComboBox*>(w.widget.data());
    const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    *handled = true;
    switch (msg) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
        const LRESULT at = ToList(s, msg == CB_ADDSTRING ? LB_ADDSTRING : LB_INSERTSTRING, wParam, lParam);
        // The face's model fills with the list; a new first item is not chosen by that.
        if (c && ItemCount(s) == 1 && c->currentIndex() != -1 && s.comboChosen < 0) {
            Silent quiet(s);
            c->setCurrentIndex(-1);
        }
        return at;
    }
    case CB_DELETESTRING: return ToList(s, LB_DELETESTRING, wParam, lParam);
    case CB_RESETCONTENT:
        ToList(s, LB_RESETCONTENT, 0, 0);
        Select(w, -1);
        ShowInEdit(s, QString());
        return 0;
    case CB_GETCOUNT: return ItemCount(s);
    case CB_SETCURSEL: {
        const bool valid = index >= 0 && index < ItemCount(s);
        s.comboChosen = valid ? index : -1;
        Select(w, valid ? index : -1);
        return valid ? index : CB_ERR;
    }
    case CB_GETCURSEL: return c ? c->currentIndex() : CB_ERR;
    case CB_GETLBTEXT: return ToList(s, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN: return ToList(s, LB_GETTEXTLEN, wParam, lParam);
    case CB_SETITEMDATA: return ToList(s, LB_SETITEMDATA, wParam, lParam);
    case CB_GETITEMDATA: return ToList(s, LB_GETITEMDATA, wParam, lParam);
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
    case CB_SELECTSTRING: return Find(w, msg, index, lParam);
    case CB_SHOWDROPDOWN: ShowList(w, wParam != 0); return TRUE;
    case CB_GETDROPPEDSTATE: return s.listDropped && IsWindowVisible(s.comboList);
    case CB_GETDROPPEDWIDTH: return s.droppedWidth > 0 ? s.droppedWidth : w.rect.width();
    case CB_SETDROPPEDWIDTH:
        s.droppedWidth = std::max(static_cast<int>(wParam), w.rect.width());
        return s.droppedWidth;
    case CB_GETITEMHEIGHT:
        if (index == -1) return s.comboItemHeight ? s.comboItemHeight : std::max(1, w.rect.height() - 6);
        return ToList(s, LB_GETITEMHEIGHT, wParam, 0);
    case CB_SETITEMHEIGHT: return SetItemHeight(w, index, lParam);
    case CB_LIMITTEXT:
        if (IsWindow(s.comboEdit)) SendMessageW(s.comboEdit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    default: *handled = false; return 0;
    }
}

LRESULT FocusMessage(WindowObj& w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const HWND box = w.hwnd;
    const LRESULT result = DefWindowProcW(box, msg, wParam, lParam);
    WindowObj* again = FindWindowObj(box);
    if (!again) return result;
    const State& s = St(*again);
    if (msg == WM_SETFOCUS) {
        NotifyParent(*again, CBN_SETFOCUS);
        if (IsWindow(s.comboEdit)) SetFocus(s.comboEdit);
        return result;
    }
    if (reinterpret_cast<HWND>(wParam) == s.comboEdit && s.comboEdit) return result;
    ShowList(*again, false);
    if ((again = FindWindowObj(box))) NotifyParent(*again, CBN_KILLFOCUS);
    return result;
}

// A key-down of Return or Escape that the dropped list closes by.
bool ListTakesKey(WindowObj& w, WPARAM key, LPARAM message)
{
    const MSG* m = reinterpret_cast<const MSG*>(message);
    const State& s = St(w);
    return m != nullptr && m->message == WM_KEYDOWN && (key == VK_RETURN || key == VK_ESCAPE) && s.listDropped &&
           IsWindowVisible(s.comboList);
}

// Escape closes a dropped list and drops the choice, Return closes it and keeps the choice.
bool CloseListByKey(WindowObj& w, UINT key)
{
    const State& s = St(w);
    if ((key != VK_ESCAPE && key != VK_RETURN) || !s.listDropped || !IsWindowVisible(s.comboList)) return false;
    const HWND box = w.hwnd;
    ShowList(w, false);
    if (WindowObj* again = FindWindowObj(box)) NotifyParent(*again, key == VK_ESCAPE ? CBN_SELENDCANCEL : CBN_SELENDOK);
    return true;
}

}  // namespace combo_box_proc

void CreateComboChildren(WindowObj& w)
{
    using namespace combo_box_proc;
    const HWND box = w.hwnd;
    St(w).comboMadeHeight = w.rect.height();
    FitFace(w);
    if (!FindWindowObj(box))
        return;
    DWORD listStyle = WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS;
    if (w.style & CBS_SORT) listStyle |= LBS_SORT;
    if (w.style & CBS_OWNERDRAWFIXED) listStyle |= LBS_OWNERDRAWFIXED;
    if (w.style & CBS_OWNERDRAWVARIABLE) listStyle |= LBS_OWNERDRAWVARIABLE;
    const HWND list = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"ComboLBox", L"", listStyle, 0, 0,
                                      std::max(1, w.rect.width()), 100, box,
                                      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kListId)), nullptr, nullptr);
    WindowObj* self = FindWindowObj(box);
    WindowObj* l = FindWindowObj(list);
    if (!self || !l) return;
    State& s = St(*self);
    s.comboList = list;
    St(*l).comboOwner = box;
    GetWindowRect(list, &s.layerListRect);
    if (auto* lw = qobject_cast<QListWidget*>(l->widget.data())) {
        lw->setFocusPolicy(Qt::NoFocus);
        lw->viewport()->setFocusPolicy(Qt::NoFocus);
        if (auto* c = qobject_cast<QComboBox*>(self->widget.data())) {
            Silent quiet(s);
            c->setModel(lw->model());
            c->setCurrentIndex(-1);
        }
    }
    if (!HasEdit(*self)) return;
    const RECT r = EditRect(*self);
    const HWND edit = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, r.left, r.top, r.right - r.left,
                                      r.bottom - r.top, box, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kEditId)), nullptr, nullptr);
    if ((self = FindWindowObj(box))) St(*self).comboEdit = edit;
}

void ComboSelect(WindowObj& w, int index)
{
    St(w).comboChosen = index;
    combo_box_proc::Select(w, index);
}

void ComboListClicked(HWND list, int row)
{
    WindowObj* l = FindWindowObj(list);
    if (!l) return;
    const HWND box = St(*l).comboOwner;
    WindowObj* w = FindWindowObj(box);
    if (!w || row < 0) return;
    St(*w).comboChosen = row;
    combo_box_proc::Select(*w, row);
    SendMessageW(box, WM_COMMAND, MAKEWPARAM(combo_box_proc::kListId, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    if (IsWindow(box)) SendMessageW(box, CB_LISTTRACKEND, 0, 0);
}

LRESULT ComboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    using namespace combo_box_proc;
    WindowObj* w = FindWindowObj(hwnd);
    if (!w || !w->widget) return DefWindowProcW(hwnd, msg, wParam, lParam);
    // While the list is down, Return and Escape close it: the dialog must not take them for its
    // default button or Cancel.
    if (msg == WM_GETDLGCODE && ListTakesKey(*w, wParam, lParam)) return DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTALLKEYS;
    if (const auto text = TextMessage(*w, msg, wParam, lParam)) return *text;
    if (const auto common = CommonControlMessage(*w, msg, wParam, lParam)) return *common;
    bool handled = false;
    const LRESULT item = ItemMessage(*w, msg, wParam, lParam, &handled);
    if (handled) return item;
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The box opens and closes its own list; Qt's popup never shows.
        if (GetFocus() != hwnd && GetFocus() != St(*w).comboEdit) SetFocus(hwnd);
        if ((w = FindWindowObj(hwnd))) ShowList(*w, !(St(*w).listDropped && IsWindowVisible(St(*w).comboList)));
        return 0;
    case WM_KEYDOWN:
        if (CloseListByKey(*w, static_cast<UINT>(wParam))) return 0;
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: return FocusMessage(*w, msg, wParam, lParam);
    case WM_COMMAND: return ChildCommand(*w, wParam, lParam);
    case WM_SETFONT:
        return SetFont(*w, wParam, lParam);
    case WM_WINDOWPOSCHANGING:
        if (auto* wp = reinterpret_cast<WINDOWPOS*>(lParam); wp && !(wp->flags & SWP_NOSIZE) && !St(*w).comboFitting)
            St(*w).comboMadeHeight = 0;
        break;
    case CB_LISTTRACKEND:
        ShowList(*w, false);
        if ((w = FindWindowObj(hwnd))) NotifyParent(*w, CBN_SELENDOK);
        return 0;
    case WM_DESTROY:
        if (IsWindow(St(*w).comboList)) DestroyWindow(St(*w).comboList);
        break;
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

BOOL GetComboBoxInfoImpl(HWND hwnd, COMBOBOXINFO* info)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w || !info || info->cbSize != sizeof(COMBOBOXINFO) || w->cls->kind != WidgetKind::ComboBox) return FALSE;
    const State& s = St(*w);
    info->rcItem = combo_box_proc::EditRect(*w);
    info->rcButton = RECT{w->rect.width() - combo_box_proc::ButtonWidth(), 0, w->rect.width(), w->rect.height()};
    info->stateButton = 0;
    info->hwndCombo = hwnd;
    info->hwndItem = IsWindow(s.comboEdit) ? s.comboEdit : hwnd;
    info->hwndList = IsWindow(s.comboList) ? s.comboList : nullptr;
    return TRUE;
}

}  // namespace ui::detail

BOOL GetComboBoxInfo(HWND hwnd, COMBOBOXINFO* info) { return ui::detail::GetComboBoxInfoImpl(hwnd, info); }
