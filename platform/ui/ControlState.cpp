// Helpers and the messages shared by every standard control's procedure.
#include "ui/CommonControls.h"
#include "ui/detail/ButtonWrap.h"
#include "ui/detail/ControlState.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include <cwchar>

namespace ui::detail {

State& St(WindowObj& w)
{
    if (!w.control) w.control = std::make_unique<State>();
    return static_cast<State&>(*w.control);
}

QString Q(LPCWSTR s) { return s ? QString::fromWCharArray(s) : QString(); }

// Copies what fits, ends it with a null and returns the count without that null: "hello" with cap
// 4 gives "hel" and 3. A null out only asks for the length. A negative cap means the buffer is
// taken to be large enough, and a cap of 0 writes nothing, not even the null.
LRESULT CopyOut(const QString& s, LPWSTR out, int cap)
{
    if (!out) return static_cast<LRESULT>(s.size());
    const std::wstring w = s.toStdWString();
    const int n = cap < 0 ? static_cast<int>(w.size()) : std::min<int>(cap - 1, static_cast<int>(w.size()));
    if (n < 0) return 0;
    std::wmemcpy(out, w.c_str(), static_cast<std::size_t>(n));
    out[n] = 0;
    return n;
}

// The type is a number held in the masked bits, not a set of flags, so compare it whole.
DWORD ButtonType(const WindowObj& w) { return w.style & BS_TYPEMASK; }
// Windows counts unchecked, checked, indeterminate; Qt unchecked, partly, checked.
Qt::CheckState QtCheck(int check)
{
    return check == BST_CHECKED ? Qt::Checked : check == BST_INDETERMINATE ? Qt::PartiallyChecked : Qt::Unchecked;
}

bool IsCheck(DWORD t) { return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE; }
bool IsRadio(DWORD t) { return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON; }

QString WidgetText(QWidget* q)
{
    // The caption kept for a wrapped button has priority; the button's own text serves only when
    // there is none.
    if (auto* b = qobject_cast<QAbstractButton*>(q)) return WrappedCaptionSource(b).value_or(b->text());
    if (auto* g = qobject_cast<QGroupBox*>(q)) return g->title();
    if (auto* l = qobject_cast<QLabel*>(q)) return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(q)) return e->text();
    // Qt separates lines with one character and Windows with two, so "a", a line break and "b"
    // count as 4 characters here. SetWidgetText drops the carriage returns on the way back.
    if (auto* p = qobject_cast<QPlainTextEdit*>(q)) return p->toPlainText().replace(QLatin1String("\n"), QLatin1String("\r\n"));
    if (auto* c = qobject_cast<QComboBox*>(q)) return c->currentText();
    return {};
}

QString WithoutMnemonics(const QString& s)
{
    // Doubled ampersands are parked under a placeholder first, or the removal of single ones would
    // take them too: "Save && &Exit" ends as "Save & Exit".
    return QString(s).replace(QLatin1String("&&"), QLatin1String("\x01")).remove(u'&').replace(u'\x01', u'&');
}

// The kinds are tried in turn and the first match takes the text. A combo box that is not editable
// ignores it, as does a widget of another type.
void SetWidgetText(QWidget* q, const QString& s)
{
    if (auto* b = qobject_cast<QAbstractButton*>(q)) {
        if (!SetWrappedCaption(b, s)) b->setText(s);
    }
    else if (auto* g = qobject_cast<QGroupBox*>(q)) g->setTitle(s);
    else if (auto* l = qobject_cast<QLabel*>(q)) l->setText(WithoutMnemonics(s));
    else if (auto* e = qobject_cast<QLineEdit*>(q)) e->setText(s);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(q)) p->setPlainText(QString(s).remove(u'\r'));
    else if (auto* c = qobject_cast<QComboBox*>(q); c && c->isEditable()) c->setEditText(s);
}

QTreeWidgetItem* TreeItem(State& s, HTREEITEM h)
{
    // The handle is looked up and never followed as a pointer, so one that is not in the table
    // gives null.
    auto it = s.items.find(reinterpret_cast<ULONG_PTR>(h));
    return it == s.items.end() ? nullptr : it->second;
}

HTREEITEM TreeHandle(State& s, QTreeWidgetItem* item)
{
    if (!item) return nullptr;
    // The table is keyed by handle, so the way back is a linear search; its cost grows with the
    // number of items.
    for (auto& [h, i] : s.items)
        if (i == item) return reinterpret_cast<HTREEITEM>(h);
    return nullptr;
}

// Drops the handles of an item and everything below it. It reads the children from the item, so
// call it before the item is deleted; the items themselves are not touched.
void ForgetTree(State& s, QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); ++i) ForgetTree(s, item->child(i));
    for (auto it = s.items.begin(); it != s.items.end(); ++it)
        if (it->second == item) {
            // Erasing makes the iterator invalid, so the loop must end here.
            s.items.erase(it);
            break;
        }
}

