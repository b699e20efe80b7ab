// Dialogs from templates in code: modal loops, data exchange, keys, routing of notifications.
#include "base/ComError.h"
#include "ui/Button.h"
#include "ui/ClientDC.h"
#include "ui/ComboBox.h"
#include "ui/ListCtrl.h"
#include "ui/WinApp.h"
#include "ui/DataExchange.h"
#include "ui/Dialog.h"
#include "ui/Edit.h"
#include "ui/ListBox.h"
#include "ui/ProgressCtrl.h"
#include "ui/ScrollBar.h"
#include "ui/TabCtrl.h"
#include "ui/TreeCtrl.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QRadioButton>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int IDC_NAME = 1001;
constexpr int IDC_AGE = 1002;
constexpr int IDC_CHECK = 1003;
constexpr int IDC_LIST = 1004;
constexpr int IDC_COUNT = 1005;
constexpr UINT IDD_PERSON = 9001;
constexpr UINT WM_STEP = WM_USER + 40;

CDialogTemplate PersonTemplate()
{
    CDialogTemplate t(L"Person", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 200, 120);
    t.LText(L"&Name:", IDC_STATIC, 7, 9, 40, 8)
        .EditText(IDC_NAME, 50, 7, 100, 14, ES_AUTOHSCROLL)
        .LText(L"Age:", IDC_STATIC, 7, 27, 40, 8)
        .EditText(IDC_AGE, 50, 25, 40, 14)
        .AutoCheckBox(L"Active", IDC_CHECK, 50, 43, 60, 10)
        .ListBox(IDC_LIST, 50, 56, 100, 30)
        .DefPushButton(L"OK", IDOK, 90, 99, 50, 14)
        .PushButton(L"Cancel", IDCANCEL, 143, 99, 50, 14);
    return t;
}

