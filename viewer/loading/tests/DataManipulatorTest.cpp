// The data manipulator's loading progress shown as a timed message, and its string lists.
#include "viewer/loading/VDataManipulator.h"

#include "Ylvane/XTimeMsg.h"
#include "base/StringList.h"
#include "ui/UiThread.h"
#include "viewer/loading/tests/ViewerTestHost.h"
#include "api/config/VProperties.h"
#include "api/host/ObjectIds.h"
#include "api/host/IVPropertyManager.h"

#include <cwchar>
#include <map>
#include <memory>

#include <gtest/gtest.h>

namespace datamanipulatortest {

using namespace viewertesthost;

// The "OPTION" set answering the message display time it is given; none leaves the output.
class OptionsFake : public CVProperties {
public:
    // The pointer is kept, not the value, so the float must live as long as the set may be asked.
    explicit OptionsFake(const float* seconds) : CVProperties(L"OPTION"), m_seconds(seconds) {}
    int GetProperty(UINT id, void* out, void*) override
    {
        // Without a value the output stays as it was and the answer is 0, which leaves the
        // manipulator with its default of one second.
        if (id != 12038 || m_seconds == nullptr)
            return 0;
        *static_cast<float*>(out) = *m_seconds;
        return 2;
    }

private:
    const float* m_seconds;
};

// The property sets by name, owned.
class PropertiesFake : public IVPropertyManager {
public:
    int AddProperties(CString name, CVProperties* properties) override
    {
        // The reset frees the set held under this name before, so a test can call Options again to
        // change the display time.
        sets[name].reset(properties);
        return 1;
    }
    CVProperties* GetProperties(CString name) override
    {
        const auto found = sets.find(name);
        return found != sets.end() ? found->second.get() : nullptr;
    }
    int RemoveProperties(CVProperties*) override { return 0; }
    std::map<CString, std::unique_ptr<CVProperties>> sets;
};

struct Shown {
    CString text;
    UINT time;
};

Shown CurrentMessage()
{
    // No message on screen reads as an empty text and time 0, so the tests can compare without
    // looking for a null pointer.
    if (CXTimeMsg::g_pThis == nullptr)
        return {CString(), 0};
    return {CXTimeMsg::g_pThis->GetText(), CXTimeMsg::g_pThis->GetTime()};
}

class DataManipulatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(MakeUiThread());
        host.Viewer(corbant::kViewerPropertyManager, &properties);
        // The message is reached through a static pointer, so one left by an earlier test would be
        // read as this test's own.
        CXTimeMsg::Release();
    }
    void TearDown() override { CXTimeMsg::Release(); }
    void Options(const float* seconds) { properties.AddProperties(L"OPTION", new OptionsFake(seconds)); }

    ScopedHost host;
    PropertiesFake properties;
    CVDataManipulator manipulator;
};

TEST_F(DataManipulatorTest, ProgressTextsCountUpForTheShowingModes)
{
    const float half = 0.5f;
    Options(&half);
    manipulator.SetLoadingMode(1);
    // Starting a run shows 0 of 3 at once, before any step. The option's 0.5 seconds become 500
    // milliseconds.
    manipulator.SetLoadingProgress(1, 3);
    Shown shown = CurrentMessage();
    EXPECT_EQ(shown.text, L"Loading Progress 0 / 3 have loaded. Please wait.");
    EXPECT_EQ(shown.time, 500u);
    for (int i = 1; i <= 3; ++i) {
        manipulator.StepLoadingProgress();
        CString expected;
        expected.Format(L"Loading Progress %d / 3 have loaded. Please wait.", i);
        EXPECT_EQ(CurrentMessage().text, expected);
    }
    // A first argument of 0 with a total of -1 ends the run. The message is then released so that
    // any text from the stray step would be noticed, and the count stays at -1.
    manipulator.SetLoadingProgress(0, -1);
    CXTimeMsg::Release();
    manipulator.StepLoadingProgress();
    EXPECT_EQ(CurrentMessage().text, L"") << "a step outside a run shows nothing";
    EXPECT_EQ(manipulator.GetProgressCount(), -1);
}