namespace control_state {

bool IsOwnerDrawn(const WindowObj& w)
{
    if (w.cls->kind == WidgetKind::Button) return (w.style & BS_TYPEMASK) == BS_OWNERDRAW;
    if (w.cls->kind == WidgetKind::Static) return (w.style & SS_TYPEMASK) == SS_OWNERDRAW;
    return false;
}

// An owner-drawn button or static is painted by its parent through WM_DRAWITEM.
void PaintOwnerDrawn(WindowObj& w)
{
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint must stay paired, even when there is no parent to do the drawing.
    HDC dc = BeginPaint(w.hwnd, &ps);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = w.cls->kind == WidgetKind::Button ? ODT_BUTTON : ODT_STATIC;
    dis.CtlID = static_cast<UINT>(w.id);
    dis.itemAction = ODA_DRAWENTIRE;
    auto* b = qobject_cast<QAbstractButton*>(w.widget.data());
    // A static gives a null b here, so only a button can be shown as pressed.
    if (b && b->isDown()) dis.itemState |= ODS_SELECTED;
    if (w.style & WS_DISABLED) dis.itemState |= ODS_DISABLED;
    if (GetFocus() == w.hwnd) dis.itemState |= ODS_FOCUS;
    dis.hwndItem = w.hwnd;
    dis.hDC = dc;
    dis.rcItem = RECT{0, 0, w.client.width(), w.client.height()};
    if (w.parent) SendMessageW(w.parent, WM_DRAWITEM, static_cast<WPARAM>(w.id), reinterpret_cast<LPARAM>(&dis));
    EndPaint(w.hwnd, &ps);
}

}  // namespace control_state

// An empty result means the message is not finished here and the caller must go on with it; a
// value, even 0, is the final answer.
std::optional<LRESULT> CommonControlMessage(WindowObj& w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    using control_state::IsOwnerDrawn;
    using control_state::PaintOwnerDrawn;
    QWidget* q = w.widget;
    State& s = St(w);
    if (msg == WM_PAINT && IsOwnerDrawn(w)) {
        PaintOwnerDrawn(w);
        return 0;
    }
    switch (msg) {
    case WM_SETTEXT: {
        // Edits tell their parent about text set by the program too; other controls do not.
        if (w.cls->kind == WidgetKind::Edit) {
            SetWidgetText(q, Q(reinterpret_cast<LPCWSTR>(lParam)));
        } else {
            // While quiet lives, slots made by ForLiveControl drop the signals that the new text
            // raises.
            Silent quiet(s);
            SetWidgetText(q, Q(reinterpret_cast<LPCWSTR>(lParam)));
        }
        return DefWindowProcW(w.hwnd, msg, wParam, lParam);
    }
    case WM_GETTEXT:
        // The widget holds the current text of these two kinds, as the user can change it there.
        // The rest leave the switch and get the default handling.
        if (w.cls->kind == WidgetKind::Edit || w.cls->kind == WidgetKind::ComboBox)
            return CopyOut(WidgetText(q), reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
        break;
    case WM_GETTEXTLENGTH:
        if (w.cls->kind == WidgetKind::Edit || w.cls->kind == WidgetKind::ComboBox) return WidgetText(q).size();
        break;
    case WM_SETFONT:
        // An unknown font handle leaves the widget's font alone. Either way the message also goes
        // on to the caller's default handling.
        if (FontObj* f = FindFont(reinterpret_cast<HGDIOBJ>(wParam))) q->setFont(f->font);
        break;
    case WM_GETDLGCODE:
        switch (w.cls->kind) {
        case WidgetKind::Button: {
            const DWORD t = ButtonType(w);
            if (t == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
            if (IsRadio(t)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
            // A group box belongs to the button class but answers as a static, so
            // CControlBar::UpdateDialogControls does not disable it for a missing handler.
            if (t == BS_GROUPBOX) return DLGC_STATIC;
            // A check box reports a bare DLGC_BUTTON; the extra bit marks a push button that could
            // become the dialog's default.
            return DLGC_BUTTON | (IsCheck(t) ? 0 : DLGC_UNDEFPUSHBUTTON);
        }
        case WidgetKind::Static: return DLGC_STATIC;
        // A multi-line edit asks for all keys so that Enter makes a new line instead of pressing
        // the dialog's default button.
        case WidgetKind::Edit: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | ((w.style & ES_MULTILINE) ? DLGC_WANTALLKEYS : 0);
        case WidgetKind::ListBox: case WidgetKind::ComboBox: return DLGC_WANTARROWS | DLGC_WANTCHARS;
        default: return DLGC_WANTARROWS;
        }
    default: break;
    }
    return std::nullopt;
}

LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w || !w->widget) return DefWindowProcW(hwnd, msg, wParam, lParam);
    // Image messages get the first chance, then the shared ones, then the default; the first value
    // returned ends the search.
    if (const auto image = StaticImageMessage(*w, msg, wParam, lParam)) return *image;
    if (const auto common = CommonControlMessage(*w, msg, wParam, lParam)) return *common;
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace ui::detail