class PersonDlg : public CDialog {
public:
    explicit PersonDlg(CWnd* parent = nullptr) : CDialog(IDD_PERSON, parent) {}
    CString m_name = L"Ann";
    int m_age = 30;
    int m_active = 1;
    std::vector<std::function<void(PersonDlg&)>> steps; // run one by one from the loop
    std::vector<std::string> log;
    BOOL ownerEnabledInside = TRUE;
    HWND owner = nullptr;

protected:
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Text(dx, IDC_NAME, m_name);
        DDX_Text(dx, IDC_AGE, m_age);
        DDV_MinMaxInt(dx, m_age, 0, 150);
        DDX_Check(dx, IDC_CHECK, m_active);
    }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        if (owner)
            ownerEnabledInside = ::IsWindowEnabled(owner);
        log.push_back("init");
        PostMessage(WM_STEP);
        return TRUE;
    }
    afx_msg LRESULT OnStep(WPARAM, LPARAM)
    {
        if (steps.empty())
            return 0;
        auto step = steps.front();
        steps.erase(steps.begin());
        step(*this);
        if (::IsWindow(m_hWnd))
            PostMessage(WM_STEP);
        return 0;
    }
    afx_msg void OnListChange() { log.push_back("list"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PersonDlg, CDialog)
    ON_MESSAGE(WM_STEP, OnStep)
    ON_LBN_SELCHANGE(IDC_LIST, OnListChange)
END_MESSAGE_MAP()

struct Registered {
    Registered() { AfxRegisterDialogTemplate(IDD_PERSON, PersonTemplate()); }
} registered;

void Type(UINT vk)
{
    keybd_event(static_cast<BYTE>(vk), 0, 0, 0);
    keybd_event(static_cast<BYTE>(vk), 0, KEYEVENTF_KEYUP, 0);
}

TEST(Dialog, ModalDialogExchangesDataAndEndsWithOk)
{
    CWnd owner;
    ASSERT_TRUE(
        owner.CreateEx(0, nullptr, L"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 400, 300, nullptr, nullptr));
    PersonDlg dlg(&owner);
    dlg.owner = owner.m_hWnd;
    dlg.steps.push_back([](PersonDlg& d) {
        CString text;
        d.GetDlgItemText(IDC_NAME, text);
        EXPECT_STREQ(text.GetString(), L"Ann"); // the members went into the controls first
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_CHECK), 1u);
        d.SetDlgItemText(IDC_NAME, L"Bob");
        d.SetDlgItemText(IDC_AGE, L"41");
        // A click on the check box goes through the button itself.
        static_cast<CButton*>(d.GetDlgItem(IDC_CHECK))->Click();
        auto* list = static_cast<CListBox*>(d.GetDlgItem(IDC_LIST));
        list->AddString(L"two");
        list->AddString(L"one");
        EXPECT_EQ(list->GetCount(), 2);
        static_cast<CButton*>(d.GetDlgItem(IDOK))->Click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(dlg.m_name.GetString(), L"Bob");
    EXPECT_EQ(dlg.m_age, 41);
    EXPECT_EQ(dlg.m_active, 0);
    EXPECT_FALSE(dlg.ownerEnabledInside);
    EXPECT_TRUE(::IsWindowEnabled(owner));
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

// A palette ended while it was active hands the activation to its owner, so that a box
// opened next without a parent holds that frame as on Windows: no click reaches the frame
// under the box.
TEST(Dialog, AModalDialogWithoutParentHoldsTheOwnerOfTheEndedActivePalette)
{
    CWnd frame;
    ASSERT_TRUE(
        frame.CreateEx(0, nullptr, L"Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 400, 300, nullptr, nullptr));
    PersonDlg palette(&frame);
    ASSERT_TRUE(palette.Create(IDD_PERSON, &frame));
    palette.ShowWindow(SW_SHOW);
    ASSERT_EQ(::GetActiveWindow(), palette.m_hWnd);
    palette.EndDialog(IDOK);
    EXPECT_FALSE(palette.IsWindowVisible());
    EXPECT_EQ(::GetActiveWindow(), frame.m_hWnd);

    PersonDlg box;
    box.owner = frame.m_hWnd;
    box.steps.push_back([](PersonDlg& d) { static_cast<CButton*>(d.GetDlgItem(IDCANCEL))->Click(); });
    EXPECT_EQ(box.DoModal(), IDCANCEL);
    EXPECT_FALSE(box.ownerEnabledInside);
    EXPECT_TRUE(::IsWindowEnabled(frame));

    // An owner that is itself hidden takes nothing over.
    palette.ShowWindow(SW_SHOW);
    frame.ShowWindow(SW_HIDE);
    palette.EndDialog(IDOK);
    EXPECT_EQ(::GetActiveWindow(), nullptr);
    palette.DestroyWindow();
}

// A window that goes takes the boxes it owns with it; a modal box among them ends its loop
// rather than wait for an answer from a window that is gone.
TEST(Dialog, AModalDialogDestroyedWithItsOwnerEndsItsLoop)
{
    CWnd notice;
    ASSERT_TRUE(notice.CreateEx(0, nullptr, L"Notice", WS_POPUP | WS_VISIBLE, 10, 10, 200, 50, nullptr, nullptr));
    ASSERT_EQ(::GetActiveWindow(), notice.m_hWnd);
    PersonDlg box;
    box.owner = notice.m_hWnd;
    box.steps.push_back([&notice](PersonDlg&) { notice.DestroyWindow(); });
    // Where the loop outlived its window, this ends it with a result of its own.
    QObject guard;
    QTimer::singleShot(30000, &guard, [&box] { box.EndModalLoop(-2); });
    EXPECT_EQ(box.DoModal(), IDABORT);
    EXPECT_FALSE(box.ownerEnabledInside);
    EXPECT_EQ(box.m_hWnd, nullptr);
    EXPECT_EQ(notice.m_hWnd, nullptr);
}

// A handler that throws inside a modal loop ends its message only: the loop runs on, the
// dialog ends as the user ends it, and its window ends cleanly afterwards.
TEST(Dialog, AnExceptionInAHandlerNeverLeavesTheModalLoop)
{
    struct Case {
        const char* name;
        std::function<void()> thrower;
    };
    const Case cases[] = {
        {"a component's failure", [] { throw _com_error(E_INVALIDARG); }},
        {"a standard exception", [] { throw std::out_of_range("row 7"); }},
        {"anything else", [] { throw 42; }},
    };
    for (const Case& c : cases) {
        PersonDlg dlg;
        dlg.steps.push_back([&c](PersonDlg&) { c.thrower(); });
        dlg.steps.push_back([](PersonDlg& d) { d.log.push_back("after"); });
        dlg.steps.push_back([](PersonDlg& d) { static_cast<CButton*>(d.GetDlgItem(IDOK))->Click(); });
        // The step that throws posts no next one: the timer goes on from there.
        QObject guard;
        QTimer::singleShot(200, &guard, [&dlg] {
            if (::IsWindow(dlg.m_hWnd))
                dlg.PostMessage(WM_STEP);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK) << c.name;
        EXPECT_EQ(dlg.log.back(), "after") << c.name;
        EXPECT_EQ(dlg.m_hWnd, nullptr) << c.name;
        dlg.EndModalLoop(IDABORT); // no loop left behind to end
    }
}

TEST(Dialog, FailedValidationKeepsTheDialogOpenAndEscapeCancels)
{
    PersonDlg dlg;
    dlg.m_name = L"Eve";
    dlg.steps.push_back([](PersonDlg& d) {
        d.SetDlgItemText(IDC_AGE, L"900");
        d.SendMessage(WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(::IsWindow(d.m_hWnd)); // still open: the age is out of range
        EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(IDC_AGE));
        d.SetDlgItemText(IDC_AGE, L"x");
    });
    dlg.steps.push_back([](PersonDlg& d) {
        d.GetDlgItem(IDC_NAME)->SetFocus();
        Type(VK_ESCAPE); // the dialog's keys: Escape is Cancel
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_age, 900); // the first exchange stored the value before the check failed
}

TEST(Dialog, EnterPressesTheDefaultButtonAndTabMovesFocus)
{
    PersonDlg dlg;
    dlg.steps.push_back([](PersonDlg& d) {
        EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(IDC_NAME)); // the first tab stop has the focus
        Type(VK_TAB);
        EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(IDC_AGE));
        keybd_event(VK_SHIFT, 0, 0, 0);
        Type(VK_TAB);
        keybd_event(VK_SHIFT, 0, KEYEVENTF_KEYUP, 0);
        EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(IDC_NAME));
        Type('Z');
        Type(VK_RETURN);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(dlg.m_name.GetString(), L"z"); // tabbing into an edit selects its text
}

constexpr int IDC_CHOICE = 1006;

// A drop-down list and the two buttons; its steps run one by one from the modal loop.
class ChoiceDlg : public CDialog {
public:
    ChoiceDlg() : CDialog(Template()) {}
    std::vector<std::function<void(ChoiceDlg&)>> steps;
    int chosen = -1;

    static CDialogTemplate Template()
    {
        CDialogTemplate t(L"Choice", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 160, 80);
        t.ComboBox(IDC_CHOICE, 7, 7, 80, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)
            .DefPushButton(L"OK", IDOK, 50, 59, 50, 14)
            .PushButton(L"Cancel", IDCANCEL, 103, 59, 50, 14);
        return t;
    }

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        auto* box = static_cast<CComboBox*>(GetDlgItem(IDC_CHOICE));
        for (const wchar_t* item : {L"one", L"two", L"three"})
            box->AddString(item);
        box->SetCurSel(0);
        box->SetFocus();
        PostMessage(WM_STEP);
        return FALSE;
    }
    void OnOK() override
    {
        chosen = static_cast<CComboBox*>(GetDlgItem(IDC_CHOICE))->GetCurSel();
        CDialog::OnOK();
    }
    afx_msg LRESULT OnStep(WPARAM, LPARAM)
    {
        if (steps.empty())
            return 0;
        auto step = steps.front();
        steps.erase(steps.begin());
        step(*this);
        if (::IsWindow(m_hWnd))
            PostMessage(WM_STEP);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ChoiceDlg, CDialog)
    ON_MESSAGE(WM_STEP, OnStep)
END_MESSAGE_MAP()

TEST(Dialog, ReturnAndEscapeInADroppedListCloseOnlyTheList)
{
    ChoiceDlg dlg;
    auto box = [](ChoiceDlg& d) { return static_cast<CComboBox*>(d.GetDlgItem(IDC_CHOICE)); };
    auto keyDown = [](HWND to, UINT vk) {
        MSG m{};
        m.hwnd = to;
        m.message = WM_KEYDOWN;
        m.wParam = vk;
        return m;
    };
    dlg.steps.push_back([&](ChoiceDlg& d) {
        box(d)->ShowDropDown(TRUE);
        box(d)->SetCurSel(1);
        for (const UINT vk : {static_cast<UINT>(VK_ESCAPE), static_cast<UINT>(VK_RETURN)}) {
            MSG m = keyDown(box(d)->m_hWnd, vk);
            EXPECT_FALSE(d.IsDialogMessage(&m)) << "the dropped list's key " << vk;
        }
        EXPECT_TRUE(::IsWindowVisible(d.m_hWnd));
        box(d)->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
        EXPECT_FALSE(box(d)->GetDroppedState());
        EXPECT_EQ(box(d)->GetCurSel(), 1);
        MSG m = keyDown(box(d)->m_hWnd, VK_RETURN);
        EXPECT_TRUE(d.IsDialogMessage(&m)) << "with the list up, Return is the default button's";
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.chosen, 1);
}

TEST(Dialog, MissingTemplateFailsCleanly)
{
    CDialog dlg(4242u);
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_FALSE(dlg.Create(4242u));
}

// A button class that handles its own click (reflected) before the parent sees it.
class SelfCounting : public CButton {
public:
    int clicks = 0;

protected:
    afx_msg BOOL OnClicked()
    {
        ++clicks;
        return FALSE; // the parent gets the notification too
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SelfCounting, CButton)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

class Modeless : public CDialog {
public:
    Modeless() : CDialog(PersonTemplate()) {}
    int okClicks = 0;
    int scrolls = 0;
    int lastCode = -1;
    SelfCounting ok;

protected:
    afx_msg void OnOkClicked() { ++okClicks; }
    afx_msg void OnVScroll(UINT code, UINT, CScrollBar*)
    {
        ++scrolls;
        lastCode = static_cast<int>(code);
    }
    void OnOK() override {}
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Modeless, CDialog)
    ON_BN_CLICKED(IDOK, OnOkClicked)
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

TEST(Dialog, ModelessDialogSubclassesItemsAndRoutesNotifications)
{
    Modeless dlg;
    const CDialogTemplate t = PersonTemplate();
    ASSERT_TRUE(dlg.CreateIndirect(&t));
    dlg.ShowWindow(SW_SHOW);
    ASSERT_TRUE(dlg.ok.SubclassDlgItem(IDOK, &dlg));
    EXPECT_EQ(CWnd::FromHandle(::GetDlgItem(dlg, IDOK)), &dlg.ok);
    dlg.ok.Click();
    EXPECT_EQ(dlg.ok.clicks, 1);
    EXPECT_EQ(dlg.okClicks, 1);
    // Dialog units follow the dialog font: 50 units wide is more than 50 pixels here.
    CRect r;
    dlg.ok.GetWindowRect(&r);
    EXPECT_GT(r.Width(), 60);
    RECT units{0, 0, 4, 8};
    dlg.MapDialogRect(&units);
    EXPECT_GT(units.right, 3);
    EXPECT_GT(units.bottom, 10);

    CScrollBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(300, 10, 317, 110), &dlg, 2001));
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 20, 0};
    bar.SetScrollInfo(&si);
    EXPECT_EQ(bar.GetScrollPos(), 20);
    EXPECT_EQ(bar.SetScrollPos(200), 20);
    EXPECT_EQ(bar.GetScrollPos(), 90); // clamped to max - page + 1
    bar.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    dlg.DestroyWindow();
    EXPECT_EQ(dlg.ok.m_hWnd, nullptr);
}

TEST(Dialog, StandardControlsAnswerTheirMessages)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, L"Host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT, CRect(5, 5, 150, 25), &host, 1));
    EXPECT_EQ(combo.AddString(L"pear"), 0);
    EXPECT_EQ(combo.AddString(L"apple"), 0);
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    combo.SetCurSel(1);
    CString text;
    combo.GetLBText(combo.GetCurSel(), text);
    EXPECT_STREQ(text.GetString(), L"pear");
    EXPECT_EQ(combo.FindStringExact(-1, L"APPLE"), 0);
    combo.SetItemHeight(-1, 17);
    EXPECT_EQ(combo.GetItemHeight(-1), 17);

    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, CRect(5, 40, 200, 55), &host, 2));
    progress.SetRange32(0, 50);
    EXPECT_EQ(progress.SetPos(20), 0);
    progress.SetStep(40);
    progress.StepIt();
    EXPECT_EQ(progress.GetPos(), 10); // wraps past the end as Windows does

    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(5, 60, 300, 90), &host, 3));
    tabs.InsertItem(0, L"First");
    tabs.InsertItem(1, L"Second");
    EXPECT_EQ(tabs.GetItemCount(), 2);
    EXPECT_EQ(tabs.SetCurSel(1), 0);
    EXPECT_EQ(tabs.GetCurSel(), 1);

    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(5, 100, 200, 250), &host, 4));
    HTREEITEM root = tree.InsertItem(L"Study");
    HTREEITEM series = tree.InsertItem(L"Series 1", root);
    tree.SetItemData(series, 77);
    EXPECT_EQ(tree.GetChildItem(root), series);
    EXPECT_EQ(tree.GetItemData(series), 77u);
    EXPECT_STREQ(tree.GetItemText(series).GetString(), L"Series 1");
    EXPECT_TRUE(tree.DeleteItem(root));
    EXPECT_EQ(tree.GetCount(), 0u);
    EXPECT_EQ(tree.GetItemData(series), 0u); // a deleted item is unknown, not a crash
}

} // namespace