// A long run shows its count at each hundredth of the total (and between them at the screen's
// pace, never an unreached count), its last step, and the count it reached when it ends short.
TEST_F(DataManipulatorTest, LongRunsShowEachHundredthAndTheCountReached)
{
    const float half = 0.5f;
    Options(&half);
    manipulator.SetLoadingMode(0);
    const auto text = [](int count, int total) {
        CString expected;
        expected.Format(L"Loading Progress %d / %d have loaded. Please wait.", count, total);
        return expected;
    };
    // Reads the count back from the text. A missing message or another total gives -2, which fails
    // the lower bound in the loop, since lastShown starts at 0.
    const auto shownCount = [](const CString& shown, int total) {
        int count = -1;
        int of = -1;
        return std::swscanf(shown.GetString(), L"Loading Progress %d / %d", &count, &of) == 2 && of == total ? count
                                                                                                           : -2;
    };
    const int total = 1000;
    manipulator.SetLoadingProgress(1, total);
    EXPECT_EQ(CurrentMessage().text, text(0, total));
    int lastShown = 0;
    for (int i = 1; i <= total; ++i) {
        manipulator.StepLoadingProgress();
        const int shown = shownCount(CurrentMessage().text, total);
        // Between the hundredths the count on screen depends on timing, so only its bounds are
        // checked there: not below the last one shown and not above the steps done.
        ASSERT_GE(shown, lastShown) << "step " << i << ": a count shown is never taken back";
        ASSERT_LE(shown, i) << "step " << i;
        if (i % (total / 100) == 0)
            ASSERT_EQ(shown, i) << "each hundredth shows its count";
        lastShown = shown;
    }
    EXPECT_EQ(CurrentMessage().text, text(total, total));
    EXPECT_EQ(CurrentMessage().time, 500u);

    manipulator.SetLoadingProgress(1, total);
    // 537 lies between the hundredths 530 and 540, so its exact count is certain to appear only
    // because ending the run shows it.
    for (int i = 1; i <= 537; ++i)
        manipulator.StepLoadingProgress();
    manipulator.SetLoadingProgress(0, -1);
    EXPECT_EQ(CurrentMessage().text, text(537, total)) << "a run that ends short shows the count it reached";
}

TEST_F(DataManipulatorTest, DurationsAndModesThatShowNothing)
{
    const float none = 0.0f;
    Options(&none);
    manipulator.SetLoadingMode(0);
    manipulator.SetLoadingProgress(1, 10);
    manipulator.StepLoadingProgress();
    EXPECT_EQ(manipulator.GetProgressCount(), 1) << "the count advances";
    EXPECT_EQ(CurrentMessage().text, L"");

    // The option set now gives no answer at all, which differs from the answer 0 above: that one
    // turned the message off.
    Options(nullptr);
    manipulator.SetLoadingProgress(1, 4);
    EXPECT_EQ(CurrentMessage().time, 1000u) << "one second when the option set does not answer";
    CXTimeMsg::Release();

    // In mode 2 the run does not even start: count and total stay at -1, whereas a display time of
    // zero still lets the count advance.
    CVDataManipulator other;
    other.SetLoadingMode(2);
    other.SetLoadingProgress(1, 10);
    other.StepLoadingProgress();
    EXPECT_EQ(other.GetProgressCount(), -1);
    EXPECT_EQ(other.GetProgressTotal(), -1);
    EXPECT_EQ(CurrentMessage().text, L"");
}

TEST_F(DataManipulatorTest, StringListsAreOwnedAndReplaced)
{
    auto* first = new CStringList;
    first->AddTail(L"a");
    EXPECT_EQ(manipulator.SetStringList(L"1.2.3", first), 1);
    EXPECT_EQ(manipulator.GetStringList(L"1.2.3"), first);
    // The manipulator owns the list it is given, so the first list must not be used once this one
    // has replaced it.
    auto* second = new CStringList;
    EXPECT_EQ(manipulator.SetStringList(L"1.2.3", second), 1);
    EXPECT_EQ(manipulator.GetStringList(L"1.2.3"), second);
    // Setting the pointer already held must not free it; the count read next would otherwise touch
    // a freed list.
    EXPECT_EQ(manipulator.SetStringList(L"1.2.3", second), 1) << "the same list again stays";
    EXPECT_EQ(manipulator.GetStringList(L"1.2.3")->GetCount(), 0);
    EXPECT_EQ(manipulator.RemoveStringList(L"none"), 1);
    EXPECT_EQ(manipulator.GetStringList(L"none"), nullptr);
    EXPECT_EQ(manipulator.RemoveStringList(L"1.2.3"), 1);
    EXPECT_EQ(manipulator.GetStringList(L"1.2.3"), nullptr);
    manipulator.SetStringList(L"kept", new CStringList);
}

} // namespace datamanipulatortest
