// The information box: the version of the system information rewritten with its build number
// and the running program's word size, and the box as it opens offscreen with its lines.
#include "api/config/tests/ConfigTestHost.h"
#include "api/framework/IWindowSystem.h"
#include "api/framework/UiWindowSystem.h"
#include "api/framework/WindowHelpers.h"
#include "api/host/IXSystemInfo.h"
#include "ui/Static.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/workflow/VAbout.h"

#include <gtest/gtest.h>

#include <string>

namespace abouttest {

class SystemInfo : public IXSystemInfo {
public:
    int GetInfo(UINT key, void* out1, void* out2) override
    {
        if (key == corbant::kSystemInfoVersion && out1 != nullptr) {
            *static_cast<CString*>(out1) = version;
            if (out2 != nullptr)
                *static_cast<CString*>(out2) = release;
        }
        return 1;
    }
    int SetInfo(UINT, void*, void*) override { return 1; }
    int GetRunType() override { return 0; }
    double GetMemoryBudget() override { return 1; }
    int IsShiftDelayEnabled() override { return 0; }
    CString version;
    CString release;
};

CString Word()
{
    return sizeof(void*) == 8 ? CString(L" 64Bit") : CString(L" 32Bit");
}

std::wstring TextOf(HWND dialog, UINT id)
{
    wchar_t text[512] = L"";
    ::GetWindowTextW(::GetDlgItem(dialog, static_cast<int>(id)), text, 512);
    return text;
}

} // namespace abouttest

TEST(About, TheVersionTakesItsBuildNumberAfterTheFourthDotAndTheWordSizeOfTheProgram)
{
    const std::wstring longest(300, L'7');
    const struct {
        std::wstring given;
        std::wstring shown;
    } cases[] = {
        {L"2.1.3.4.57", L"2.1.3.4 BN57"},
        {L"2.1.3.4.", L"2.1.3.4 BN0"},
        {L"7.0.0", L"7.0.0"},
        {L"1.2.3.4.5.6", L"1.2.3.4 BN5.6"},
        {L"....", L"... BN0"},
        {L"......", L"... BN.."},
        {L"", L""},
        {longest, longest},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(CVAbout::ComposeVersion(c.given.c_str()).GetString()),
                  c.shown + abouttest::Word().GetString())
            << std::string(c.given.begin(), c.given.end());
}

TEST(About, TheOpenedBoxShowsNameVersionReleaseNoticesAndPictures)
{
    configtest::Lookups lookups;
    abouttest::SystemInfo info;
    info.version = L"2.1.3.4.57";
    info.release = L"2026-12-01";
    lookups.Set(corbant::kGlobalSystemInfo, static_cast<IXSystemInfo*>(&info));
    CVViewerMLSupport::LoadStringTable();
    corbant::IWindowSystem* previous = corbant::SetWindowSystem(&corbant::UiWindowSystem::Instance());
    MakeUiThread();
    CVAbout box;
    std::wstring caption, version, release, notice, web;
    bool pictures = false;
    RunOnUiThreadAfter(50, [&] {
        const HWND h = box.m_hWnd;
        wchar_t text[128] = L"";
        ::GetWindowTextW(h, text, 128);
        caption = text;
        version = abouttest::TextOf(h, CVAbout::kVersionLine);
        release = abouttest::TextOf(h, CVAbout::kReleaseLine);
        notice = abouttest::TextOf(h, CVAbout::kNoticeLine);
        web = abouttest::TextOf(h, CVAbout::kWebLine);
        pictures = ::SendMessageW(::GetDlgItem(h, CVAbout::kIcon), STM_GETIMAGE, IMAGE_BITMAP, 0) != 0 &&
                   ::SendMessageW(::GetDlgItem(h, CVAbout::kPicture), STM_GETIMAGE, IMAGE_BITMAP, 0) != 0 &&
                   ::IsWindowVisible(::GetDlgItem(h, CVAbout::kPicture)) != FALSE;
        ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(h, IDOK)));
    });
    EXPECT_EQ(DOMODAL(&box), IDOK);
    corbant::SetWindowSystem(previous);
    EXPECT_EQ(caption, L"Information");
    EXPECT_EQ(version, std::wstring(L"Tessarin Pelidor ") + CVViewerMLSupport::GetString(1265).GetString() +
                           L" 2.1.3.4 BN57" + abouttest::Word().GetString());
    EXPECT_EQ(release, L"2026-12-01");
    EXPECT_FALSE(notice.empty());
    EXPECT_FALSE(web.empty());
    EXPECT_TRUE(pictures);
}
