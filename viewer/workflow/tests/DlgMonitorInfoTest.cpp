// The monitor size dialog made offscreen over monitors of a fake manager: the frame at the
// monitor's centre gives the number and size shown; sizes of 1 to 10000 mm pass on OK, 0 and
// 10001 are refused with a message; without a frame the fields stay empty and OK is refused.
#include "api/config/tests/ConfigTestHost.h"
#include "Ylvane/IXMonitorManager.h"
#include "ui/ComboBox.h"
#include "ui/MessageBoxAnswers.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "viewer/workflow/VDlgMonitorInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dlgmonitorinfotest {

// A monitor 1000 wide and 800 high that starts at `left` on the desktop. The tests need its
// number, place and physical size; it has no frame window.
class SizedMonitor : public IXMonitor {
public:
    SizedMonitor(int left, int number, SIZE size) : m_left(left), m_number(number), m_size(size) {}
    CWnd* GetFrame() override { return nullptr; }
    int GetDpiRatio() override { return 100; }
    int GetDpiClass() override { return 100; }
    // Fills the caller's rectangle and returns the same pointer, so `rect` must not be null.
    RECT* GetMonitorRect(RECT* rect) override
    {
        *rect = RECT{m_left, 0, m_left + 1000, 800};
        return rect;
    }
    void GetPixelPitch(double*, double*) override {}
    int GetNumber() override { return m_number; }
    SIZE GetPhysicalSize() override { return m_size; }

private:
    int m_left;
    int m_number;
    SIZE m_size;
};

// Monitors side by side, each 1000 wide, so the list has to be filled in order from left 0 for
// positions and indexes to agree. Returned pointers lead into the vector and end when it changes.
class SizedMonitors : public IXMonitorManager {
public:
    IXMonitor* GetMonitorAtPoint(int x, int) override
    {
        // The centre of the second monitor, x = 1500, gives index 1. Integer division rounds
        // towards zero, so x = -500 would give 0; the test for x >= 0 below keeps such points off
        // the first monitor.
        const int index = x / 1000;
        return x >= 0 && index < GetMonitorCount() ? &monitors[static_cast<size_t>(index)] : nullptr;
    }
    IXMonitor* GetMonitor(int index) override
    {
        return index >= 0 && index < GetMonitorCount() ? &monitors[static_cast<size_t>(index)] : nullptr;
    }
    int GetMonitorCount() override { return static_cast<int>(monitors.size()); }
    int GetMonitorIndexAtPoint(int x, int, int) override { return x / 1000; }
    void EnableViewerKeys(int) override {}
    std::vector<SizedMonitor> monitors;
};

// Global because the hook is a plain function. The tests set it to 0 before each check.
int g_refusals = 0;

// Answers every message with IDOK, so a refusal is counted without anyone having to close a box.
int CountRefusal(LPCWSTR, LPCWSTR, UINT, void*)
{
    ++g_refusals;
    return IDOK;
}

// The control has to exist, since the result of GetDlgItem is used without a check.
std::wstring Text(CWnd& dialog, UINT id)
{
    CString text;
    dialog.GetDlgItem(id)->GetWindowText(text);
    return text.GetString();
}

} // namespace dlgmonitorinfotest