namespace {

// An owner-drawn button that draws itself: the parent's WM_DRAWITEM is reflected to it.
class Swatch : public CButton {
public:
    int draws = 0;
    UINT lastState = 0;
    void DrawItem(LPDRAWITEMSTRUCT dis) override
    {
        ++draws;
        lastState = dis->itemState;
        CDC* dc = CDC::FromHandle(dis->hDC);
        dc->FillSolidRect(&dis->rcItem, (dis->itemState & ODS_SELECTED) ? RGB(0, 0, 200) : RGB(200, 0, 0));
    }
};

class DrawHost : public CWnd {
public:
    int parentDraws = 0;

protected:
    afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT dis)
    {
        if (id != 11) {
            CWnd::OnDrawItem(id, dis); // the base hands it back to the control
            return;
        }
        ++parentDraws;
        CDC::FromHandle(dis->hDC)->FillSolidRect(&dis->rcItem, RGB(0, 160, 0));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DrawHost, CWnd)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

TEST(Dialog, OwnerDrawnButtonsArePaintedThroughDrawItem)
{
    DrawHost host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, L"Host", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    CButton plain;
    ASSERT_TRUE(plain.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 60, 40), &host, 11));
    Swatch swatch;
    ASSERT_TRUE(swatch.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(80, 10, 130, 40), &host, 12));
    plain.UpdateWindow();
    swatch.UpdateWindow();
    EXPECT_GE(host.parentDraws, 1); // the plain button asks its parent
    EXPECT_GE(swatch.draws, 1);     // the swatch handles the reflected message itself
    CDC* a = plain.GetDC();
    EXPECT_EQ(a->GetPixel(5, 5), RGB(0, 160, 0));
    plain.ReleaseDC(a);
    CDC* b = swatch.GetDC();
    EXPECT_EQ(b->GetPixel(5, 5), RGB(200, 0, 0));
    swatch.SetState(TRUE); // pressed: drawn again in the pressed look
    swatch.UpdateWindow();
    EXPECT_TRUE(swatch.lastState & ODS_SELECTED);
    EXPECT_EQ(b->GetPixel(5, 5), RGB(0, 0, 200));
    swatch.ReleaseDC(b);
}

