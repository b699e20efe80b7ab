// The save-option question as the close of an exam runs it: which boxes show checked and usable
// for the changes and stored options given, what GetDlgValue answers after OK, and the
// always-confirm switch stored at once even when the question is cancelled.
#include "api/config/VProperties.h"
#include "api/dialogs/VDlgConfirmSaveOption.h"
#include "api/framework/IWindowSystem.h"
#include "api/framework/UiWindowSystem.h"
#include "api/framework/VAPIMLSupport.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/tests/TestLookups.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/ObjectIds.h"
#include "ui/Button.h"
#include "ui/UiThread.h"
#include "ui/User.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace confirmsaveoptiontest {

// Save options held in a map by id. The dialog reads and writes through it, and `written` counts
// the requests to store the set.
class SaveOptions : public CVProperties {
public:
    int GetProperty(UINT id, void* out, void*) override
    {
        // An id without a value answers 0 and leaves `out` alone.
        const auto found = values.find(id);
        if (found == values.end())
            return 0;
        *static_cast<int*>(out) = found->second;
        return 2;
    }
    int SetProperty(UINT id, void* in, void*) override
    {
        values[id] = *static_cast<int*>(in);
        return 2;
    }
    int UpdatePropertyXML() override
    {
        ++written;
        return 2;
    }
    std::map<UINT, int> values;
    int written = 0;
};

class OptionsManager : public IVPropertyManager {
public:
    // The set is handed out under the name "2D" alone; another name gets null.
    CVProperties* GetProperties(CString name) override { return name == L"2D" ? properties : nullptr; }
    CVProperties* properties = nullptr;
};

struct Box {
    int checked;
    int enabled;
};

// Runs the dialog; `look` sees the boxes as they open, `steps` act, then `end` is clicked.
INT_PTR RunSaveOption(CVDlgConfirmSaveOption& dialog, const std::function<void(HWND)>& steps, int end)
{
    corbant::IWindowSystem* previous = corbant::SetWindowSystem(&corbant::UiWindowSystem::Instance());
    MakeUiThread();
    // The end button is sent after the steps from inside the modal loop; DOMODAL returns when that
    // click has closed the dialog.
    RunOnUiThreadAfter(50, [&] {
        steps(dialog.m_hWnd);
        ::SendMessageW(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(end, BN_CLICKED), 0);
    });
    const INT_PTR result = DOMODAL(&dialog);
    corbant::SetWindowSystem(previous);
    return result;
}

// Gives check and enabled state as 0 or 1, so both compare directly with the expected pairs.
Box BoxOf(HWND dialog, int id)
{
    HWND box = ::GetDlgItem(dialog, id);
    return {static_cast<int>(::SendMessageW(box, BM_GETCHECK, 0, 0)), ::IsWindowEnabled(box) ? 1 : 0};
}

// Does what a user's click does in two parts: it flips the check itself, then notifies the dialog,
// because sending BN_CLICKED alone would leave the check as it was.
void ClickBox(HWND dialog, int id)
{
    HWND box = ::GetDlgItem(dialog, id);
    ::SendMessageW(box, BM_SETCHECK, ::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(box));
}

} // namespace confirmsaveoptiontest

TEST(ConfirmSaveOption, BoxesFollowChangesAndStoredOptions)
{
    using namespace confirmsaveoptiontest;
    using D = CVDlgConfirmSaveOption;
    ScopedLookups lookups;
    CVAPIMLSupport::LoadStringTable();
    SaveOptions options;
    // Stored: calibration and inverse are never saved.
    options.values = {{10121, 1}, {10122, 0}, {10123, 1}, {10124, 1}, {10125, 1}, {10126, 0}, {10127, 1}};
    OptionsManager manager;
    manager.properties = &options;
    lookups.SetViewer(corbant::kViewerPropertyManager, static_cast<IVPropertyManager*>(&manager));

    // Changed: windowing, calibration, annotation, rotation and inverse; ordinal not.
    CVDlgConfirmSaveOption dialog(1, 1, 0, 1, 1, 1, nullptr);
    std::vector<Box> opened;
    const INT_PTR result = RunSaveOption(dialog, [&](HWND h) {
        // The ids run on from the always-confirm box to the last kind, so opened[0] is
        // always-confirm and opened[1] to opened[6] are the six kinds.
        for (int id = D::kAlwaysConfirm; id < D::kFirstKind + D::kKinds; ++id)
            opened.push_back(BoxOf(h, id));
        wchar_t text[64] = {};
        ::GetWindowTextW(::GetDlgItem(h, D::kFirstKind + 3), text, 64);
        EXPECT_EQ(CString(text), L"Annotation / Shutter");
        ClickBox(h, D::kFirstKind + 4);  // rotation unchecked before OK
    }, IDOK);
    ASSERT_EQ(result, IDOK);
    // In order: always-confirm, windowing, calibration, ordinal, annotation, rotation, inverse. A
    // changed kind stored as 0 shows checked but greyed, as calibration and inverse do; the
    // unchanged ordinal is unchecked and greyed.
    const std::vector<std::pair<int, int>> expected = {{1, 1}, {1, 1}, {1, 0}, {0, 0}, {1, 1}, {1, 1}, {1, 0}};
    ASSERT_EQ(opened.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(opened[i].checked, expected[i].first) << "box " << i;
        EXPECT_EQ(opened[i].enabled, expected[i].second) << "box " << i;
    }
    // Ids 10121 to 10126 follow the order of the kinds and 10127 is always-confirm. Calibration
    // and inverse answer 0 although their boxes show checked, and rotation is 0 because it was
    // unchecked before OK.
    const int values[] = {1, 0, 0, 1, 0, 0, 1};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(dialog.GetDlgValue(10121 + i), values[i]) << 10121 + i;
    // The ids just below and just above the range answer 0.
    EXPECT_EQ(dialog.GetDlgValue(10120), 0);
    EXPECT_EQ(dialog.GetDlgValue(10128), 0);
    // The kinds' boxes are not written to the set; OK alone stores nothing.
    EXPECT_EQ(options.written, 0);

    // The always-confirm box is stored at once, also when the question is cancelled.
    CVDlgConfirmSaveOption cancelled(1, 0, 0, 0, 0, 0, nullptr);
    // The stored 1 opens the box checked, so one click makes it 0. The write count goes from 0 to
    // 1 though the dialog ends with Cancel.
    EXPECT_EQ(RunSaveOption(cancelled, [](HWND h) { ClickBox(h, D::kAlwaysConfirm); }, IDCANCEL), IDCANCEL);
    EXPECT_EQ(options.values[10127], 0);
    EXPECT_EQ(options.written, 1);
}

TEST(ConfirmSaveOption, WithoutStoredOptionsEveryChangedKindIsSaved)
{
    using namespace confirmsaveoptiontest;
    ScopedLookups lookups;
    // No property manager is registered, so stored options cannot hold a kind back: the answers
    // repeat the six change flags, and always-confirm counts as 1.
    CVDlgConfirmSaveOption dialog(0, 1, 1, 0, 0, 1, nullptr);
    ASSERT_EQ(RunSaveOption(dialog, [](HWND) {}, IDOK), IDOK);
    const int values[] = {0, 1, 1, 0, 0, 1, 1};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(dialog.GetDlgValue(10121 + i), values[i]) << 10121 + i;
}
