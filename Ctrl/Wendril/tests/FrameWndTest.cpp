// The themed frame window: the client area inside the themed frame, the band's elements and
// hit codes, the drawn frame, band and buttons (the restore picture when maximised), a frame
// without caption or without band, the close button pressed for real, and the plain frame.
#include "ControlTestKit.h"
#include "Wendril/EXFrameWnd.h"
#include "Wendril/EXFrameWndTheme.h"

#include <gtest/gtest.h>

namespace frame_wnd_test {

constexpr COLORREF kFrame = RGB(200, 30, 30);
constexpr COLORREF kCaption = RGB(30, 200, 30);

// A frame that takes its theme as the program's frames do, and records its system commands.
class CTestFrame : public CEXFrameWnd {
public:
    explicit CTestFrame(CEXFrameWndTheme* theme, std::vector<WPARAM>* commands = nullptr) : m_commands(commands)
    {
        m_pTheme = theme;
    }
    LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override
    {
        if (m == WM_SYSCOMMAND && m_commands) m_commands->push_back(w & 0xFFF0);
        return CEXFrameWnd::WindowProc(m, w, l);
    }

private:
    std::vector<WPARAM>* m_commands;
};

class FrameWnds : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_theme.m_crFrame = kFrame;
        m_theme.m_crCaption = kCaption;
        m_theme.m_pImageSysButton = m_kit.Mark();
    }
    void TearDown() override
    {
        if (m_frame && ::IsWindow(m_hwnd)) m_frame->DestroyWindow(); // the frame deletes itself
    }
    void Open(DWORD style, CEXFrameWndTheme* theme)
    {
        m_frame = new CTestFrame(theme, &m_commands);
        // The whole of the test screen (800 x 600): a frame past its edge would open moved in.
        ASSERT_TRUE(m_frame->Create(nullptr, L"Viewer", style, CRect(0, 0, 800, 600)));
        m_hwnd = m_frame->m_hWnd;
        m_frame->ShowWindow(SW_SHOW);
        m_frame->UpdateWindow();
        PumpMessages();
    }
    CRect WindowRect() const
    {
        CRect r;
        ::GetWindowRect(m_hwnd, &r);
        return r;
    }
    CControlKit m_kit;
    CEXFrameWndTheme m_theme;
    std::vector<WPARAM> m_commands;
    CTestFrame* m_frame = nullptr;
    HWND m_hwnd = nullptr;
};

TEST_F(FrameWnds, TheClientAreaLiesInsideTheThemedFrame)
{
    Open(WS_OVERLAPPEDWINDOW, &m_theme);
    CRect client;
    m_frame->GetClientRect(&client);
    EXPECT_EQ(client.Width(), 792);
    EXPECT_EQ(client.Height(), 577);
    CPoint origin(0, 0);
    m_frame->ClientToScreen(&origin);
    EXPECT_EQ(origin, CPoint(4, 19));
}

TEST_F(FrameWnds, ElementsHitCodesAndPaintedParts)
{
    Open((WS_OVERLAPPEDWINDOW & ~WS_MAXIMIZEBOX), &m_theme);
    const CRect w = WindowRect();
    EXPECT_EQ(m_frame->GetCaptionRect(), CRect(w.left + 4, w.top + 4, w.right - 4, w.top + 19));
    EXPECT_EQ(m_frame->GetCloseButtonRect(), CRect(w.right - 14, w.top + 6, w.right - 4, w.top + 14));
    struct Case {
        CPoint at;
        LRESULT hit;
    };
    const Case cases[] = {
        {m_frame->GetMinButtonRect().CenterPoint(), HTMINBUTTON},
        {m_frame->GetMaxButtonRect().CenterPoint(), HTCAPTION}, // no maximise box: the slot is caption
        {m_frame->GetCloseButtonRect().CenterPoint(), HTCLOSE},
        {CPoint(w.left + 100, w.top + 10), HTCAPTION},
        {CPoint(w.left + 100, w.top + 100), HTCLIENT},
    };
    for (const Case& c : cases) EXPECT_EQ(m_frame->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(c.at.x, c.at.y)), c.hit);
    EXPECT_EQ(m_frame->SendMessage(WM_NCACTIVATE, 0, 0), 1);
    m_frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    const CScreenShot shot(w);
    shot.Save("frame");
    EXPECT_EQ(shot.At(1, 300), kFrame);
    EXPECT_EQ(shot.At(400, 598), kFrame);
    EXPECT_EQ(shot.At(400, 10), kCaption);
    EXPECT_EQ(shot.At(791, 11), FaceColor(0, 2));  // close
    EXPECT_EQ(shot.At(779, 11), kCaption);         // the empty maximise slot
    EXPECT_EQ(shot.At(767, 11), FaceColor(0, 0));  // minimise
    EXPECT_EQ(shot.Count(CRect(0, 0, w.Width(), w.Height()), kTestMagenta), 0);
}