TEST(DlgMonitorInfo, TheFrameAtTheMonitorsCentreGivesNumberAndSizeAndOkChecksTheRanges)
{
    using namespace dlgmonitorinfotest;
    ASSERT_TRUE(MakeUiThread());
    configtest::Lookups lookups;
    SizedMonitors monitors;
    monitors.monitors = {SizedMonitor(0, 0, SIZE{376, 301}), SizedMonitor(1000, 1, SIZE{531, 299})};
    lookups.Set(corbant::kGlobalMonitorManager, static_cast<IXMonitorManager*>(&monitors));
    SetMessageBoxHook(&CountRefusal, nullptr);

    // Index 1 means the second monitor, whose 531 by 299 should appear and not the 376 by 301 of
    // the first.
    CVDlgMonitorInfo dialog(1);
    ASSERT_TRUE(dialog.Create(CVDlgMonitorInfo::kTemplateId, nullptr));
    EXPECT_EQ(Text(dialog, CVDlgMonitorInfo::kWidthEdit), L"531");
    EXPECT_EQ(Text(dialog, CVDlgMonitorInfo::kHeightEdit), L"299");
    auto* numbers = static_cast<CComboBox*>(dialog.GetDlgItem(CVDlgMonitorInfo::kMonitorNumber));
    EXPECT_EQ(numbers->GetCount(), 2);
    EXPECT_EQ(numbers->GetCurSel(), 1);
    CString entry;
    numbers->GetLBText(1, entry);
    // Entries are shown counting from 1, while the selection and m_nMonitorNumber count from 0, so
    // monitor 1 reads "2".
    EXPECT_EQ(std::wstring(entry.GetString()), L"2");

    // Both limits are tried for width and height: 1 and 10000 pass, 0 and 10001 do not. An empty
    // field and letters are refused as well.
    const struct {
        const wchar_t* width;
        const wchar_t* height;
        bool accepted;
    } cases[] = {
        {L"531", L"299", true},  {L"1", L"10000", true}, {L"10000", L"1", true},   {L"0", L"299", false},
        {L"531", L"0", false},   {L"10001", L"1", false}, {L"1", L"10001", false}, {L"", L"299", false},
        {L"abc", L"299", false},
    };
    for (const auto& c : cases) {
        g_refusals = 0;
        dialog.SetDlgItemText(CVDlgMonitorInfo::kWidthEdit, c.width);
        dialog.SetDlgItemText(CVDlgMonitorInfo::kHeightEdit, c.height);
        // UpdateData(TRUE) reads and checks the fields as OK would, and returns FALSE when one is
        // refused.
        EXPECT_EQ(dialog.UpdateData(TRUE) != FALSE, c.accepted) << std::wstring(c.width).size() << " " << c.accepted;
        EXPECT_EQ(g_refusals, c.accepted ? 0 : 1);
        // The guard is needed because std::stoi throws on the empty and the "abc" rows, and a
        // refused row has no values to compare.
        if (c.accepted) {
            EXPECT_EQ(dialog.m_nWidth, static_cast<UINT>(std::stoi(c.width)));
            EXPECT_EQ(dialog.m_nHeight, static_cast<UINT>(std::stoi(c.height)));
            EXPECT_EQ(dialog.m_nMonitorNumber, 1);
        }
    }
    dialog.DestroyWindow();
    // The hook outlives the dialog, so it is removed to keep later tests from counting their
    // messages here.
    SetMessageBoxHook(nullptr, nullptr);
}

TEST(DlgMonitorInfo, WithoutAFrameTheFieldsStayEmptyAndOkIsRefused)
{
    using namespace dlgmonitorinfotest;
    ASSERT_TRUE(MakeUiThread());
    SetMessageBoxHook(&CountRefusal, nullptr);
    // Two ways to have no frame: no manager registered at all, and a manager whose monitor list is
    // empty.
    for (const bool manager : {false, true}) {
        // Declared inside the loop, so each pass starts with its own registrations.
        configtest::Lookups lookups;
        SizedMonitors monitors;
        if (manager)
            lookups.Set(corbant::kGlobalMonitorManager, static_cast<IXMonitorManager*>(&monitors));
        CVDlgMonitorInfo dialog(3);
        ASSERT_TRUE(dialog.Create(CVDlgMonitorInfo::kTemplateId, nullptr));
        EXPECT_EQ(Text(dialog, CVDlgMonitorInfo::kWidthEdit), L"");
        EXPECT_EQ(static_cast<CComboBox*>(dialog.GetDlgItem(CVDlgMonitorInfo::kMonitorNumber))->GetCount(), 0);
        g_refusals = 0;
        EXPECT_FALSE(dialog.UpdateData(TRUE));
        // Width and height are both empty, yet there is one message: the check stops at the first
        // field it refuses.
        EXPECT_EQ(g_refusals, 1);
        dialog.DestroyWindow();
    }
    SetMessageBoxHook(nullptr, nullptr);
}
