// The plain numeric edit: which typed keys reach it, clamping, the odd-only and decimal formats,
// wheel steps, Enter and the set-value message committing to the parent once.
#include "api/dialogs/VMaskEdit.h"
#include "testkit/ui/Pump.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>

inline void PrintTo(const CString& s, std::ostream* out)
{
    for (int i = 0; i < s.GetLength(); ++i) *out << static_cast<char>(s[i] < 128 ? s[i] : '?');
}

namespace {

constexpr UINT kMaskEditId = 4711;

class MaskEditHost : public CWnd {
public:
    MaskEditHost()
    {
        CreateEx(0, L"AfxWnd", L"Host", WS_POPUP | WS_VISIBLE, 40, 40, 300, 120, nullptr, nullptr);
        UpdateWindow();
    }
    ~MaskEditHost() override
    {
        if (m_hWnd) DestroyWindow();
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND && LOWORD(wParam) == kMaskEditId && lParam == 0) ++commits;
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int commits = 0;
};

class MaskEdits : public ::testing::Test {
protected:
    CVMaskEdit& Make(UINT type)
    {
        m_edit.CreateEdit(WS_CHILD | WS_VISIBLE | WS_BORDER, type, CRect(10, 10, 110, 34), &m_host, kMaskEditId);
        return m_edit;
    }
    CString Text()
    {
        CString text;
        m_edit.GetWindowText(text);
        return text;
    }
    static void Pump() { testkit::PumpFor(std::chrono::milliseconds(0)); }
    // Real key strokes into the focused field: what reaches it goes through its key filter.
    void Type(std::initializer_list<BYTE> keys)
    {
        m_edit.SetFocus();
        Pump();
        for (const BYTE vk : keys) {
            keybd_event(vk, 0, 0, 0);
            keybd_event(vk, 0, KEYEVENTF_KEYUP, 0);
        }
        Pump();
    }
    MaskEditHost m_host;
    CVMaskEdit m_edit;
};

TEST(MaskEditKeys, RefusedMarksLettersAndTheOtherTypesSeparator)
{
    const std::wstring refusedAlways = L"`~!@#$%^&*()_+|=\\[];',/{}:\"<>azAZqQ";
    for (const wchar_t ch : refusedAlways) {
        EXPECT_FALSE(CVMaskEdit::IsCharAccepted(1, ch)) << static_cast<char>(ch);
        EXPECT_FALSE(CVMaskEdit::IsCharAccepted(2, ch)) << static_cast<char>(ch);
    }
    for (const wchar_t ch : std::wstring(L"0123456789? \b\r\x1b")) {
        EXPECT_TRUE(CVMaskEdit::IsCharAccepted(1, ch)) << static_cast<int>(ch);
        EXPECT_TRUE(CVMaskEdit::IsCharAccepted(2, ch)) << static_cast<int>(ch);
    }
    EXPECT_FALSE(CVMaskEdit::IsCharAccepted(1, L'.'));
    EXPECT_TRUE(CVMaskEdit::IsCharAccepted(1, L'-'));
    EXPECT_TRUE(CVMaskEdit::IsCharAccepted(5, L'-'));
    EXPECT_TRUE(CVMaskEdit::IsCharAccepted(2, L'.'));
    EXPECT_FALSE(CVMaskEdit::IsCharAccepted(2, L'-'));
}

TEST_F(MaskEdits, IntegerClampsOnEnterAndCommitsOnce)
{
    CVMaskEdit& e = Make(1);
    e.SetEditBox(-1024, 1024, 0);
    EXPECT_EQ(Text(), CString(L"0"));
    EXPECT_EQ(m_host.commits, 0) << "setting the range does not notify";
    e.SetWindowText(L"");
    Type({'5', 'A', '0', VK_OEM_PERIOD, '0', '0'});
    EXPECT_EQ(Text(), CString(L"5000")) << "the letter and the point never reach an integer field";
    MSG enter{};
    enter.hwnd = e.m_hWnd;
    enter.message = WM_KEYDOWN;
    enter.wParam = VK_RETURN;
    EXPECT_TRUE(e.PreTranslateMessage(&enter)) << "Enter is caught before the edit sees it";
    EXPECT_EQ(Text(), CString(L"1024"));
    EXPECT_EQ(m_host.commits, 1);
    EXPECT_FLOAT_EQ(e.GetEdit(), 1024.0f);
    e.SetEdit(L"-7000");
    e.UpdateData(TRUE, FALSE);
    EXPECT_EQ(Text(), CString(L"-1024"));
    e.SetEdit(L"xyz");
    EXPECT_FLOAT_EQ(e.GetEdit(), 0.0f) << "text that does not parse reads as 0";
    EXPECT_EQ(Text(), CString(L"xyz")) << "reading leaves the text";
}

TEST_F(MaskEdits, OddValuesStepByTwoAndTheWheelNotifies)
{
    CVMaskEdit& e = Make(5);
    e.SetEditBox(1, 15, 4);
    EXPECT_EQ(Text(), CString(L"5"));
    e.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    EXPECT_EQ(Text(), CString(L"7"));
    e.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    e.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(Text(), CString(L"3"));
    EXPECT_EQ(m_host.commits, 3);
    e.SetEditBox(2, 14, 14);
    EXPECT_EQ(Text(), CString(L"14")) << "an even maximum raised by one is clamped back";
}

TEST_F(MaskEdits, DecimalsKeepTheirPlacesAndTheMessageSetsTheValue)
{
    CVMaskEdit& e = Make(2);
    e.SetEditBox(0.0f, 10.0f, 0.5f);
    EXPECT_EQ(Text(), CString(L"0.50"));
    e.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    EXPECT_EQ(Text(), CString(L"0.51"));
    e.SetDecimalPoint(1);
    e.SetEdit(L"");
    Type({VK_OEM_MINUS, '3', VK_OEM_PERIOD, '1', '4'});
    EXPECT_EQ(Text(), CString(L"3.14")) << "a decimal field takes no minus sign";
    e.UpdateData(TRUE, TRUE);
    EXPECT_EQ(Text(), CString(L"3.1"));
    EXPECT_FLOAT_EQ(e.GetEdit(), 3.1f);
    const int before = m_host.commits;
    EXPECT_EQ(e.SendMessage(WM_VMASKEDIT_SETVALUE, 7, 0), 0);
    EXPECT_EQ(Text(), CString(L"7.0"));
    EXPECT_EQ(m_host.commits, before + 1);
    e.SendMessage(WM_VMASKEDIT_SETVALUE, 70, 0);
    EXPECT_EQ(Text(), CString(L"10.0"));
}

TEST_F(MaskEdits, LosingTheFocusCommitsAndColoursKeepWhatZeroLeaves)
{
    CVMaskEdit& e = Make(1);
    e.SetEditBox(0, 100, 10);
    e.SetFocus();
    Pump();
    e.SetWindowText(L"250");
    m_host.SetFocus();
    Pump();
    EXPECT_EQ(Text(), CString(L"100"));
    EXPECT_EQ(m_host.commits, 1);

    EXPECT_EQ(e.GetColor1(), RGB(255, 255, 255));
    EXPECT_EQ(e.GetBrushColor1(), RGB(132, 153, 156));
    EXPECT_EQ(e.GetBrushColor2(), RGB(32, 53, 56));
    e.SetColors(RGB(1, 2, 3), 0, 0, RGB(9, 9, 9));
    EXPECT_EQ(e.GetColor1(), RGB(1, 2, 3));
    EXPECT_EQ(e.GetColor2(), RGB(255, 255, 255));
    EXPECT_EQ(e.GetBrushColor1(), RGB(132, 153, 156));
    EXPECT_EQ(e.GetBrushColor2(), RGB(9, 9, 9));
    EXPECT_NE(e.GetBrush2().GetSafeHandle(), nullptr);
}

} // namespace