TEST_F(FrameWnds, AMaximisedFrameShowsTheRestorePicture)
{
    Open(WS_OVERLAPPEDWINDOW, &m_theme);
    m_frame->ShowWindow(SW_MAXIMIZE);
    PumpMessages();
    m_frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    const CRect w = WindowRect();
    const CRect max = m_frame->GetMaxButtonRect();
    const CScreenShot shot(w);
    EXPECT_EQ(shot.At(max.CenterPoint().x - w.left, max.CenterPoint().y - w.top), FaceColor(0, 3));
}

TEST_F(FrameWnds, WithoutCaptionTheBandIsDrawnButNeverHit)
{
    Open(WS_POPUP | WS_THICKFRAME, &m_theme);
    EXPECT_TRUE(m_frame->GetCaptionRect().IsRectEmpty());
    EXPECT_TRUE(m_frame->GetCloseButtonRect().IsRectEmpty());
    const CRect w = WindowRect();
    EXPECT_NE(m_frame->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(w.left + 100, w.top + 10)), HTCAPTION);
    m_frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    const CScreenShot shot(w);
    EXPECT_EQ(shot.At(1, 300), kFrame);
    EXPECT_EQ(shot.At(400, 10), kCaption);
}

TEST_F(FrameWnds, CaptionHeightZeroGivesAPlainBorder)
{
    CEXFrameWndTheme border;
    border.m_nCaptionHeight = 0;
    border.m_pImageFrame = m_kit.Face(4);
    Open(WS_OVERLAPPEDWINDOW, &border);
    CRect client;
    m_frame->GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(792, 592));
    m_frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    const CRect w = WindowRect();
    const CScreenShot shot(w);
    for (const CPoint p : {CPoint(1, 300), CPoint(400, 1), CPoint(400, 598), CPoint(798, 300)})
        EXPECT_EQ(shot.At(p.x, p.y), FaceColor(0, 4)) << p.x << ", " << p.y;
}

TEST_F(FrameWnds, APressOnTheCloseButtonPostsCloseAndTheFrameGoes)
{
    Open(WS_OVERLAPPEDWINDOW, &m_theme);
    CPoint at = m_frame->GetCloseButtonRect().CenterPoint();
    m_frame->ScreenToClient(&at);
    MouseTo(*m_frame, at);
    LeftButton(true);
    LeftButton(false);
    PumpMessages(20);
    EXPECT_FALSE(::IsWindow(m_hwnd));
    ASSERT_EQ(m_commands.size(), 1u);
    EXPECT_EQ(m_commands.front(), static_cast<WPARAM>(SC_CLOSE));
}

TEST(EXFrameWnd, WithoutAThemeItPaintsAsThePlainFrame)
{
    auto* plain = new CFrameWnd;
    auto* themed = new CTestFrame(nullptr);
    ASSERT_TRUE(plain->Create(nullptr, L"Viewer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 10, 390, 310)));
    ASSERT_TRUE(themed->Create(nullptr, L"Viewer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(400, 10, 790, 310)));
    PumpMessages();
    CRect ca, cb;
    plain->GetClientRect(&ca);
    themed->GetClientRect(&cb);
    EXPECT_EQ(ca, cb);
    plain->ClientToScreen(&ca);
    themed->ClientToScreen(&cb);
    const CScreenShot sa(ca), sb(cb);
    int differ = 0;
    for (int y = 0; y < sa.Height(); ++y)
        for (int x = 0; x < sa.Width(); ++x) differ += sa.At(x, y) != sb.At(x, y);
    EXPECT_EQ(differ, 0);
    plain->DestroyWindow();
    themed->DestroyWindow();
}

} // namespace frame_wnd_test
