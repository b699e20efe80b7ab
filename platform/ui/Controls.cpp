// Standard controls: Qt widgets that answer their Windows messages and notify their parent.
#include "ui/CommonControls.h"
#include "ui/detail/Host.h"
#include "ui/detail/WindowState.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QTreeWidget>

#include <cwchar>
#include <map>

namespace ui::detail {
namespace {

struct State : ControlState {
    int silent = 0;           // programmatic change in progress: no notification
    int check = 0;            // buttons
    int comboItemHeight = 0;  // CB_SETITEMHEIGHT of the selection field
    SCROLLINFO si{sizeof(SCROLLINFO), 0, 0, 100, 0, 0, 0};
    std::map<ULONG_PTR, QTreeWidgetItem*> items;  // tree items by handle
    ULONG_PTR nextItem = 0x100;
    std::vector<LPARAM> tabParams;
};

State& St(WindowObj& w)
{
    if (!w.control) w.control = std::make_unique<State>();
    return static_cast<State&>(*w.control);
}

struct Silent {
    State& s;
    explicit Silent(State& st) : s(st) { ++s.silent; }
    ~Silent() { --s.silent; }
};

QString Q(LPCWSTR s) { return s ? QString::fromWCharArray(s) : QString(); }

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
    if (auto* b = qobject_cast<QAbstractButton*>(q)) return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(q)) return g->title();
    if (auto* l = qobject_cast<QLabel*>(q)) return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(q)) return e->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(q)) return p->toPlainText().replace(QLatin1String("\n"), QLatin1String("\r\n"));
    if (auto* c = qobject_cast<QComboBox*>(q)) return c->currentText();
    return {};
}

void SetWidgetText(QWidget* q, const QString& s)
{
    if (auto* b = qobject_cast<QAbstractButton*>(q)) b->setText(s);
    else if (auto* g = qobject_cast<QGroupBox*>(q)) g->setTitle(s);
    else if (auto* l = qobject_cast<QLabel*>(q)) l->setText(QString(s).replace(QLatin1String("&&"), QLatin1String("\x01")).remove(u'&').replace(u'\x01', u'&'));
    else if (auto* e = qobject_cast<QLineEdit*>(q)) e->setText(s);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(q)) p->setPlainText(QString(s).remove(u'\r'));
    else if (auto* c = qobject_cast<QComboBox*>(q); c && c->isEditable()) c->setEditText(s);
}

QTreeWidgetItem* TreeItem(State& s, HTREEITEM h)
{
    auto it = s.items.find(reinterpret_cast<ULONG_PTR>(h));
    return it == s.items.end() ? nullptr : it->second;
}

HTREEITEM TreeHandle(State& s, QTreeWidgetItem* item)
{
    if (!item) return nullptr;
    for (auto& [h, i] : s.items)
        if (i == item) return reinterpret_cast<HTREEITEM>(h);
    return nullptr;
}

void ForgetTree(State& s, QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); ++i) ForgetTree(s, item->child(i));
    for (auto it = s.items.begin(); it != s.items.end(); ++it)
        if (it->second == item) {
            s.items.erase(it);
            break;
        }
}

void ApplyScroll(WindowObj& w, QScrollBar* bar)
{
    State& s = St(w);
    Silent quiet(s);
    const int page = static_cast<int>(s.si.nPage);
    bar->setRange(s.si.nMin, std::max(s.si.nMin, s.si.nMax - std::max(0, page - 1)));
    bar->setPageStep(std::max(1, page));
    bar->setValue(s.si.nPos);
}

}  // namespace

void NotifyParent(WindowObj& w, UINT code)
{
    if (w.parent) SendMessageW(w.parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(w.id), static_cast<WORD>(code)), reinterpret_cast<LPARAM>(w.hwnd));
}

LRESULT NotifyParentNm(WindowObj& w, NMHDR* hdr)
{
    hdr->hwndFrom = w.hwnd;
    hdr->idFrom = static_cast<UINT_PTR>(w.id);
    return w.parent ? SendMessageW(w.parent, WM_NOTIFY, static_cast<WPARAM>(w.id), reinterpret_cast<LPARAM>(hdr)) : 0;
}

