// The themed edit and the numeric edit: the theme's border around the client area, colours
// by state, value types, ranges, wheel steps and the commit notification.
#include "ControlTestKit.h"
#include "Wendril/EXEdit.h"
#include "Wendril/EXEditTheme.h"
#include "Wendril/EXMaskEdit.h"
#include "Wendril/RImageMap.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kEditId = 300;

CString TextOf(CWnd& w)
{
    CString text;
    w.GetWindowText(text);
    return text;
}

class ThemedEdits : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_theme.m_pImageBorder = m_kit.Face(2);
        m_theme.m_crBk = RGB(230, 230, 200);
        m_theme.m_crReadOnlyBk = RGB(150, 150, 150);
    }
    CControlKit m_kit;
    CEXEditTheme m_theme;
    CTestHost m_host;
};

TEST_F(ThemedEdits, BorderOfTheThemeReplacesTheSystemFrame)
{
    for (const DWORD ex : {0u, static_cast<DWORD>(WS_EX_CLIENTEDGE)}) {
        for (const DWORD style : {0u, static_cast<DWORD>(WS_BORDER)}) {
            CEXEdit edit;
            ASSERT_TRUE(edit.CreateEx(ex, L"Edit", L"", WS_CHILD | WS_VISIBLE | style, CRect(10, 10, 110, 34), &m_host, kEditId));
            edit.SetTheme(&m_theme);
            CRect client;
            edit.GetClientRect(&client);
            EXPECT_EQ(client.Size(), CSize(94, 18)) << style << " " << ex;
            edit.DestroyWindow();
        }
    }
}

TEST_F(ThemedEdits, StateThreeForReadOnlyAndDisabledFields)
{
    struct Case {
        DWORD style;
        bool disable;
        int state;
        COLORREF background;
    };
    for (const Case c : {Case{0, false, 0, RGB(230, 230, 200)}, Case{ES_READONLY, false, 3, RGB(150, 150, 150)},
                         Case{0, true, 3, RGB(150, 150, 150)}}) {
        CEXEdit edit;
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | c.style, CRect(10, 10, 110, 34), &m_host, kEditId));
        edit.SetTheme(&m_theme);
        if (c.disable) edit.EnableWindow(FALSE);
        edit.Invalidate();
        const CScreenShot shot(m_host);
        EXPECT_EQ(shot.At(11, 11), FaceColor(c.state, 2)) << c.style;     // the border picture
        EXPECT_EQ(shot.At(108, 32), FaceColor(c.state, 2)) << c.style;
        EXPECT_EQ(shot.At(100, 22), c.background) << c.style;             // the client's colour
        EXPECT_EQ(shot.Count(CRect(0, 0, 400, 300), RGB(255, 0, 255)), 0);
        edit.DestroyWindow();
    }
}

TEST_F(ThemedEdits, WithoutAThemeTheFieldIsThePlainEdit)
{
    CEdit plain;
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 110, 34), &m_host, 1));
    CEXEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 50, 110, 74), &m_host, 2));
    plain.SetWindowText(L"12.5");
    edit.SetWindowText(L"12.5");
    CRect a, b;
    plain.GetClientRect(&a);
    edit.GetClientRect(&b);
    EXPECT_EQ(a, b);
    const CScreenShot shot(m_host);
    int differ = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 100; ++x) differ += shot.At(10 + x, 10 + y) != shot.At(10 + x, 50 + y);
    EXPECT_EQ(differ, 0);
    // A theme taken away again: the system's border comes back.
    edit.SetTheme(&m_theme);
    edit.SetTheme(static_cast<CEXEditTheme*>(nullptr));
    edit.GetClientRect(&b);
    EXPECT_EQ(a, b);
}

class NumericEdits : public ::testing::Test {
protected:
    CEXMaskEdit* Make(UINT type)
    {
        m_edit.CreateEdit(WS_CHILD | WS_VISIBLE | WS_BORDER, type, CRect(10, 10, 110, 34), &m_host, kEditId);
        return &m_edit;
    }
    CTestHost m_host;
    CEXMaskEdit m_edit;
};

TEST_F(NumericEdits, OddIntegersStayInTheirRange)
{
    CEXMaskEdit* e = Make(5);
    e->SetEditBox(1, 15, 4);
    EXPECT_EQ(TextOf(*e), L"5");
    e->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    EXPECT_EQ(TextOf(*e), L"7");
    e->SetEdit(20, FALSE);
    EXPECT_EQ(TextOf(*e), L"15");
    e->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(TextOf(*e), L"13");
    // The wheel commits each step to the parent.
    EXPECT_EQ(m_host.CountCommands(kEditId, 0), 2);
}

TEST_F(NumericEdits, EnterCommitsARealValueOnce)
{
    CEXMaskEdit* e = Make(2);
    e->SetDecimalPoint(1);
    e->SetEditBox(0.0f, 10.0f, 0.0f);
    EXPECT_EQ(TextOf(*e), L"0.0");
    e->SetFocus();
    PumpMessages();
    e->SetWindowText(L"");
    for (const BYTE vk : {static_cast<BYTE>('3'), static_cast<BYTE>(VK_OEM_PERIOD), static_cast<BYTE>('1'),
                          static_cast<BYTE>('A'), static_cast<BYTE>('4')}) {
        keybd_event(vk, 0, 0, 0);
        keybd_event(vk, 0, KEYEVENTF_KEYUP, 0);
    }
    PumpMessages();
    EXPECT_EQ(TextOf(*e), L"3.14"); // the letter was dropped
    m_host.messages.clear();
    keybd_event(VK_RETURN, 0, 0, 0);
    keybd_event(VK_RETURN, 0, KEYEVENTF_KEYUP, 0);
    PumpMessages();
    EXPECT_EQ(TextOf(*e), L"3.1");
    EXPECT_EQ(m_host.CountCommands(kEditId, 0), 1);
    EXPECT_FLOAT_EQ(e->GetEdit(), 3.1f);
}

TEST_F(NumericEdits, TextThatIsNoNumberReadsAsTheClampedZero)
{
    CEXMaskEdit* e = Make(1);
    e->SetEditBox(5, 9, 7);
    e->SetEdit(L"abc");
    EXPECT_FLOAT_EQ(e->GetEdit(), 5.0f);
    EXPECT_EQ(TextOf(*e), L"abc");
    // A minimum above the maximum wins.
    e->SetEditBox(9, 5, 7);
    EXPECT_EQ(TextOf(*e), L"9");
    // Neither value bit: the text is emptied.
    e->SetEditType(0);
    e->UpdateData(FALSE, FALSE);
    EXPECT_EQ(TextOf(*e), L"");
}

TEST_F(NumericEdits, MessageSetsTheRealValueAndNotifies)
{
    CEXMaskEdit* e = Make(2);
    e->SetEditBox(0.0f, 100.0f, 1.0f);
    EXPECT_EQ(e->SendMessage(WM_EXMASKEDIT_SETVALUE, 42, 0), 0);
    EXPECT_EQ(TextOf(*e), L"42.00");
    EXPECT_EQ(m_host.CountCommands(kEditId, 0), 1);
    e->IncreaseEdit();
    EXPECT_EQ(TextOf(*e), L"42.01");
}

} // namespace
