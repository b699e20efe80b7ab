// Standard controls: the Qt widget of each kind, and the signals that become notifications to the parent.
// Each family answers its messages in its own procedure (ButtonProc.cpp, EditProc.cpp, ...).
#include "ui/CommonControls.h"
#include "ui/TreeViewConst.h"
#include "ui/detail/ButtonWrap.h"
#include "ui/detail/Host.h"
#include "ui/detail/ControlState.h"
#include "ui/detail/ListViewExtra.h"
#include "ui/detail/TreeViewImages.h"
#include "ui/detail/OwnerDrawDelegate.h"
#include "ui/detail/TabStripStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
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

namespace ui::detail {

void NotifyParent(WindowObj& w, UINT code)
{
    // The low word carries the control id and the high word the code, each cut to 16 bits. A
    // control without a parent tells nobody.
    if (w.parent) SendMessageW(w.parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(w.id), static_cast<WORD>(code)), reinterpret_cast<LPARAM>(w.hwnd));
}

// Completes the header and returns the parent's answer, or 0 without a parent. The caller fills in
// only the code; a larger record is passed through its first member, so it must outlive the call.
LRESULT NotifyParentNm(WindowObj& w, NMHDR* hdr)
{
    hdr->hwndFrom = w.hwnd;
    hdr->idFrom = static_cast<UINT_PTR>(w.id);
    return w.parent ? SendMessageW(w.parent, WM_NOTIFY, static_cast<WPARAM>(w.id), reinterpret_cast<LPARAM>(hdr)) : 0;
}