// A dialog that subclasses its first tab stop while it initialises: the focus still goes to
// that control, through the object that now owns it (AddressSanitizer checks the hand-over).
class SubclassingDialog : public CDialog {
public:
    explicit SubclassingDialog(const CDialogTemplate& t) : CDialog(t) {}
    CEdit name;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        name.SubclassDlgItem(IDC_NAME, this);
        return TRUE;
    }
};

TEST(Dialog, InitialisationMaySubclassTheFirstTabStop)
{
    const CDialogTemplate t = PersonTemplate();
    SubclassingDialog dialog(t);
    ASSERT_TRUE(dialog.CreateIndirect(&t, nullptr));
    ASSERT_NE(dialog.name.GetSafeHwnd(), nullptr);
    EXPECT_EQ(::GetFocus(), dialog.name.GetSafeHwnd());
    dialog.DestroyWindow();
}

} // namespace

// Radio buttons exclude each other within a WS_GROUP group only, in state and on screen.
bool ShownChecked(const wchar_t* text)
{
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* radio = qobject_cast<QRadioButton*>(widget); radio && radio->text() == QString::fromWCharArray(text))
            return radio->isChecked();
    ADD_FAILURE() << "no radio button " << QString::fromWCharArray(text).toStdString();
    return false;
}

TEST(Dialog, AutomaticRadioButtonsExcludeEachOtherWithinTheirGroupOnly)
{
    CDialogTemplate t(L"Groups", DS_MODALFRAME | WS_POPUP | WS_CAPTION, 0, 0, 200, 80);
    t.AutoRadioButton(L"Exam", 2001, 7, 7, 60, 10, WS_GROUP)
        .AutoRadioButton(L"All", 2002, 7, 20, 60, 10)
        .AutoRadioButton(L"Patient", 2003, 7, 33, 60, 10)
        .AutoRadioButton(L"List", 2004, 90, 7, 60, 10, WS_GROUP)
        .AutoRadioButton(L"Next", 2005, 90, 20, 60, 10)
        .DefPushButton(L"OK", IDOK, 90, 60, 50, 14);
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(&t));
    dlg.ShowWindow(SW_SHOW);
    dlg.CheckRadioButton(2001, 2003, 2001);
    dlg.CheckRadioButton(2004, 2005, 2004);
    EXPECT_TRUE(ShownChecked(L"Exam"));
    EXPECT_TRUE(ShownChecked(L"List"));

    static_cast<CButton*>(dlg.GetDlgItem(2005))->Click();
    EXPECT_EQ(dlg.GetCheckedRadioButton(2001, 2003), 2001);
    EXPECT_EQ(dlg.GetCheckedRadioButton(2004, 2005), 2005);
    EXPECT_EQ(dlg.IsDlgButtonChecked(2004), 0u);
    EXPECT_TRUE(ShownChecked(L"Exam"));
    EXPECT_FALSE(ShownChecked(L"List"));

    static_cast<CButton*>(dlg.GetDlgItem(2003))->Click();
    static_cast<CButton*>(dlg.GetDlgItem(2003))->Click(); // a second click keeps it checked
    EXPECT_EQ(dlg.GetCheckedRadioButton(2001, 2003), 2003);
    EXPECT_EQ(dlg.IsDlgButtonChecked(2001), 0u);
    EXPECT_FALSE(ShownChecked(L"Exam"));
    EXPECT_TRUE(ShownChecked(L"Patient"));
    EXPECT_EQ(dlg.GetCheckedRadioButton(2004, 2005), 2005);
    dlg.DestroyWindow();
}