QWidget* MakeControlWidget(WindowObj& w, QWidget* parent)
{
    const HWND h = w.hwnd;
    const DWORD s = w.style;
    switch (w.cls->kind) {
    case WidgetKind::Button: {
        const DWORD t = ButtonType(w);
        if (t == BS_GROUPBOX) return new Host<QGroupBox>(h, parent);
        if (IsCheck(t) && !(s & BS_PUSHLIKE)) {
            auto* c = new Host<QCheckBox>(h, parent);
            c->setTristate(t == BS_3STATE || t == BS_AUTO3STATE);
            return c;
        }
        if (IsRadio(t) && !(s & BS_PUSHLIKE)) return new Host<QRadioButton>(h, parent);
        auto* b = new Host<QPushButton>(h, parent);
        b->setCheckable(IsCheck(t) || IsRadio(t));
        b->setDefault(t == BS_DEFPUSHBUTTON);
        return b;
    }
    case WidgetKind::Static: {
        auto* l = new Host<QLabel>(h, parent);
        const DWORD t = s & SS_TYPEMASK;
        l->setAlignment((t == SS_CENTER ? Qt::AlignHCenter : t == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft) |
                        ((s & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop));
        l->setWordWrap(t == SS_LEFT || t == SS_CENTER || t == SS_RIGHT);
        return l;
    }
    case WidgetKind::Edit: {
        if (s & ES_MULTILINE) {
            auto* p = new Host<QPlainTextEdit>(h, parent);
            p->setReadOnly(s & ES_READONLY);
            p->setFrameShape(QFrame::NoFrame);
            return p;
        }
        auto* e = new Host<QLineEdit>(h, parent);
        e->setFrame(false);
        e->setReadOnly(s & ES_READONLY);
        if (s & ES_PASSWORD) e->setEchoMode(QLineEdit::Password);
        e->setAlignment((s & ES_CENTER) ? Qt::AlignHCenter : (s & ES_RIGHT) ? Qt::AlignRight : Qt::AlignLeft);
        return e;
    }
    case WidgetKind::ListBox: {
        auto* l = new Host<QListWidget>(h, parent);
        l->setFrameShape(QFrame::NoFrame);
        l->setSelectionMode((s & LBS_EXTENDEDSEL) ? QAbstractItemView::ExtendedSelection
                            : (s & LBS_MULTIPLESEL) ? QAbstractItemView::MultiSelection
                            : (s & LBS_NOSEL) ? QAbstractItemView::NoSelection
                                                : QAbstractItemView::SingleSelection);
        return l;
    }
    case WidgetKind::ComboBox: {
        auto* c = new Host<QComboBox>(h, parent);
        c->setEditable((s & 3) == CBS_DROPDOWN || (s & 3) == CBS_SIMPLE);
        c->setInsertPolicy(QComboBox::NoInsert);
        return c;
    }
    case WidgetKind::ScrollBar: return new Host<QScrollBar>(h, (s & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
    case WidgetKind::Slider: {
        auto* sl = new Host<QSlider>(h, (s & TBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
        sl->setRange(0, 100);
        sl->setTickPosition((s & TBS_NOTICKS) ? QSlider::NoTicks : QSlider::TicksBelow);
        return sl;
    }
    case WidgetKind::Progress: {
        auto* p = new Host<QProgressBar>(h, parent);
        p->setOrientation((s & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
        p->setRange(0, 100);
        p->setValue(0);
        p->setTextVisible(false);
        return p;
    }
    case WidgetKind::Tab: {
        auto* t = new Host<QTabBar>(h, parent);
        t->setShape((s & TCS_BOTTOM) ? QTabBar::RoundedSouth : QTabBar::RoundedNorth);
        return t;
    }
    case WidgetKind::ListView: {
        auto* v = new Host<QTreeWidget>(h, parent);
        v->setRootIsDecorated(false);
        v->setHeaderHidden((s & LVS_NOCOLUMNHEADER) || (s & 3) != LVS_REPORT);
        v->setSelectionMode((s & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
        v->setColumnCount(1);
        return v;
    }
    case WidgetKind::TreeView: {
        auto* v = new Host<QTreeWidget>(h, parent);
        v->setHeaderHidden(true);
        v->setRootIsDecorated((s & TVS_LINESATROOT) != 0);
        return v;
    }
    case WidgetKind::Plain:
    default: return new Host<QWidget>(h, parent);
    }
}

void ConnectControl(WindowObj& w)
{
    const HWND h = w.hwnd;
    QWidget* q = w.widget;
    // The text given at creation.
    if (w.cls->kind != WidgetKind::Plain && !w.text.empty()) {
        Silent quiet(St(w));
        SetWidgetText(q, QString::fromStdWString(w.text));
    }
    auto with = [h](auto f) {
        return [h, f](auto&&... args) {
            WindowObj* x = FindWindowObj(h);
            if (x && !St(*x).silent) f(*x, args...);
        };
    };
    if (auto* b = qobject_cast<QAbstractButton*>(q)) {
        auto repaint = [h] { InvalidateRect(h, nullptr, FALSE); };
        QObject::connect(b, &QAbstractButton::pressed, repaint);
        QObject::connect(b, &QAbstractButton::released, repaint);
        QObject::connect(b, &QAbstractButton::clicked, with([](WindowObj& x, bool) {
            State& s = St(x);
            const DWORD t = ButtonType(x);
            auto* btn = qobject_cast<QAbstractButton*>(x.widget.data());
            if (t == BS_AUTOCHECKBOX) s.check = btn->isChecked() ? 1 : 0;
            else if (t == BS_AUTO3STATE) s.check = (s.check + 1) % 3;
            else if (t == BS_AUTORADIOBUTTON) s.check = 1;
            // Buttons that do not check themselves keep their state until the program sets it.
            Silent quiet(s);
            if (auto* cb = qobject_cast<QCheckBox*>(btn)) cb->setCheckState(QtCheck(s.check));
            else if (btn->isCheckable()) btn->setChecked(s.check != 0);
            NotifyParent(x, BN_CLICKED);
        }));
    } else if (auto* e = qobject_cast<QLineEdit*>(q)) {
        QObject::connect(e, &QLineEdit::textChanged, with([](WindowObj& x, const QString& t) {
            x.text = t.toStdWString();
            NotifyParent(x, EN_UPDATE);
            NotifyParent(x, EN_CHANGE);
        }));
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(q)) {
        QObject::connect(p, &QPlainTextEdit::textChanged, with([](WindowObj& x) {
            NotifyParent(x, EN_UPDATE);
            NotifyParent(x, EN_CHANGE);
        }));
    } else if (auto* l = qobject_cast<QListWidget*>(q)) {
        QObject::connect(l, &QListWidget::currentRowChanged, with([](WindowObj& x, int) {
            if (x.style & LBS_NOTIFY) NotifyParent(x, LBN_SELCHANGE);
        }));
        QObject::connect(l, &QListWidget::itemDoubleClicked, with([](WindowObj& x, QListWidgetItem*) {
            if (x.style & LBS_NOTIFY) NotifyParent(x, LBN_DBLCLK);
        }));
    } else if (auto* c = qobject_cast<QComboBox*>(q)) {
        QObject::connect(c, &QComboBox::activated, with([](WindowObj& x, int) {
            NotifyParent(x, CBN_SELCHANGE);
            NotifyParent(x, CBN_SELENDOK);
        }));
        QObject::connect(c, &QComboBox::editTextChanged, with([](WindowObj& x, const QString&) {
            NotifyParent(x, CBN_EDITUPDATE);
            NotifyParent(x, CBN_EDITCHANGE);
        }));
    } else if (auto* sb = qobject_cast<QScrollBar*>(q)) {
        QObject::connect(sb, &QAbstractSlider::actionTriggered, with([](WindowObj& x, int action) {
            auto* bar = qobject_cast<QScrollBar*>(x.widget.data());
            int code = -1;
            switch (action) {
            case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
            case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
            case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
            case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
            case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
            case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
            case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
            default: break;
            }
            if (code < 0 || !x.parent) return;
            const int track = bar->sliderPosition();
            St(x).si.nTrackPos = track;
            const UINT msg = bar->orientation() == Qt::Vertical ? WM_VSCROLL : WM_HSCROLL;
            SendMessageW(x.parent, msg, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(code == SB_THUMBTRACK ? track : 0)),
                         reinterpret_cast<LPARAM>(x.hwnd));
            // Like Windows, the bar moves only when its owner sets the position (the thumb follows a drag).
            if (WindowObj* again = FindWindowObj(x.hwnd); again && code != SB_THUMBTRACK) {
                Silent quiet(St(*again));
                bar->setSliderPosition(St(*again).si.nPos);
            }
        }));
        QObject::connect(sb, &QAbstractSlider::sliderReleased, with([](WindowObj& x) {
            auto* bar = qobject_cast<QScrollBar*>(x.widget.data());
            if (!x.parent) return;
            const UINT msg = bar->orientation() == Qt::Vertical ? WM_VSCROLL : WM_HSCROLL;
            const HWND parent = x.parent, self = x.hwnd;
            SendMessageW(parent, msg, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(bar->sliderPosition())), reinterpret_cast<LPARAM>(self));
            SendMessageW(parent, msg, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(self));
        }));
    } else if (auto* sl = qobject_cast<QSlider*>(q)) {
        QObject::connect(sl, &QAbstractSlider::actionTriggered, with([](WindowObj& x, int action) {
            auto* s = qobject_cast<QSlider*>(x.widget.data());
            int code = -1;
            switch (action) {
            case QAbstractSlider::SliderSingleStepAdd: code = TB_LINEDOWN; break;
            case QAbstractSlider::SliderSingleStepSub: code = TB_LINEUP; break;
            case QAbstractSlider::SliderPageStepAdd: code = TB_PAGEDOWN; break;
            case QAbstractSlider::SliderPageStepSub: code = TB_PAGEUP; break;
            case QAbstractSlider::SliderMove: code = TB_THUMBTRACK; break;
            default: break;
            }
            if (code < 0 || !x.parent) return;
            const UINT msg = s->orientation() == Qt::Vertical ? WM_VSCROLL : WM_HSCROLL;
            SendMessageW(x.parent, msg, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(s->sliderPosition())),
                         reinterpret_cast<LPARAM>(x.hwnd));
        }));
        QObject::connect(sl, &QAbstractSlider::sliderReleased, with([](WindowObj& x) {
            auto* s = qobject_cast<QSlider*>(x.widget.data());
            if (!x.parent) return;
            const UINT msg = s->orientation() == Qt::Vertical ? WM_VSCROLL : WM_HSCROLL;
            SendMessageW(x.parent, msg, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(x.hwnd));
        }));
    } else if (auto* t = qobject_cast<QTabBar*>(q)) {
        QObject::connect(t, &QTabBar::currentChanged, with([](WindowObj& x, int) {
            NMHDR hdr{nullptr, 0, TCN_SELCHANGE};
            NotifyParentNm(x, &hdr);
        }));
    } else if (auto* tv = qobject_cast<QTreeWidget*>(q)) {
        if (w.cls->kind == WidgetKind::ListView) {
            QObject::connect(tv, &QTreeWidget::itemSelectionChanged, with([](WindowObj& x) {
                auto* v = qobject_cast<QTreeWidget*>(x.widget.data());
                NMLISTVIEW nm{};
                nm.hdr.code = LVN_ITEMCHANGED;
                nm.iItem = v->currentItem() ? v->indexOfTopLevelItem(v->currentItem()) : -1;
                nm.uChanged = LVIF_STATE;
                nm.uNewState = LVIS_SELECTED;
                NotifyParentNm(x, &nm.hdr);
            }));
            QObject::connect(tv, &QTreeWidget::itemClicked, with([](WindowObj& x, QTreeWidgetItem*, int) {
                NMHDR hdr{nullptr, 0, NM_CLICK};
                NotifyParentNm(x, &hdr);
            }));
            QObject::connect(tv, &QTreeWidget::itemDoubleClicked, with([](WindowObj& x, QTreeWidgetItem*, int) {
                NMHDR hdr{nullptr, 0, NM_DBLCLK};
                NotifyParentNm(x, &hdr);
            }));
        } else {
            QObject::connect(tv, &QTreeWidget::currentItemChanged, with([](WindowObj& x, QTreeWidgetItem* now, QTreeWidgetItem* before) {
                State& s = St(x);
                NMTREEVIEWW nm{};
                nm.hdr.code = TVN_SELCHANGEDW;
                nm.itemNew.hItem = TreeHandle(s, now);
                nm.itemOld.hItem = TreeHandle(s, before);
                nm.itemNew.mask = nm.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
                if (now) nm.itemNew.lParam = now->data(0, Qt::UserRole).value<qlonglong>();
                NotifyParentNm(x, &nm.hdr);
            }));
        }
    }
}

namespace {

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
    HDC dc = BeginPaint(w.hwnd, &ps);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = w.cls->kind == WidgetKind::Button ? ODT_BUTTON : ODT_STATIC;
    dis.CtlID = static_cast<UINT>(w.id);
    dis.itemAction = ODA_DRAWENTIRE;
    auto* b = qobject_cast<QAbstractButton*>(w.widget.data());
    if (b && b->isDown()) dis.itemState |= ODS_SELECTED;
    if (w.style & WS_DISABLED) dis.itemState |= ODS_DISABLED;
    if (GetFocus() == w.hwnd) dis.itemState |= ODS_FOCUS;
    dis.hwndItem = w.hwnd;
    dis.hDC = dc;
    dis.rcItem = RECT{0, 0, w.client.width(), w.client.height()};
    if (w.parent) SendMessageW(w.parent, WM_DRAWITEM, static_cast<WPARAM>(w.id), reinterpret_cast<LPARAM>(&dis));
    EndPaint(w.hwnd, &ps);
}

}  // namespace

LRESULT ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w || !w->widget) return DefWindowProcW(hwnd, msg, wParam, lParam);
    QWidget* q = w->widget;
    State& s = St(*w);
    if (msg == WM_PAINT && IsOwnerDrawn(*w)) {
        PaintOwnerDrawn(*w);
        return 0;
    }
    switch (msg) {
    case WM_SETTEXT: {
        // Edits tell their parent about text set by the program too; other controls do not.
        if (w->cls->kind == WidgetKind::Edit) {
            SetWidgetText(q, Q(reinterpret_cast<LPCWSTR>(lParam)));
        } else {
            Silent quiet(s);
            SetWidgetText(q, Q(reinterpret_cast<LPCWSTR>(lParam)));
        }
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    case WM_GETTEXT:
        if (w->cls->kind == WidgetKind::Edit || w->cls->kind == WidgetKind::ComboBox)
            return CopyOut(WidgetText(q), reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
        break;
    case WM_GETTEXTLENGTH:
        if (w->cls->kind == WidgetKind::Edit || w->cls->kind == WidgetKind::ComboBox) return WidgetText(q).size();
        break;
    case WM_SETFONT:
        if (FontObj* f = FindFont(reinterpret_cast<HGDIOBJ>(wParam))) q->setFont(f->font);
        break;
    case WM_GETDLGCODE:
        switch (w->cls->kind) {
        case WidgetKind::Button: {
            const DWORD t = ButtonType(*w);
            if (t == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
            if (IsRadio(t)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
            if (t == BS_GROUPBOX) return DLGC_STATIC;
            return DLGC_BUTTON | (IsCheck(t) ? 0 : DLGC_UNDEFPUSHBUTTON);
        }
        case WidgetKind::Static: return DLGC_STATIC;
        case WidgetKind::Edit: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | ((w->style & ES_MULTILINE) ? DLGC_WANTALLKEYS : 0);
        case WidgetKind::ListBox: case WidgetKind::ComboBox: return DLGC_WANTARROWS | DLGC_WANTCHARS;
        default: return DLGC_WANTARROWS;
        }
    default: break;
    }
    switch (w->cls->kind) {
    case WidgetKind::Button: {
        auto* b = qobject_cast<QAbstractButton*>(q);
        switch (msg) {
        case BM_GETCHECK: return s.check;
        case BM_SETCHECK: {
            Silent quiet(s);
            s.check = static_cast<int>(wParam) & 3;
            if (auto* cb = qobject_cast<QCheckBox*>(q)) cb->setCheckState(QtCheck(s.check));
            else if (b && b->isCheckable()) b->setChecked(s.check != 0);
            return 0;
        }
        case BM_GETSTATE: return s.check | (b && b->isDown() ? BST_PUSHED : 0) | (GetFocus() == hwnd ? BST_FOCUS : 0);
        case BM_SETSTATE:
            if (b) b->setDown(wParam != 0);
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case BM_SETSTYLE:
            w->style = (w->style & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFF);
            if (auto* pb = qobject_cast<QPushButton*>(q)) pb->setDefault(ButtonType(*w) == BS_DEFPUSHBUTTON);
            return 0;
        case BM_CLICK: if (b) b->click(); return 0;
        default: break;
        }
        break;
    }
    case WidgetKind::Edit: {
        auto* e = qobject_cast<QLineEdit*>(q);
        auto* p = qobject_cast<QPlainTextEdit*>(q);
        switch (msg) {
        case EM_SETSEL: {
            const int a = static_cast<int>(static_cast<INT_PTR>(wParam)), bb = static_cast<int>(lParam);
            if (e) {
                if (a < 0) e->deselect();
                else {
                    const int end = bb < 0 ? static_cast<int>(e->text().size()) : bb;
                    e->setSelection(a, end - a);
                }
            } else if (p) {
                QTextCursor c = p->textCursor();
                c.setPosition(std::max(0, a));
                c.setPosition(bb < 0 ? static_cast<int>(p->toPlainText().size()) : bb, QTextCursor::KeepAnchor);
                p->setTextCursor(c);
            }
            return 0;
        }
        case EM_GETSEL: {
            int a = 0, bb = 0;
            if (e) {
                a = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
                bb = e->hasSelectedText() ? e->selectionEnd() : a;
            } else if (p) {
                a = p->textCursor().selectionStart();
                bb = p->textCursor().selectionEnd();
            }
            if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(a);
            if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(bb);
            return MAKELONG(static_cast<WORD>(a), static_cast<WORD>(bb));
        }
        case EM_REPLACESEL:
            if (e) e->insert(Q(reinterpret_cast<LPCWSTR>(lParam)));
            else if (p) p->insertPlainText(Q(reinterpret_cast<LPCWSTR>(lParam)));
            return 0;
        case EM_LIMITTEXT:
            if (e) e->setMaxLength(wParam ? static_cast<int>(wParam) : 32767);
            return 0;
        case EM_GETLIMITTEXT: return e ? e->maxLength() : 0x7FFFFFFE;
        case EM_SETREADONLY:
            if (e) e->setReadOnly(wParam != 0);
            if (p) p->setReadOnly(wParam != 0);
            if (wParam) w->style |= ES_READONLY;
            else w->style &= ~ES_READONLY;
            return TRUE;
        case EM_GETLINECOUNT: return p ? p->document()->blockCount() : 1;
        case EM_GETMODIFY: return e ? e->isModified() : p->document()->isModified();
        case EM_SETMODIFY:
            if (e) e->setModified(wParam != 0);
            else p->document()->setModified(wParam != 0);
            return 0;
        case EM_SETPASSWORDCHAR: if (e) e->setEchoMode(wParam ? QLineEdit::Password : QLineEdit::Normal); return 0;
        case EM_CANUNDO: return e ? e->isUndoAvailable() : p->document()->isUndoAvailable();
        case EM_UNDO: case WM_UNDO: if (e) e->undo(); else p->undo(); return TRUE;
        case WM_CUT: if (e) e->cut(); else p->cut(); return 0;
        case WM_COPY: if (e) e->copy(); else p->copy(); return 0;
        case WM_PASTE: if (e) e->paste(); else p->paste(); return 0;
        case WM_CLEAR: if (e) e->del(); else p->textCursor().removeSelectedText(); return 0;
        default: break;
        }
        break;
    }
    case WidgetKind::ListBox: {
        auto* l = qobject_cast<QListWidget*>(q);
        const int count = l->count();
        const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
        switch (msg) {
        case LB_ADDSTRING: {
            Silent quiet(s);
            const QString text = Q(reinterpret_cast<LPCWSTR>(lParam));
            int at = count;
            if (w->style & LBS_SORT)
                for (at = 0; at < count && QString::compare(l->item(at)->text(), text, Qt::CaseInsensitive) <= 0; ++at) {}
            l->insertItem(at, text);
            return at;
        }
        case LB_INSERTSTRING: {
            Silent quiet(s);
            const int at = index < 0 || index > count ? count : index;
            l->insertItem(at, Q(reinterpret_cast<LPCWSTR>(lParam)));
            return at;
        }
        case LB_DELETESTRING: {
            if (index < 0 || index >= count) return LB_ERR;
            Silent quiet(s);
            delete l->takeItem(index);
            return l->count();
        }
        case LB_RESETCONTENT: { Silent quiet(s); l->clear(); return 0; }
        case LB_GETCOUNT: return count;
        case LB_SETCURSEL: {
            Silent quiet(s);
            if (index < 0 || index >= count) {
                l->setCurrentRow(-1);
                l->clearSelection();
                return index == -1 ? 0 : LB_ERR;
            }
            l->setCurrentRow(index);
            return index;
        }
        case LB_GETCURSEL: {
            const int r = l->currentRow();
            return r >= 0 && l->item(r)->isSelected() ? r : LB_ERR;
        }
        case LB_GETTEXT:
            if (index < 0 || index >= count) return LB_ERR;
            return CopyOut(l->item(index)->text(), reinterpret_cast<LPWSTR>(lParam), -1);
        case LB_GETTEXTLEN: return index < 0 || index >= count ? LB_ERR : l->item(index)->text().size();
        case LB_SETITEMDATA:
            if (index < 0 || index >= count) return LB_ERR;
            l->item(index)->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(lParam));
            return 0;
        case LB_GETITEMDATA:
            if (index < 0 || index >= count) return LB_ERR;
            return static_cast<LRESULT>(l->item(index)->data(Qt::UserRole).value<qlonglong>());
        case LB_FINDSTRING:
        case LB_FINDSTRINGEXACT:
        case LB_SELECTSTRING: {
            const QString text = Q(reinterpret_cast<LPCWSTR>(lParam));
            for (int k = 0; k < count; ++k) {
                const int i = (index + 1 + k) % std::max(1, count);
                const QString t = l->item(i)->text();
                const bool hit = msg == LB_FINDSTRINGEXACT ? t.compare(text, Qt::CaseInsensitive) == 0
                                                           : t.startsWith(text, Qt::CaseInsensitive);
                if (!hit) continue;
                if (msg == LB_SELECTSTRING) { Silent quiet(s); l->setCurrentRow(i); }
                return i;
            }
            return LB_ERR;
        }
        case LB_SETSEL: {
            Silent quiet(s);
            const int i = static_cast<int>(lParam);
            for (int k = 0; k < count; ++k)
                if (i == -1 || k == i) l->item(k)->setSelected(wParam != 0);
            return 0;
        }
        case LB_GETSEL: return static_cast<int>(lParam) >= 0 && lParam < count ? l->item(static_cast<int>(lParam))->isSelected() : LB_ERR;
        case LB_GETSELCOUNT: return static_cast<LRESULT>(l->selectedItems().size());
        case LB_GETSELITEMS: {
            auto* out = reinterpret_cast<INT*>(lParam);
            int n = 0;
            for (int k = 0; k < count && n < static_cast<int>(wParam); ++k)
                if (l->item(k)->isSelected()) out[n++] = k;
            return n;
        }
        case LB_GETTOPINDEX: { QListWidgetItem* it = l->itemAt(1, 1); return it ? l->row(it) : 0; }
        case LB_SETTOPINDEX: if (index >= 0 && index < count) l->scrollToItem(l->item(index), QAbstractItemView::PositionAtTop); return 0;
        case LB_GETITEMHEIGHT: return count ? l->visualItemRect(l->item(0)).height() : l->fontMetrics().height();
        case LB_GETITEMRECT: {
            if (index < 0 || index >= count || !lParam) return LB_ERR;
            const QRect r = l->visualItemRect(l->item(index));
            *reinterpret_cast<RECT*>(lParam) = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
            return 1;
        }
        case LB_ITEMFROMPOINT: {
            QListWidgetItem* it = l->itemAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return it ? l->row(it) : MAKELONG(static_cast<WORD>(count), 1);
        }
        default: break;
        }
        break;
    }
    case WidgetKind::ComboBox: {
        auto* c = qobject_cast<QComboBox*>(q);
        const int count = c->count();
        const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
        switch (msg) {
        case CB_ADDSTRING: {
            Silent quiet(s);
            const QString text = Q(reinterpret_cast<LPCWSTR>(lParam));
            int at = count;
            if (w->style & CBS_SORT)
                for (at = 0; at < count && QString::compare(c->itemText(at), text, Qt::CaseInsensitive) <= 0; ++at) {}
            c->insertItem(at, text);
            if (c->count() == 1 && !c->isEditable()) c->setCurrentIndex(-1);
            return at;
        }
        case CB_INSERTSTRING: {
            Silent quiet(s);
            const int at = index < 0 || index > count ? count : index;
            c->insertItem(at, Q(reinterpret_cast<LPCWSTR>(lParam)));
            return at;
        }
        case CB_DELETESTRING:
            if (index < 0 || index >= count) return CB_ERR;
            { Silent quiet(s); c->removeItem(index); }
            return c->count();
        case CB_RESETCONTENT: { Silent quiet(s); c->clear(); return 0; }
        case CB_GETCOUNT: return count;
        case CB_SETCURSEL: {
            Silent quiet(s);
            c->setCurrentIndex(index >= 0 && index < count ? index : -1);
            return index >= 0 && index < count ? index : CB_ERR;
        }
        case CB_GETCURSEL: return c->currentIndex();
        case CB_GETLBTEXT:
            if (index < 0 || index >= count) return CB_ERR;
            return CopyOut(c->itemText(index), reinterpret_cast<LPWSTR>(lParam), -1);
        case CB_GETLBTEXTLEN: return index < 0 || index >= count ? CB_ERR : c->itemText(index).size();
        case CB_SETITEMDATA:
            if (index < 0 || index >= count) return CB_ERR;
            c->setItemData(index, QVariant::fromValue<qlonglong>(lParam));
            return 0;
        case CB_GETITEMDATA:
            if (index < 0 || index >= count) return CB_ERR;
            return static_cast<LRESULT>(c->itemData(index).value<qlonglong>());
        case CB_FINDSTRING:
        case CB_FINDSTRINGEXACT:
        case CB_SELECTSTRING: {
            const QString text = Q(reinterpret_cast<LPCWSTR>(lParam));
            for (int k = 0; k < count; ++k) {
                const int i = (index + 1 + k) % std::max(1, count);
                const bool hit = msg == CB_FINDSTRINGEXACT ? c->itemText(i).compare(text, Qt::CaseInsensitive) == 0
                                                           : c->itemText(i).startsWith(text, Qt::CaseInsensitive);
                if (!hit) continue;
                if (msg == CB_SELECTSTRING) { Silent quiet(s); c->setCurrentIndex(i); }
                return i;
            }
            return CB_ERR;
        }
        case CB_SHOWDROPDOWN: if (wParam) c->showPopup(); else c->hidePopup(); return TRUE;
        case CB_GETDROPPEDSTATE: return c->view() && c->view()->isVisible();
        case CB_GETITEMHEIGHT:
            if (index == -1) return s.comboItemHeight ? s.comboItemHeight : std::max(1, w->rect.height() - 6);
            return c->fontMetrics().height() + 2;
        case CB_SETITEMHEIGHT:
            if (index == -1) {
                s.comboItemHeight = static_cast<int>(lParam);
                SetWindowPos(hwnd, nullptr, 0, 0, w->rect.width(), static_cast<int>(lParam) + 6, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
            return 0;
        case CB_LIMITTEXT: if (c->lineEdit()) c->lineEdit()->setMaxLength(wParam ? static_cast<int>(wParam) : 32767); return TRUE;
        default: break;
        }
        break;
    }
    case WidgetKind::ScrollBar: {
        auto* bar = qobject_cast<QScrollBar*>(q);
        switch (msg) {
        case SBM_SETSCROLLINFO: {
            const auto* si = reinterpret_cast<const SCROLLINFO*>(lParam);
            if (!si) return s.si.nPos;
            if (si->fMask & SIF_RANGE) { s.si.nMin = si->nMin; s.si.nMax = si->nMax; }
            if (si->fMask & SIF_PAGE) s.si.nPage = si->nPage;
            if (si->fMask & SIF_POS) s.si.nPos = si->nPos;
            const int maxPos = std::max(s.si.nMin, s.si.nMax - std::max(0, static_cast<int>(s.si.nPage) - 1));
            s.si.nPos = std::clamp(s.si.nPos, s.si.nMin, maxPos);
            ApplyScroll(*w, bar);
            return s.si.nPos;
        }
        case SBM_GETSCROLLINFO: {
            auto* si = reinterpret_cast<SCROLLINFO*>(lParam);
            if (!si) return FALSE;
            if (si->fMask & SIF_RANGE) { si->nMin = s.si.nMin; si->nMax = s.si.nMax; }
            if (si->fMask & SIF_PAGE) si->nPage = s.si.nPage;
            if (si->fMask & SIF_POS) si->nPos = s.si.nPos;
            if (si->fMask & SIF_TRACKPOS) si->nTrackPos = bar->sliderPosition();
            return TRUE;
        }
        case SBM_SETPOS: {
            const int old = s.si.nPos;
            SCROLLINFO si{sizeof(si), SIF_POS, 0, 0, 0, static_cast<int>(wParam), 0};
            ControlProc(hwnd, SBM_SETSCROLLINFO, lParam, reinterpret_cast<LPARAM>(&si));
            return old;
        }
        case SBM_GETPOS: return s.si.nPos;
        case SBM_SETRANGE:
        case SBM_SETRANGEREDRAW: {
            SCROLLINFO si{sizeof(si), SIF_RANGE, static_cast<int>(wParam), static_cast<int>(lParam), 0, 0, 0};
            ControlProc(hwnd, SBM_SETSCROLLINFO, msg == SBM_SETRANGEREDRAW, reinterpret_cast<LPARAM>(&si));
            return s.si.nPos;
        }
        case SBM_GETRANGE:
            if (wParam) *reinterpret_cast<INT*>(wParam) = s.si.nMin;
            if (lParam) *reinterpret_cast<INT*>(lParam) = s.si.nMax;
            return 0;
        case SBM_ENABLE_ARROWS: bar->setEnabled(wParam != ESB_DISABLE_BOTH); return TRUE;
        default: break;
        }
        break;
    }
    case WidgetKind::Slider: {
        auto* sl = qobject_cast<QSlider*>(q);
        Silent quiet(s);
        switch (msg) {
        case TBM_GETPOS: return sl->value();
        case TBM_SETPOS: sl->setValue(static_cast<int>(lParam)); return 0;
        case TBM_SETRANGE: sl->setRange(static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam))), static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam)))); return 0;
        case TBM_SETRANGEMIN: sl->setMinimum(static_cast<int>(lParam)); return 0;
        case TBM_SETRANGEMAX: sl->setMaximum(static_cast<int>(lParam)); return 0;
        case TBM_GETRANGEMIN: return sl->minimum();
        case TBM_GETRANGEMAX: return sl->maximum();
        case TBM_SETPAGESIZE: { const int old = sl->pageStep(); sl->setPageStep(static_cast<int>(lParam)); return old; }
        case TBM_SETLINESIZE: { const int old = sl->singleStep(); sl->setSingleStep(static_cast<int>(lParam)); return old; }
        default: break;
        }
        break;
    }
    case WidgetKind::Progress: {
        auto* p = qobject_cast<QProgressBar*>(q);
        auto step = [&]() -> int& {
            static std::map<HWND, int> steps;
            auto [it, fresh] = steps.try_emplace(hwnd, 10);
            return it->second;
        };
        switch (msg) {
        case PBM_SETRANGE: {
            const LRESULT old = MAKELONG(static_cast<WORD>(p->minimum()), static_cast<WORD>(p->maximum()));
            p->setRange(LOWORD(static_cast<DWORD_PTR>(lParam)), HIWORD(static_cast<DWORD_PTR>(lParam)));
            return old;
        }
        case PBM_SETRANGE32: {
            const LRESULT old = MAKELONG(static_cast<WORD>(p->minimum()), static_cast<WORD>(p->maximum()));
            p->setRange(static_cast<int>(static_cast<INT_PTR>(wParam)), static_cast<int>(lParam));
            return old;
        }
        case PBM_SETPOS: { const int old = p->value(); p->setValue(std::clamp(static_cast<int>(wParam), p->minimum(), p->maximum())); return old; }
        case PBM_DELTAPOS: { const int old = p->value(); p->setValue(std::clamp(old + static_cast<int>(static_cast<INT_PTR>(wParam)), p->minimum(), p->maximum())); return old; }
        case PBM_SETSTEP: { const int old = step(); step() = static_cast<int>(wParam); return old; }
        case PBM_STEPIT: {
            const int old = p->value();
            int next = old + step();
            if (next > p->maximum()) next = p->minimum() + (next - p->maximum());
            p->setValue(next);
            return old;
        }
        case PBM_GETPOS: return p->value();
        case PBM_GETRANGE: return wParam ? p->minimum() : p->maximum();
        default: break;
        }
        break;
    }
    case WidgetKind::Tab: {
        auto* t = qobject_cast<QTabBar*>(q);
        const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
        switch (msg) {
        case TCM_INSERTITEMW: {
            const auto* item = reinterpret_cast<const TCITEMW*>(lParam);
            if (!item) return -1;
            Silent quiet(s);
            const int at = t->insertTab(std::clamp(index, 0, t->count()), (item->mask & TCIF_TEXT) ? Q(item->pszText) : QString());
            s.tabParams.insert(s.tabParams.begin() + at, (item->mask & TCIF_PARAM) ? item->lParam : 0);
            return at;
        }
        case TCM_GETITEMCOUNT: return t->count();
        case TCM_DELETEITEM:
            if (index < 0 || index >= t->count()) return FALSE;
            { Silent quiet(s); t->removeTab(index); }
            s.tabParams.erase(s.tabParams.begin() + index);
            return TRUE;
        case TCM_DELETEALLITEMS:
            { Silent quiet(s); while (t->count()) t->removeTab(0); }
            s.tabParams.clear();
            return TRUE;
        case TCM_GETCURSEL: return t->currentIndex();
        case TCM_SETCURSEL: {
            const int old = t->currentIndex();
            if (index < 0 || index >= t->count()) return -1;
            Silent quiet(s);
            t->setCurrentIndex(index);
            return old;
        }
        case TCM_GETITEMRECT: {
            if (index < 0 || index >= t->count() || !lParam) return FALSE;
            const QRect r = t->tabRect(index);
            *reinterpret_cast<RECT*>(lParam) = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
            return TRUE;
        }
        case TCM_GETITEMW: {
            auto* item = reinterpret_cast<TCITEMW*>(lParam);
            if (!item || index < 0 || index >= t->count()) return FALSE;
            if (item->mask & TCIF_TEXT) CopyOut(t->tabText(index), item->pszText, item->cchTextMax);
            if (item->mask & TCIF_PARAM) item->lParam = s.tabParams[static_cast<std::size_t>(index)];
            return TRUE;
        }
        case TCM_SETITEMW: {
            const auto* item = reinterpret_cast<const TCITEMW*>(lParam);
            if (!item || index < 0 || index >= t->count()) return FALSE;
            if (item->mask & TCIF_TEXT) t->setTabText(index, Q(item->pszText));
            if (item->mask & TCIF_PARAM) s.tabParams[static_cast<std::size_t>(index)] = item->lParam;
            return TRUE;
        }
        default: break;
        }
        break;
    }
    case WidgetKind::ListView: {
        auto* v = qobject_cast<QTreeWidget*>(q);
        const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
        const int count = v->topLevelItemCount();
        switch (msg) {
        case LVM_INSERTCOLUMNW: {
            const auto* col = reinterpret_cast<const LVCOLUMNW*>(lParam);
            if (!col) return -1;
            auto* header = v->headerItem();
            const int columns = v->property("pelidorColumns").toInt();
            const int at = std::clamp(index, 0, columns);
            v->setColumnCount(columns + 1);
            for (int k = columns; k > at; --k) header->setText(k, header->text(k - 1));
            header->setText(at, (col->mask & LVCF_TEXT) ? Q(col->pszText) : QString());
            if (col->mask & LVCF_WIDTH) v->setColumnWidth(at, col->cx);
            v->setProperty("pelidorColumns", columns + 1);
            return at;
        }
        case LVM_INSERTITEMW: {
            const auto* item = reinterpret_cast<const LVITEMW*>(lParam);
            if (!item) return -1;
            Silent quiet(s);
            auto* it = new QTreeWidgetItem;
            if (item->mask & LVIF_TEXT) it->setText(0, Q(item->pszText));
            if (item->mask & LVIF_PARAM) it->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(item->lParam));
            if (v->property("pelidorExStyle").toUInt() & LVS_EX_CHECKBOXES) it->setCheckState(0, Qt::Unchecked);
            const int at = std::clamp(item->iItem, 0, count);
            v->insertTopLevelItem(at, it);
            return at;
        }
        case LVM_SETITEMTEXTW:
        case LVM_SETITEMW: {
            const auto* item = reinterpret_cast<const LVITEMW*>(lParam);
            const int row = msg == LVM_SETITEMTEXTW ? index : item ? item->iItem : -1;
            if (!item || row < 0 || row >= count) return FALSE;
            QTreeWidgetItem* it = v->topLevelItem(row);
            if (msg == LVM_SETITEMTEXTW || (item->mask & LVIF_TEXT)) it->setText(item->iSubItem, Q(item->pszText));
            if (msg == LVM_SETITEMW && (item->mask & LVIF_PARAM)) it->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(item->lParam));
            return TRUE;
        }
        case LVM_GETITEMTEXTW: {
            auto* item = reinterpret_cast<LVITEMW*>(lParam);
            if (!item || index < 0 || index >= count) return 0;
            return CopyOut(v->topLevelItem(index)->text(item->iSubItem), item->pszText, item->cchTextMax);
        }
        case LVM_GETITEMW: {
            auto* item = reinterpret_cast<LVITEMW*>(lParam);
            if (!item || item->iItem < 0 || item->iItem >= count) return FALSE;
            QTreeWidgetItem* it = v->topLevelItem(item->iItem);
            if (item->mask & LVIF_TEXT) CopyOut(it->text(item->iSubItem), item->pszText, item->cchTextMax);
            if (item->mask & LVIF_PARAM) item->lParam = static_cast<LPARAM>(it->data(0, Qt::UserRole).value<qlonglong>());
            if (item->mask & LVIF_STATE) item->state = it->isSelected() ? LVIS_SELECTED : 0;
            return TRUE;
        }
        case LVM_GETITEMCOUNT: return count;
        case LVM_DELETEITEM:
            if (index < 0 || index >= count) return FALSE;
            { Silent quiet(s); delete v->takeTopLevelItem(index); }
            return TRUE;
        case LVM_DELETEALLITEMS: { Silent quiet(s); v->clear(); return TRUE; }
        case LVM_GETNEXTITEM:
            for (int k = index + 1; k < count; ++k) {
                if (!(lParam & LVNI_SELECTED) || v->topLevelItem(k)->isSelected()) return k;
            }
            return -1;
        case LVM_GETSELECTEDCOUNT: return static_cast<LRESULT>(v->selectedItems().size());
        case LVM_SETITEMSTATE: {
            const auto* item = reinterpret_cast<const LVITEMW*>(lParam);
            if (!item) return FALSE;
            for (int k = 0; k < count; ++k) {
                if (index != -1 && k != index) continue;
                if (item->stateMask & LVIS_SELECTED) v->topLevelItem(k)->setSelected((item->state & LVIS_SELECTED) != 0);
                if ((item->stateMask & LVIS_FOCUSED) && (item->state & LVIS_FOCUSED))
                    v->setCurrentItem(v->topLevelItem(k), 0, QItemSelectionModel::NoUpdate);  // focus alone
                if ((item->stateMask & LVIS_STATEIMAGEMASK) && (v->property("pelidorExStyle").toUInt() & LVS_EX_CHECKBOXES))
                    v->topLevelItem(k)->setCheckState(0, ((item->state & LVIS_STATEIMAGEMASK) >> 12) == 2 ? Qt::Checked : Qt::Unchecked);
            }
            return TRUE;
        }
        case LVM_GETITEMSTATE: {
            if (index < 0 || index >= count) return 0;
            QTreeWidgetItem* it = v->topLevelItem(index);
            // With check boxes the state image is 1 (clear) or 2 (checked).
            const UINT image = (v->property("pelidorExStyle").toUInt() & LVS_EX_CHECKBOXES)
                                   ? INDEXTOSTATEIMAGEMASK(it->checkState(0) == Qt::Checked ? 2 : 1) : 0;
            return ((it->isSelected() ? LVIS_SELECTED : 0) | (v->currentItem() == it ? LVIS_FOCUSED : 0) | image) &
                   static_cast<UINT>(lParam);
        }
        case LVM_SETEXTENDEDLISTVIEWSTYLE: {
            const UINT old = v->property("pelidorExStyle").toUInt();
            const UINT mask = wParam ? static_cast<UINT>(wParam) : 0xFFFFFFFFu;
            const UINT now = (old & ~mask) | (static_cast<UINT>(lParam) & mask);
            v->setProperty("pelidorExStyle", now);
            if ((now ^ old) & LVS_EX_CHECKBOXES) {
                Silent quiet(s);
                for (int k = 0; k < count; ++k) {
                    if (now & LVS_EX_CHECKBOXES) v->topLevelItem(k)->setCheckState(0, Qt::Unchecked);
                    else v->topLevelItem(k)->setData(0, Qt::CheckStateRole, QVariant());
                }
            }
            return old;
        }
        case LVM_GETEXTENDEDLISTVIEWSTYLE: return v->property("pelidorExStyle").toUInt();
        // The header is the list view's own window here; it answers the header's count.
        case LVM_GETHEADER: return reinterpret_cast<LRESULT>(hwnd);
        case HDM_GETITEMCOUNT: return v->property("pelidorColumns").toInt();
        default: break;
        }
        break;
    }
    case WidgetKind::TreeView: {
        auto* v = qobject_cast<QTreeWidget*>(q);
        switch (msg) {
        case TVM_INSERTITEMW: {
            const auto* ins = reinterpret_cast<const TVINSERTSTRUCTW*>(lParam);
            if (!ins) return 0;
            QTreeWidgetItem* parent = ins->hParent == TVI_ROOT || !ins->hParent ? nullptr : TreeItem(s, ins->hParent);
            if (ins->hParent && ins->hParent != TVI_ROOT && !parent) return 0;
            auto* it = new QTreeWidgetItem;
            if (ins->item.mask & TVIF_TEXT) it->setText(0, Q(ins->item.pszText));
            if (ins->item.mask & TVIF_PARAM) it->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(ins->item.lParam));
            Silent quiet(s);
            const int n = parent ? parent->childCount() : v->topLevelItemCount();
            int at = n;
            if (ins->hInsertAfter == TVI_FIRST) at = 0;
            else if (QTreeWidgetItem* after = TreeItem(s, ins->hInsertAfter))
                at = (parent ? parent->indexOfChild(after) : v->indexOfTopLevelItem(after)) + 1;
            if (parent) parent->insertChild(at, it);
            else v->insertTopLevelItem(at, it);
            const ULONG_PTR h = ++s.nextItem;
            s.items[h] = it;
            return static_cast<LRESULT>(h);
        }
        case TVM_DELETEITEM: {
            auto h = reinterpret_cast<HTREEITEM>(lParam);
            Silent quiet(s);
            if (h == TVI_ROOT || !h) {
                v->clear();
                s.items.clear();
                return TRUE;
            }
            QTreeWidgetItem* it = TreeItem(s, h);
            if (!it) return FALSE;
            ForgetTree(s, it);
            delete it;
            return TRUE;
        }
        case TVM_GETCOUNT: return static_cast<LRESULT>(s.items.size());
        case TVM_SELECTITEM: {
            QTreeWidgetItem* it = TreeItem(s, reinterpret_cast<HTREEITEM>(lParam));
            if (!it && lParam) return FALSE;
            v->setCurrentItem(it);
            return TRUE;
        }
        case TVM_EXPAND: {
            QTreeWidgetItem* it = TreeItem(s, reinterpret_cast<HTREEITEM>(lParam));
            if (!it) return FALSE;
            const UINT code = static_cast<UINT>(wParam) & 3;
            it->setExpanded(code == TVE_EXPAND ? true : code == TVE_COLLAPSE ? false : !it->isExpanded());
            return TRUE;
        }
        case TVM_GETNEXTITEM: {
            QTreeWidgetItem* it = TreeItem(s, reinterpret_cast<HTREEITEM>(lParam));
            QTreeWidgetItem* out = nullptr;
            switch (wParam) {
            case TVGN_ROOT: out = v->topLevelItem(0); break;
            case TVGN_CARET: out = v->currentItem(); break;
            case TVGN_CHILD: out = it ? it->child(0) : v->topLevelItem(0); break;
            case TVGN_PARENT: out = it ? it->parent() : nullptr; break;
            case TVGN_NEXT:
            case TVGN_PREVIOUS:
                if (it) {
                    const int d = wParam == TVGN_NEXT ? 1 : -1;
                    if (QTreeWidgetItem* p = it->parent()) out = p->child(p->indexOfChild(it) + d);
                    else out = v->topLevelItem(v->indexOfTopLevelItem(it) + d);
                }
                break;
            default: break;
            }
            return reinterpret_cast<LRESULT>(TreeHandle(s, out));
        }
        case TVM_GETITEMW:
        case TVM_SETITEMW: {
            auto* item = reinterpret_cast<TVITEMW*>(lParam);
            QTreeWidgetItem* it = item ? TreeItem(s, item->hItem) : nullptr;
            if (!it) return FALSE;
            if (msg == TVM_GETITEMW) {
                if (item->mask & TVIF_TEXT) CopyOut(it->text(0), item->pszText, item->cchTextMax);
                if (item->mask & TVIF_PARAM) item->lParam = static_cast<LPARAM>(it->data(0, Qt::UserRole).value<qlonglong>());
                if (item->mask & TVIF_STATE) item->state = it->data(0, Qt::UserRole + 1).toUInt() & item->stateMask;
            } else {
                if (item->mask & TVIF_TEXT) it->setText(0, Q(item->pszText));
                if (item->mask & TVIF_PARAM) it->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(item->lParam));
                if (item->mask & TVIF_STATE) {
                    const UINT bits = (it->data(0, Qt::UserRole + 1).toUInt() & ~item->stateMask) | (item->state & item->stateMask);
                    it->setData(0, Qt::UserRole + 1, bits);
                    if (item->stateMask & TVIS_SELECTED) { Silent quiet(s); it->setSelected((bits & TVIS_SELECTED) != 0); }
                }
            }
            return TRUE;
        }
        default: break;
        }
        break;
    }
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace ui::detail
