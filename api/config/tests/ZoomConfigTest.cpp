// The zoom configuration: rows read from and written back to the settings as their list
// operations expect (the last step stored), percentages shown for stored factors, and the
// input's checks of a typed entry.
#include "api/config/VDlgZoomInput.h"
#include "api/config/VProperties.h"
#include "api/framework/tests/TestLookups.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VDlgZoomConfig.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Zoom steps as the 2D settings keep them, with the calls in order.
class ZoomSteps : public CVProperties {
public:
    int GetProperty(UINT id, void* out, void* in) override
    {
        if (id == 12110) {
            *static_cast<int*>(out) = static_cast<int>(steps.size());
            return 2;
        }
        if (id == 12111) {
            *static_cast<_ZOOM_TO*>(out) = steps.at(static_cast<size_t>(*static_cast<int*>(in)));
            return 2;
        }
        return 0;
    }
    int SetProperty(UINT id, void* in, void* extra) override
    {
        calls.push_back({id, extra != nullptr ? *static_cast<int*>(extra) : -1});
        if (id == 12114)
            steps.clear();
        if (id == 12112)
            steps.push_back(*static_cast<_ZOOM_TO*>(in));
        return 2;
    }
    struct Call {
        UINT id;
        int flag;
    };
    std::vector<_ZOOM_TO> steps;
    std::vector<Call> calls;
};

class Manager : public IVPropertyManager {
public:
    CVProperties* GetProperties(CString name) override { return name == L"2D" ? properties : nullptr; }
    CVProperties* properties = nullptr;
};

_ZOOM_TO Step(const wchar_t* name, float zoom)
{
    _ZOOM_TO step;
    step.name = name;
    step.zoom = zoom;
    return step;
}

} // namespace

TEST(ZoomConfig, RowsComeFromAndGoBackToTheSettings)
{
    ScopedLookups lookups;
    ZoomSteps settings;
    settings.steps = {Step(L"Half", 0.5F), Step(L"Twice", 2.0F)};
    Manager manager;
    manager.properties = &settings;
    lookups.SetViewer(corbant::kViewerPropertyManager, static_cast<IVPropertyManager*>(&manager));

    CVDlgZoomConfig dialog(static_cast<CVView*>(nullptr), nullptr);
    ASSERT_EQ(dialog.ReadEntries(), 1);
    ASSERT_EQ(dialog.GetNextIndex(), 2);
    EXPECT_EQ(CVDlgZoomConfig::GetItemString(dialog.GetEntries()[0]), CString(L"Half - [50.00%]"));
    dialog.SetRow(2, Step(L"Third", 1.0F / 3.0F));
    dialog.RemoveItemData(1);
    dialog.RemoveItemData(7);
    EXPECT_EQ(dialog.GetCurIndex(), -1);
    ASSERT_EQ(dialog.WriteEntries(), 1);
    ASSERT_EQ(settings.calls.size(), 4u);
    EXPECT_EQ(settings.calls[0].id, 12114u);
    EXPECT_EQ(settings.calls[1].id, 12110u);
    EXPECT_EQ(settings.calls[2].id, 12112u);
    EXPECT_EQ(settings.calls[2].flag, 0);
    EXPECT_EQ(settings.calls[3].flag, 1) << "only the last step stores the list";
    ASSERT_EQ(settings.steps.size(), 2u);
    EXPECT_EQ(settings.steps[1].name, CString(L"Third"));

    // Every row deleted: OK empties the stored list and appends nothing.
    dialog.RemoveItemData(0);
    dialog.RemoveItemData(0);
    settings.calls.clear();
    ASSERT_EQ(dialog.WriteEntries(), 1);
    ASSERT_EQ(settings.calls.size(), 2u);
    EXPECT_EQ(settings.calls[0].id, 12114u);
    EXPECT_TRUE(settings.steps.empty());

    CVDlgZoomConfig other(CString(L"MPR"), nullptr);
    EXPECT_EQ(other.ReadEntries(), 0) << "no settings under that name";
    EXPECT_EQ(other.WriteEntries(), 0);
}

TEST(ZoomConfig, TheInputChecksDescriptionAndValue)
{
    const struct {
        const wchar_t* description;
        const wchar_t* zoom;
        int problem;
        bool focusZoom;
    } cases[] = {
        {L"  Half ", L" 50 ", 0, true},       {L"", L"50", 19, false},          {L"   ", L"50", 19, false},
        {L"abcdefghijklmnopqrstuvwxyz", L"50", 17, false}, {L"Half", L"", 19, true}, {L"Half", L"5O", 19, true},
        {L"Half", L"-5", 19, true},           {L"Half", L"0.5", 19, true},      {L"Half", L"3000", 0, true},
        {L"Half", L"3000.5", 19, true},       {L"It's \"x\"", L"1", 0, true},
        {L"abcdefghijklmnopqrstuvwxy", L"50", 0, true},   {L"Half", L"3000.1", 19, true},
        {L"Half", L"1e3", 19, true},          {L"Half", L"12.5.7", 0, true},    {L"Half", L"0.99", 19, true},
    };
    for (const auto& c : cases) {
        CString description = c.description;
        CString zoom = c.zoom;
        bool focusZoom = false;
        EXPECT_EQ(CVDlgZoomInput::CheckEntry(description, zoom, focusZoom), c.problem) << c.description << " " << c.zoom;
        EXPECT_EQ(focusZoom, c.focusZoom) << c.description << " " << c.zoom;
    }
    CString description = L"  Half ";
    CString zoom = L"50";
    bool focusZoom = false;
    CVDlgZoomInput::CheckEntry(description, zoom, focusZoom);
    EXPECT_EQ(description, CString(L"Half"));
    EXPECT_FLOAT_EQ(CVDlgZoomConfig::EntryOfInput(L"Odd", L"12.5.7").zoom, 0.125F)
        << "the entry takes the number the text starts with";

    CVDlgZoomInput input(1, nullptr);
    input.SetDescriptions({L"Half", L"Half", L"half"});
    EXPECT_EQ(input.SameDescriptions(L"Half"), (std::vector<int>{0})) << "the edited row and other cases do not count";
}