// A list view made without scrolling shows no scroll bar however many items it holds.
// A template names a group box before the controls it holds, which puts the box first in the
// stacking; the controls must still show above it and take the mouse, as they do on Windows.
TEST(Dialog, AGroupBoxNamedFirstNeverCoversTheControlsInsideIt)
{
    constexpr int kGroup = 3101, kEdit = 3102;
    CDialogTemplate t(L"Group", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 160, 80);
    t.GroupBox(L"Note", kGroup, 7, 7, 146, 66).EditText(kEdit, 20, 25, 100, 14);
    CDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(&t, nullptr));
    dialog.ShowWindow(SW_SHOW);
    for (const bool groupRaised : {false, true}) {
        SCOPED_TRACE(groupRaised);
        if (groupRaised)
            ::SetWindowPos(dialog.GetDlgItem(kGroup)->GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        AfxPumpPendingMessages();
        CRect edit;
        dialog.GetDlgItem(kEdit)->GetWindowRect(&edit);
        const QWidget* under = QApplication::widgetAt(edit.CenterPoint().x, edit.CenterPoint().y);
        ASSERT_NE(under, nullptr);
        EXPECT_EQ(qobject_cast<const QGroupBox*>(under), nullptr);
        EXPECT_TRUE(qobject_cast<const QLineEdit*>(under) != nullptr ||
                    qobject_cast<const QLineEdit*>(under->parentWidget()) != nullptr)
            << under->metaObject()->className();
    }
    dialog.DestroyWindow();
}