namespace {

// A button window takes a click anywhere in its rectangle; Qt's radio button only on its
// indicator and text, which a radio button showing an image instead has not.
class RadioHost : public Host<QRadioButton> {
public:
    using Host<QRadioButton>::Host;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}  // namespace

// Picks the Qt widget from the window's class kind and style bits. No signals are connected here:
// ConnectControl does that later and reads the widget from w.widget, which must be set by then. A
// Qt parent, if given, owns the new widget.
QWidget* MakeControlWidget(WindowObj& w, QWidget* parent)
{
    const HWND h = w.hwnd;
    const DWORD s = w.style;
    switch (w.cls->kind) {
    case WidgetKind::Button: {
        const DWORD t = ButtonType(w);
        if (t == BS_GROUPBOX) return new Host<QGroupBox>(h, parent);
        // A check box or radio button with BS_PUSHLIKE passes both tests and becomes the checkable
        // push button below.
        if (IsCheck(t) && !(s & BS_PUSHLIKE)) {
            auto* c = new Host<QCheckBox>(h, parent);
            // Both three-state types need this, or Qt would not let the user reach the middle
            // state.
            c->setTristate(t == BS_3STATE || t == BS_AUTO3STATE);
            if (s & BS_MULTILINE) WrapCaptionToWidth(c);
            return c;
        }
        if (IsRadio(t) && !(s & BS_PUSHLIKE)) {
            // Exclusion follows the WS_GROUP groups (below), not Qt's one group per parent.
            auto* r = new RadioHost(h, parent);
            r->setAutoExclusive(false);
            if (s & BS_MULTILINE) WrapCaptionToWidth(r);
            return r;
        }
        auto* b = new Host<QPushButton>(h, parent);
        // An ordinary push button is not checkable, which keeps the click slot from setting a
        // check on it.
        b->setCheckable(IsCheck(t) || IsRadio(t));
        b->setDefault(t == BS_DEFPUSHBUTTON);
        if (s & BS_MULTILINE) WrapCaptionToWidth(b);
        return b;
    }
    case WidgetKind::Static: {
        auto* l = new Host<QLabel>(h, parent);
        // Like button types, static types are numbers under a mask; SS_CENTERIMAGE is a separate
        // flag and can go with any of them.
        const DWORD t = s & SS_TYPEMASK;
        l->setAlignment((t == SS_CENTER ? Qt::AlignHCenter : t == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft) |
                        ((s & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop));
        // Only the three plain text types wrap; other types keep their text on one line.
        l->setWordWrap(t == SS_LEFT || t == SS_CENTER || t == SS_RIGHT);
        return l;
    }
    case WidgetKind::Edit: {
        if (s & ES_MULTILINE) {
            auto* p = new Host<QPlainTextEdit>(h, parent);
            p->setReadOnly(s & ES_READONLY);
            p->setFrameShape(QFrame::NoFrame);
            // A multi-line edit with a horizontal scroll bar or auto-scrolling does not wrap.
            if (s & (ES_AUTOHSCROLL | WS_HSCROLL)) p->setLineWrapMode(QPlainTextEdit::NoWrap);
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
        // The list is the delegate's Qt parent and frees it.
        l->setItemDelegate(new OwnerDrawDelegate(h, l));
        // With uniform sizes Qt measures one row and uses the result for the rest, which would be
        // wrong for a list whose rows differ in height.
        l->setUniformItemSizes((s & LBS_OWNERDRAWVARIABLE) == 0);
        // The order decides when several bits are set: extended selection wins over multiple, and
        // both win over none.
        l->setSelectionMode((s & LBS_EXTENDEDSEL) ? QAbstractItemView::ExtendedSelection
                            : (s & LBS_MULTIPLESEL) ? QAbstractItemView::MultiSelection
                            : (s & LBS_NOSEL) ? QAbstractItemView::NoSelection
                                                : QAbstractItemView::SingleSelection);
        return l;
    }
    case WidgetKind::ComboBox: {
        auto* c = new Host<QComboBox>(h, parent);
        // The text of the editable kinds lives in an edit child of the box.
        c->setEditable(false);
        c->setInsertPolicy(QComboBox::NoInsert);
        return c;
    }
    case WidgetKind::ScrollBar: return new Host<QScrollBar>(h, (s & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
    case WidgetKind::Slider: {
        auto* sl = new Host<QSlider>(h, (s & TBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
        // Windows gives a new trackbar the range 0 to 100, and a program may rely on that without
        // setting one. The progress bar below gets the same range.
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
        // TCS_RIGHT and TCS_BOTTOM share one bit in Windows, so TCS_VERTICAL must be tested first
        // to know which of them is meant.
        if (s & TCS_VERTICAL) t->setShape((s & TCS_RIGHT) ? QTabBar::RoundedEast : QTabBar::RoundedWest);
        else t->setShape((s & TCS_BOTTOM) ? QTabBar::RoundedSouth : QTabBar::RoundedNorth);
        UseTabStripStyle(t);
        return t;
    }
    case WidgetKind::ListView: {
        auto* v = new ScrollHost<QTreeWidget>(h, parent);
        UseOwnerDrawnRows(v, h);
        v->setRootIsDecorated(false);
        // The view type is a number in the low two bits, and only the report view has a header.
        v->setHeaderHidden((s & LVS_NOCOLUMNHEADER) || (s & 3) != LVS_REPORT);
        v->setSelectionMode((s & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
        v->setColumnCount(1);
        if (s & LVS_NOSCROLL) {
            v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
        // No row has the focus until a key, a click or the program gives it one; the view would
        // give it to its first row when it gets the keyboard.
        v->setCurrentIndex(QModelIndex());
        return v;
    }
    case WidgetKind::TreeView: {
        auto* v = new Host<QTreeWidget>(h, parent);
        v->setHeaderHidden(true);
        // Without TVS_LINESATROOT the top-level items get no expander.
        v->setRootIsDecorated((s & TVS_LINESATROOT) != 0);
        return v;
    }
    case WidgetKind::HtmlView: return MakeHtmlViewWidget(h, parent);
    case WidgetKind::Plain:
    default: return new Host<QWidget>(h, parent);
    }
}

// A slot for a control's signal that runs only while the control lives and speaks.
template <class Slot>
auto ForLiveControl(HWND h, Slot f)
{
    // The slot keeps the handle and looks the window up at every signal, so one that arrives after
    // the window is gone does nothing. It also does nothing while the state is silent, which is
    // how changes made by the program stay unreported.
    return [h, f](auto&&... args) {
        WindowObj* x = FindWindowObj(h);
        if (x && !St(*x).silent) f(*x, args...);
    };
}

void ConnectScrollBar(HWND h, QScrollBar* sb)
{
    auto with = [h](auto f) { return ForLiveControl(h, f); };
    // Qt raises this signal after moving the slider position but before the value follows, so the
    // slot can still change where the bar ends up.
    QObject::connect(sb, &QAbstractSlider::actionTriggered, with([](WindowObj& x, int action) {
        auto* bar = qobject_cast<QScrollBar*>(x.widget.data());
        // Stays -1 for an action without a Windows code, and the slot then sends nothing.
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
        // Kept in full because the message has room for 16 bits only: a position of 70000 arrives
        // as 4464.
        St(x).si.nTrackPos = track;
        const UINT msg = bar->orientation() == Qt::Vertical ? WM_VSCROLL : WM_HSCROLL;
        // Only a drag carries a position; the line, page and end codes send 0, and the owner works
        // out the new place itself.
        SendMessageW(x.parent, msg, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(code == SB_THUMBTRACK ? track : 0)),
                     reinterpret_cast<LPARAM>(x.hwnd));
        // Like Windows, the bar moves only when its owner sets the position (the thumb follows a drag).
        if (WindowObj* again = FindWindowObj(x.hwnd); again && code != SB_THUMBTRACK) {
            // Setting the position raises actionTriggered again, and without the silence that
            // would send the parent another scroll message.
            Silent quiet(St(*again));
            // Returns to the position the owner last set. From 10, an arrow click makes Qt propose
            // 11 and the parent gets SB_LINEDOWN; if it answers by setting 11 the bar stays there,
            // otherwise it goes back to 10.
            bar->setSliderPosition(St(*again).si.nPos);
        }
    }));
    QObject::connect(sb, &QAbstractSlider::sliderReleased, with([](WindowObj& x) {
        auto* bar = qobject_cast<QScrollBar*>(x.widget.data());
        if (!x.parent) return;
        const UINT msg = bar->orientation() == Qt::Vertical ? WM_VSCROLL : WM_HSCROLL;
        // Both handles are copied first, as the parent may destroy the control while it handles
        // the first message, and x must not be read after that.
        const HWND parent = x.parent, self = x.hwnd;
        // The end of a drag takes two messages in this order: the final position, then the end of
        // scrolling.
        SendMessageW(parent, msg, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(bar->sliderPosition())), reinterpret_cast<LPARAM>(self));
        SendMessageW(parent, msg, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(self));
    }));
}

// Like ConnectScrollBar, but the slider keeps the position the user gave it: nothing puts it back
// after the parent is told.
void ConnectSlider(HWND h, QSlider* sl)
{
    auto with = [h](auto f) { return ForLiveControl(h, f); };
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
        // The new position goes with every code sent here, steps and pages included, unlike the
        // scroll bar's messages.
        SendMessageW(x.parent, msg, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(s->sliderPosition())),
                     reinterpret_cast<LPARAM>(x.hwnd));
    }));
    QObject::connect(sl, &QAbstractSlider::sliderReleased, with([](WindowObj& x) {
        auto* s = qobject_cast<QSlider*>(x.widget.data());
        if (!x.parent) return;
        const UINT msg = s->orientation() == Qt::Vertical ? WM_VSCROLL : WM_HSCROLL;
        // No position is sent with the end of tracking; the earlier messages have already carried
        // it.
        SendMessageW(x.parent, msg, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(x.hwnd));
    }));
}

// A list view's rows and clicks, or a tree view's selection, told to the parent.
void ConnectTreeWidget(WindowObj& w, QTreeWidget* tv)
{
    const HWND h = w.hwnd;
    auto with = [h](auto f) { return ForLiveControl(h, f); };
    if (w.cls->kind == WidgetKind::ListView) {
        // The mouse changes rows in the widget itself; the parent hears of each row after.
        QObject::connect(tv, &QTreeWidget::itemSelectionChanged, with([](WindowObj& x) { TellListRowStates(x.hwnd); }));
        // The current row can move while the selection stays the same, as with Ctrl and an arrow
        // key, so the selection signal alone would miss a change of focus.
        QObject::connect(tv, &QTreeWidget::currentItemChanged,
                         with([](WindowObj& x, QTreeWidgetItem*, QTreeWidgetItem*) { TellListRowStates(x.hwnd); }));
        QObject::connect(tv, &QTreeWidget::itemClicked, with([](WindowObj& x, QTreeWidgetItem*, int) {
            // Only the code is set here; NotifyParentNm fills in the window and the id.
            NMHDR hdr{nullptr, 0, NM_CLICK};
            NotifyParentNm(x, &hdr);
        }));
        QObject::connect(tv, &QTreeWidget::itemDoubleClicked, with([](WindowObj& x, QTreeWidgetItem*, int) {
            NMHDR hdr{nullptr, 0, NM_DBLCLK};
            NotifyParentNm(x, &hdr);
        }));
    } else {
        // A check box the user turned (the program's changes are silent).
        QObject::connect(tv, &QTreeWidget::itemChanged, with([](WindowObj& x, QTreeWidgetItem* item, int column) {
            // The box belongs to column 0, and an item without a valid check state has no box to
            // report.
            if (column != 0 || !item->data(0, Qt::CheckStateRole).isValid()) return;
            // Any of the item's data changes it; only a turned box is told, once.
            const bool checked = item->checkState(0) == Qt::Checked;
            // kTreeCheckRole remembers the last known state of the box. A renamed item raises this
            // signal too, but its box still equals the remembered state, so nothing is sent. An
            // item with nothing remembered counts as unticked.
            if (item->data(0, kTreeCheckRole).toBool() == checked) return;
            {
                // Storing the state changes the item and would raise itemChanged again. The block
                // ends the silence before the parent is told, so it does not cover what the
                // parent's handler does.
                Silent quiet(St(x));
                item->setData(0, kTreeCheckRole, checked);
            }
            NMTVITEMCHANGE nm{};
            nm.hdr.code = TVN_ITEMCHANGEDW;
            nm.uChanged = TVIF_STATE;
            nm.hItem = TreeHandle(St(x), item);
            // State image 2 is the ticked box and 1 the cleared one: ticking sends 0x2000 as the
            // new state and 0x1000 as the old.
            nm.uStateNew = INDEXTOSTATEIMAGEMASK(checked ? 2 : 1);
            nm.uStateOld = INDEXTOSTATEIMAGEMASK(checked ? 1 : 2);
            // The program's own value for the item is kept under Qt::UserRole as a 64-bit integer,
            // wide enough for an LPARAM.
            nm.lParam = item->data(0, Qt::UserRole).value<qlonglong>();
            NotifyParentNm(x, &nm.hdr);
        }));
        QObject::connect(tv, &QTreeWidget::currentItemChanged, with([](WindowObj& x, QTreeWidgetItem* now, QTreeWidgetItem* before) {
            State& s = St(x);
            NMTREEVIEWW nm{};
            nm.hdr.code = TVN_SELCHANGEDW;
            // Either item may be null, for the first selection or when the tree is emptied;
            // TreeHandle then gives a null handle.
            nm.itemNew.hItem = TreeHandle(s, now);
            nm.itemOld.hItem = TreeHandle(s, before);
            nm.itemNew.mask = nm.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
            if (now) nm.itemNew.lParam = now->data(0, Qt::UserRole).value<qlonglong>();
            NotifyParentNm(x, &nm.hdr);
        }));
    }
}

namespace {

// A clicked automatic radio button clears the other radio buttons of its group: the siblings
// from the nearest WS_GROUP control at or before it up to the next one.
void ClearRadioGroup(HWND clicked)
{
    HWND start = clicked;
    // Walks back to the start of the group. With siblings A (WS_GROUP), B, C and D (WS_GROUP), a
    // click on C goes back to A; the loop below then clears A and B and stops at D. If no sibling
    // before it has the style, the first one is the start.
    while (!(::GetWindowLongW(start, GWL_STYLE) & WS_GROUP)) {
        HWND prev = ::GetWindow(start, GW_HWNDPREV);
        if (!prev) break;
        start = prev;
    }
    for (HWND c = start; c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        // The start usually has WS_GROUP itself, so it must not end its own group.
        if (c != start && (::GetWindowLongW(c, GWL_STYLE) & WS_GROUP)) break;
        const WindowObj* o = FindWindowObj(c);
        // Other kinds of control inside the group are passed over without ending it. Radio buttons
        // of the non-automatic type are cleared too.
        if (c != clicked && o && o->cls->kind == WidgetKind::Button && IsRadio(ButtonType(*o)))
            SendMessageW(c, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

}  // namespace

// Gives the finished widget its first text and ties its signals to messages for the parent. Call
// it once per control, after w.widget is set: a second call would connect the slots again and
// double each notification.
void ConnectControl(WindowObj& w)
{
    const HWND h = w.hwnd;
    QWidget* q = w.widget;
    // The text given at creation.
    if (w.cls->kind != WidgetKind::Plain && !w.text.empty()) {
        // The text goes in silently and before the connections below, so the parent hears nothing
        // of it.
        Silent quiet(St(w));
        SetWidgetText(q, QString::fromStdWString(w.text));
    }
    auto with = [h](auto f) { return ForLiveControl(h, f); };
    if (auto* b = qobject_cast<QAbstractButton*>(q)) {
        // An owner-drawn button shows its pressed look through ODS_SELECTED, which is read at
        // paint time, so both press and release must cause a repaint.
        auto repaint = [h] { InvalidateRect(h, nullptr, FALSE); };
        QObject::connect(b, &QAbstractButton::pressed, repaint);
        QObject::connect(b, &QAbstractButton::released, repaint);
        QObject::connect(b, &QAbstractButton::clicked, with([](WindowObj& x, bool) {
            State& s = St(x);
            const DWORD t = ButtonType(x);
            auto* btn = qobject_cast<QAbstractButton*>(x.widget.data());
            // Qt has already toggled the button by now, so an automatic check box just takes over
            // its state.
            if (t == BS_AUTOCHECKBOX) s.check = btn->isChecked() ? 1 : 0;
            else if (t == BS_AUTO3STATE) s.check = (s.check + 1) % 3;
            else if (t == BS_AUTORADIOBUTTON) {
                s.check = 1;
                // The rest of the group is cleared before BN_CLICKED goes out, so a handler that
                // reads the buttons finds one choice.
                ClearRadioGroup(x.hwnd);
            }
            // Buttons that do not check themselves keep their state until the program sets it.
            Silent quiet(s);
            // Writes the stored state back over Qt's own toggle. For a BS_CHECKBOX holding 0, Qt
            // has just ticked the box and this clears it again. The check box goes first because
            // setChecked knows only two states.
            if (auto* cb = qobject_cast<QCheckBox*>(btn)) cb->setCheckState(QtCheck(s.check));
            else if (btn->isCheckable()) btn->setChecked(s.check != 0);
            NotifyParent(x, BN_CLICKED);
        }));
    } else if (auto* e = qobject_cast<QLineEdit*>(q)) {
        QObject::connect(e, &QLineEdit::textChanged, with([](WindowObj& x, const QString& t) {
            // The window's text is brought up to date before the notices, so it is current when
            // the parent's handler runs. EN_UPDATE comes before EN_CHANGE, as in Windows.
            x.text = t.toStdWString();
            NotifyParent(x, EN_UPDATE);
            NotifyParent(x, EN_CHANGE);
        }));
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(q)) {
        // The text is not copied to the window object here; WM_GETTEXT reads it from the widget.
        QObject::connect(p, &QPlainTextEdit::textChanged, with([](WindowObj& x) {
            NotifyParent(x, EN_UPDATE);
            NotifyParent(x, EN_CHANGE);
        }));
    } else if (auto* l = qobject_cast<QListWidget*>(q)) {
        QObject::connect(l, &QListWidget::currentRowChanged, with([](WindowObj& x, int) {
            // A list box without LBS_NOTIFY keeps selections and double clicks to itself.
            if (x.style & LBS_NOTIFY) NotifyParent(x, LBN_SELCHANGE);
        }));
        QObject::connect(l, &QListWidget::itemDoubleClicked, with([](WindowObj& x, QListWidgetItem*) {
            if (x.style & LBS_NOTIFY) NotifyParent(x, LBN_DBLCLK);
        }));
        QObject::connect(l, &QListWidget::itemClicked, with([](WindowObj& x, QListWidgetItem* item) {
            auto* list = qobject_cast<QListWidget*>(x.widget.data());
            // A list that serves a combo box passes the clicked row on, whether or not it has
            // LBS_NOTIFY.
            if (St(x).comboOwner && list && item) ComboListClicked(x.hwnd, list->row(item));
        }));
    } else if (auto* c = qobject_cast<QComboBox*>(q)) {
        // Qt raises activated only for a choice by the user, even of the row already current, so
        // selections made by the program do not arrive here.
        QObject::connect(c, &QComboBox::activated, with([](WindowObj& x, int index) {
            // The choice is recorded before the parent is told of it.
            ComboSelect(x, index);
            NotifyParent(x, CBN_SELCHANGE);
            NotifyParent(x, CBN_SELENDOK);
        }));
    } else if (auto* sb = qobject_cast<QScrollBar*>(q)) {
        ConnectScrollBar(h, sb);
    } else if (auto* sl = qobject_cast<QSlider*>(q)) {
        ConnectSlider(h, sl);
    } else if (auto* t = qobject_cast<QTabBar*>(q)) {
        // Qt raises this for changes made by the program as well; only a Silent around such a
        // change keeps the parent from hearing of it.
        QObject::connect(t, &QTabBar::currentChanged, with([](WindowObj& x, int) {
            NMHDR hdr{nullptr, 0, TCN_SELCHANGE};
            NotifyParentNm(x, &hdr);
        }));
    } else if (auto* tv = qobject_cast<QTreeWidget*>(q)) {
        ConnectTreeWidget(w, tv);
    }
    if (w.cls->kind == WidgetKind::ComboBox) CreateComboChildren(w);
}

}  // namespace ui::detail
