// Runs with debug output name the captions themed labels cut, measured as the label draws them:
// one line in its theme's font, clipped to the label, along its reading direction. In a process
// of its own: debug output is read once.
#include "../ControlTestKit.h"
#include "Wendril/EXStatic.h"
#include "Wendril/EXStaticTheme.h"
#include "Wendril/RFont.h"
#include "Wendril/RFontSet.h"
#include "ui/ClientDC.h"
#include "ui/WinStyles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Narrow(const CString& s)
{
    std::string out;
    for (int i = 0; i < s.GetLength(); ++i)
        out += static_cast<char>(s[i]);
    return out;
}

struct Case {
    DWORD style;
    int quarters;
    int moreWide, moreHigh; // pixels beyond the caption's own extent, along and across its line
    const char* told;       // "width" or "height" when the caption is cut, null when whole
};

TEST(EXStaticCaption, ALabelNamesTheCaptionItsDrawingCannotShowWhole)
{
    const std::vector<Case> cases = {
        {SS_LEFT, 0, 0, 0, nullptr},
        {SS_LEFT, 0, -1, 0, "width"},
        // Centred or right-aligned, the line is clipped all the same.
        {SS_CENTER, 0, -1, 0, "width"},
        {SS_RIGHT | SS_CENTERIMAGE, 0, -1, 0, "width"},
        // A label a little shorter than its line loses only leading; half of it its letters.
        {SS_LEFT, 0, 4, -2, nullptr},
        {SS_CENTER | SS_CENTERIMAGE, 0, 4, -1000, "height"},
        // A quarter-turned label reads along its height.
        {SS_LEFT, 1, 0, 0, nullptr},
        {SS_LEFT, 3, -1, 0, "height"},
    };
    CControlKit kit;
    CEXStaticTheme theme;
    theme.m_pFontSet = kit.FontSet(RGB(250, 250, 250), 0, 0, RGB(90, 90, 90));
    CTestHost host(600, 420);
    std::vector<std::unique_ptr<CEXStatic>> labels;
    std::vector<CString> captions;
    testing::internal::CaptureStderr();
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // Each its own caption: a caption is named once a run.
        const CString caption = CString(L"Wheel scroll in PAN mode ") + CString(std::to_wstring(i).c_str());
        CSize extent;
        {
            CClientDC dc(&host);
            extent = theme.m_pFontSet->GetFont(0)->GetTextSize(&dc, caption, 0);
        }
        const int along = static_cast<int>(extent.cx) + c.moreWide;
        const int across = std::max(1, static_cast<int>(extent.cy) + c.moreHigh);
        const bool turned = (c.quarters & 1) != 0;
        const int top = static_cast<int>(i) * 50;
        auto label = std::make_unique<CEXStatic>();
        ASSERT_TRUE(label->Create(caption, WS_CHILD | c.style,
                                  CRect(CPoint(5, top), CSize(turned ? across : along, turned ? along : across)), &host,
                                  static_cast<UINT>(3000 + i)));
        label->SetTheme(&theme);
        label->SetRotaionRatio(c.quarters * 900);
        label->ShowWindow(SW_SHOW);
        labels.push_back(std::move(label));
        captions.push_back(caption);
    }
    // A hidden label given a text it cannot hold is not named: nobody sees it.
    CEXStatic hidden;
    ASSERT_TRUE(hidden.Create(L"", WS_CHILD, CRect(5, 400, 15, 410), &host, 3100));
    hidden.SetTheme(&theme);
    hidden.SetWindowText(L"A hidden label's long text");
    host.Invalidate();
    PumpMessages(50);
    const CScreenShot shot(host);
    const std::string told = testing::internal::GetCapturedStderr();
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string named = "Caption cut: \"" + Narrow(captions[i]) + "\"";
        const size_t at = told.find(named);
        if (cases[i].told == nullptr) {
            EXPECT_EQ(at, std::string::npos) << i << "\n" << told;
            continue;
        }
        ASSERT_NE(at, std::string::npos) << i << "\n" << told;
        const std::string line = told.substr(at, told.find('\n', at) - at);
        EXPECT_NE(line.find(std::string("px of ") + cases[i].told), std::string::npos) << line;
        // Named once however often it is painted.
        EXPECT_EQ(told.rfind(named), at) << told;
    }
    EXPECT_EQ(told.find("hidden label"), std::string::npos) << told;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("PELIDOR_DEBUG_OUTPUT", "1", 1);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