TEST(Dialog, ListViewWithoutScrollingShowsNoScrollBars)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, L"Host", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr));
    for (const DWORD style : {DWORD(0), LVS_NOSCROLL}) {
        SCOPED_TRACE(style);
        CListCtrl list;
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | style, CRect(0, 0, 120, 60), &host, 3001));
        list.InsertColumn(0, L"Name", LVCFMT_LEFT, 400);
        for (int i = 0; i < 40; ++i)
            list.InsertItem(i, L"an item with a long text");
        AfxPumpPendingMessages();
        bool shown = false;
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* bar = qobject_cast<QScrollBar*>(widget); bar && bar->isVisible())
                shown = true;
        EXPECT_EQ(shown, style == 0);
        list.DestroyWindow();
    }
    host.DestroyWindow();
}

// A right click that no window takes becomes WM_CONTEXTMENU at the screen point, handed from a
// child to its parent.
class MenuOwner : public CWnd {
public:
    std::vector<CPoint> asked;
    HWND from = nullptr;

protected:
    afx_msg void OnContextMenu(CWnd* window, CPoint point)
    {
        from = window != nullptr ? window->GetSafeHwnd() : nullptr;
        asked.push_back(point);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MenuOwner, CWnd)
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

TEST(Dialog, UnhandledRightClickAsksForTheContextMenu)
{
    MenuOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, L"Owner", WS_POPUP | WS_VISIBLE, 100, 50, 300, 200, nullptr, nullptr));
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, L"Child", WS_CHILD | WS_VISIBLE, CRect(20, 10, 120, 110), &owner, 7));
    child.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(5, 6));
    ASSERT_EQ(owner.asked.size(), 1u);
    CPoint expected(5, 6);
    child.ClientToScreen(&expected);
    EXPECT_EQ(owner.asked[0], expected);
    EXPECT_EQ(owner.from, child.GetSafeHwnd());
    child.DestroyWindow();
    owner.DestroyWindow();
}

// A click into a list view is the window's message first; the list's own handling, which
// selects the row, is its default processing.
class ClickedList : public CListCtrl {
public:
    std::vector<CPoint> pressed;

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point)
    {
        pressed.push_back(point);
        CListCtrl::OnLButtonDown(flags, point);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClickedList, CListCtrl)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

TEST(Dialog, ClicksIntoAListViewReachItsWindowAndSelect)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, L"Host", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr));
    ClickedList list;
    ASSERT_TRUE(
        list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_NOCOLUMNHEADER, CRect(10, 10, 210, 210), &host, 3002));
    list.InsertColumn(0, L"Name", LVCFMT_LEFT, 180);
    for (int i = 0; i < 5; ++i)
        list.InsertItem(i, L"row");
    AfxPumpPendingMessages();
    CRect row;
    ASSERT_TRUE(list.GetItemRect(2, &row, LVIR_BOUNDS));
    QWidget* viewport = nullptr;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(widget); area && area->isVisible())
            viewport = area->viewport();
    ASSERT_NE(viewport, nullptr);
    const QPoint inRow = viewport->mapFromGlobal(QPoint(0, 0)) + [&] {
        CPoint at = row.CenterPoint();
        list.ClientToScreen(&at);
        return QPoint(at.x, at.y);
    }();
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, inRow);
    AfxPumpPendingMessages();
    ASSERT_EQ(list.pressed.size(), 1u);
    EXPECT_EQ(list.pressed[0], row.CenterPoint());
    EXPECT_EQ(list.GetItemState(2, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));
    list.DestroyWindow();
    host.DestroyWindow();
}

TEST(Dialog, ADialogLeftGivesTheFocusBackToItsControlWhenActivatedAgain)
{
    const auto none = [](CDialog&) {};
    const auto activate = [](CDialog& d) {
        d.ShowWindow(SW_SHOW);
        ::SetActiveWindow(d);
    };
    struct Case {
        const char* name;
        std::function<void(CDialog&, CWnd&)> leave; // the dialog left, another window active
        std::function<void(CDialog&)> spoil;        // what may happen to the control meanwhile
        std::function<void(CDialog&)> back;         // the dialog taken up again
        bool restored;                              // the control has the focus again
    };
    const std::vector<Case> cases = {
        {"another window activated", [](CDialog&, CWnd& other) { ::SetActiveWindow(other); }, none, activate, true},
        {"the dialog hidden",
         [](CDialog& d, CWnd& other) {
             d.ShowWindow(SW_HIDE);
             ::SetFocus(other);
         },
         none, activate, true},
        {"shown and given the focus itself", [](CDialog& d, CWnd&) { d.ShowWindow(SW_HIDE); }, none,
         [&](CDialog& d) {
             activate(d);
             ::SetFocus(d);
         },
         true},
        {"the control hidden meanwhile", [](CDialog& d, CWnd&) { d.ShowWindow(SW_HIDE); },
         [](CDialog& d) { d.GetDlgItem(IDC_LIST)->ShowWindow(SW_HIDE); }, activate, false},
        {"the control disabled meanwhile", [](CDialog&, CWnd& other) { ::SetActiveWindow(other); },
         [](CDialog& d) { d.GetDlgItem(IDC_LIST)->EnableWindow(FALSE); }, activate, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Modeless dlg;
        const CDialogTemplate t = PersonTemplate();
        ASSERT_TRUE(dlg.CreateIndirect(&t));
        dlg.ShowWindow(SW_SHOW);
        CWnd other;
        ASSERT_TRUE(other.CreateEx(0, nullptr, L"Other", WS_POPUP | WS_VISIBLE, 400, 0, 100, 100, nullptr, nullptr));
        ::SetActiveWindow(dlg);
        dlg.GetDlgItem(IDC_LIST)->SetFocus();
        c.leave(dlg, other);
        EXPECT_NE(::GetFocus(), dlg.GetDlgItem(IDC_LIST)->m_hWnd);
        c.spoil(dlg);
        c.back(dlg);
        if (c.restored)
            EXPECT_EQ(::GetFocus(), dlg.GetDlgItem(IDC_LIST)->m_hWnd);
        else
            EXPECT_EQ(::GetFocus(), dlg.m_hWnd) << "the dialog itself, as before";
        // The focus given to the dialog goes to its control that had it last.
        dlg.GetDlgItem(IDC_NAME)->SetFocus();
        ::SetFocus(dlg);
        EXPECT_EQ(::GetFocus(), dlg.GetDlgItem(IDC_NAME)->m_hWnd);
        other.DestroyWindow();
        dlg.DestroyWindow();
    }
}

// A dialog made for a larger screen opens at the size of its monitor's work area, with scroll
// bars over what it holds: the bar and the wheel bring its lowest buttons into view, and its
// controls are drawn only within its client area. One that fits keeps its size and no bars.
TEST(Dialog, ADialogLargerThanTheWorkAreaScrollsItsControlsIntoView)
{
    MONITORINFO mi{sizeof(mi), {}, {}, 0};
    ASSERT_TRUE(::GetMonitorInfoW(::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTONEAREST), &mi));
    const CRect work(mi.rcWork);
    for (const bool tall : {true, false}) {
        SCOPED_TRACE(tall ? "tall" : "fitting");
        // Dialog units are larger than pixels: 2000 of them are past any work area.
        const short height = tall ? 2000 : 100;
        CDialogTemplate t(L"Tall", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 200, height);
        t.LText(L"Top", IDC_STATIC, 7, 7, 40, 8).DefPushButton(L"OK", IDOK, 140, height - 21, 50, 14);
        CDialog dlg;
        ASSERT_TRUE(dlg.CreateIndirect(&t));
        dlg.ShowWindow(SW_SHOW);
        CRect placed;
        dlg.GetWindowRect(&placed);
        EXPECT_GE(placed.left, work.left);
        EXPECT_GE(placed.top, work.top);
        EXPECT_LE(placed.right, work.right);
        EXPECT_LE(placed.bottom, work.bottom);
        EXPECT_EQ((dlg.GetStyle() & WS_VSCROLL) != 0, tall);
        EXPECT_EQ(dlg.GetStyle() & WS_HSCROLL, 0u);
        CWnd* ok = dlg.GetDlgItem(IDOK);
        ASSERT_NE(ok, nullptr);
        CRect client, button;
        dlg.GetClientRect(&client);
        const auto okInView = [&] {
            ok->GetWindowRect(&button);
            dlg.ScreenToClient(&button);
            return button.top >= 0 && button.bottom <= client.bottom;
        };
        EXPECT_EQ(okInView(), !tall);
        if (tall) {
            // The wheel over the dialog scrolls down, the bar's end brings OK up, its start back.
            dlg.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
            EXPECT_GT(dlg.GetScrollPos(SB_VERT), 0);
            dlg.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
            EXPECT_TRUE(okInView()) << button.top << " " << button.bottom << " in " << client.bottom;
            // What lies above the client area is not drawn over the caption.
            CWnd* label = dlg.GetWindow(GW_CHILD);
            ASSERT_NE(label, nullptr);
            CRect top;
            label->GetWindowRect(&top);
            dlg.ScreenToClient(&top);
            EXPECT_LT(top.bottom, 0);
            dlg.SendMessage(WM_VSCROLL, SB_TOP, 0);
            EXPECT_EQ(dlg.GetScrollPos(SB_VERT), 0);
            label->GetWindowRect(&top);
            dlg.ScreenToClient(&top);
            EXPECT_GT(top.top, 0);
        }
        dlg.DestroyWindow();
    }
}

// Dialogs written for Windows give a drop-down box the height of its face and its dropped list
// together. The box shows only its face, whether its template gives 13 dialog units or the
// list's 100, and its list drops below that face. A simple box shows its list inside its
// rectangle and keeps its height, as does a drop-down box made a little taller than its face.
TEST(Dialog, ADropDownBoxShowsItsFaceHoweverDeepItsTemplate)
{
    constexpr int kShallow = 3201, kDeep = 3202, kEditable = 3203, kSimple = 3204, kBelow = 3205, kNearFace = 3206;
    CDialogTemplate t(L"Boxes", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 200, 160);
    t.ComboBox(kShallow, 7, 7, 80, 13, CBS_DROPDOWNLIST | WS_VSCROLL)
        .ComboBox(kDeep, 100, 7, 80, 100, CBS_DROPDOWNLIST | WS_VSCROLL)
        .ComboBox(kEditable, 7, 30, 80, 100, CBS_DROPDOWN | WS_VSCROLL)
        .ComboBox(kSimple, 100, 30, 80, 60, CBS_SIMPLE)
        .ComboBox(kNearFace, 7, 120, 80, 14, CBS_DROPDOWNLIST | WS_VSCROLL)
        .EditText(kBelow, 100, 24, 80, 14);
    CDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(&t, nullptr));
    dialog.ShowWindow(SW_SHOW);
    auto box = [&dialog](int id) { return static_cast<CComboBox*>(dialog.GetDlgItem(id)); };
    auto height = [&box](int id) {
        CRect r;
        box(id)->GetWindowRect(&r);
        return r.Height();
    };
    // The face is 13 dialog units of the box's font, the dialog's here.
    RECT units{0, 0, 0, 13};
    dialog.MapDialogRect(&units);
    const int face = units.bottom;
    EXPECT_EQ(height(kShallow), face);
    EXPECT_EQ(height(kDeep), face);
    EXPECT_EQ(height(kEditable), face);
    CRect client;
    box(kDeep)->GetClientRect(&client);
    EXPECT_EQ(client.Height(), face);
    RECT simple{0, 0, 0, 60};
    dialog.MapDialogRect(&simple);
    EXPECT_EQ(height(kSimple), simple.bottom);
    // A height with no room for a list row below the face is the face the dialog was laid out with.
    RECT near{0, 0, 0, 14};
    dialog.MapDialogRect(&near);
    EXPECT_EQ(height(kNearFace), near.bottom);

    // The deep box no longer lies over the edit below it; its list drops right under its face.
    CRect deep, below;
    box(kDeep)->GetWindowRect(&deep);
    dialog.GetDlgItem(kBelow)->GetWindowRect(&below);
    EXPECT_LE(deep.bottom, below.top);
    COMBOBOXINFO info{sizeof(info), {}, {}, 0, nullptr, nullptr, nullptr};
    ASSERT_TRUE(GetComboBoxInfo(box(kDeep)->m_hWnd, &info));
    box(kDeep)->AddString(L"one");
    box(kDeep)->ShowDropDown(TRUE);
    CRect list;
    ::GetWindowRect(info.hwndList, &list);
    EXPECT_EQ(list.top, deep.bottom);
    box(kDeep)->ShowDropDown(FALSE);
    // The editable box's text stays inside its face.
    ASSERT_TRUE(GetComboBoxInfo(box(kEditable)->m_hWnd, &info));
    CRect editable, text;
    box(kEditable)->GetWindowRect(&editable);
    ::GetWindowRect(info.hwndItem, &text);
    EXPECT_LE(text.bottom, editable.bottom);

    // A font set later gives the made box the face of that font, never the list's depth.
    CFont large;
    ASSERT_TRUE(large.CreatePointFont(200, L"DejaVu Sans"));
    TEXTMETRICW tm{};
    {
        CClientDC dc(&dialog);
        CFont* old = dc.SelectObject(&large);
        ASSERT_TRUE(dc.GetTextMetrics(&tm));
        dc.SelectObject(old);
    }
    const int largeFace = MulDiv(13, tm.tmHeight, 8);
    ASSERT_GT(largeFace, face);
    box(kEditable)->SetFont(&large);
    EXPECT_EQ(height(kEditable), largeFace);
    ASSERT_TRUE(GetComboBoxInfo(box(kEditable)->m_hWnd, &info));
    ::GetWindowRect(info.hwndItem, &text);
    box(kEditable)->GetWindowRect(&editable);
    EXPECT_LE(text.bottom, editable.bottom);
    EXPECT_GT(text.Height(), face - 6);

    // The program's own sizing afterwards is its own: layouts and themed faces size boxes so.
    box(kDeep)->MoveWindow(100, 7, 120, 40);
    EXPECT_EQ(height(kDeep), 40);
    box(kDeep)->SetItemHeight(-1, 30);
    EXPECT_EQ(height(kDeep), 36);
    box(kDeep)->SetFont(&large);
    EXPECT_EQ(height(kDeep), 36);
    dialog.DestroyWindow();
}
