// The captions of the viewer's tool buttons, which the toolboxes show as their tooltips: each
// a name from the viewer's string table, never the button's number; and the pictures the
// buttons cut from their strips: each its own, and the one of its tool.
#include "viewer/module/VViewerGUIController.h"

#include "api/config/ButtonInfo.h"
#include "api/config/VGUIDataManager.h"
#include "api/config/tests/ButtonPicture.h"
#include "api/framework/ObjectIds.h"
#include "base/CodePage.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/ViewerObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <map>
#include <string>
#include <vector>

namespace {

std::string Narrow(const CString& text)
{
    return base::ToNarrow(text.str(), CP_UTF8);
}

bool IsNumber(const CString& text)
{
    const std::wstring s = text.str();
    return !s.empty() && s.find_first_not_of(L"0123456789") == std::wstring::npos;
}

class ViewerGUIControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CVViewerMLSupport::LoadStringTable();
        registry = static_cast<CVGUIDataManager*>(GetViewerObject(corbant::kViewerGUIDataManager));
        ASSERT_NE(registry, nullptr);
        CVViewerGUIController controller;
        ASSERT_EQ(controller.MakeGUIData(0), 1);
    }

    // Every record the viewer's controller put in its groups.
    std::vector<const _BUTTON_INFO*> ViewerButtons() const
    {
        std::vector<const _BUTTON_INFO*> found;
        for (const wchar_t* name : {L"Common", L"Annotation", L"Etc"}) {
            CString group(name);
            const int count = registry->GetBtnCount(group);
            for (int i = 0; i < count; ++i) {
                int index = i;
                const _BUTTON_INFO* info = registry->GetBtnInfo(group, &index);
                if (info != nullptr &&
                    registry->GetBtnInfo(CVViewerGUIController::ButtonModule(), info->CommandID) == info)
                    found.push_back(info);
            }
        }
        return found;
    }

    const _BUTTON_INFO* Button(UINT id) const
    {
        return registry->GetBtnInfo(CVViewerGUIController::ButtonModule(), id);
    }

    CVGUIDataManager* registry = nullptr;
};

TEST_F(ViewerGUIControllerTest, EveryRegisteredButtonIsCaptionedWithANameNotItsNumber)
{
    const auto buttons = ViewerButtons();
    ASSERT_GE(buttons.size(), 40u);
    for (const _BUTTON_INFO* info : buttons) {
        EXPECT_FALSE(info->Caption.IsEmpty()) << info->CommandID;
        EXPECT_FALSE(IsNumber(info->Caption)) << info->CommandID << " " << Narrow(info->Caption);
        // A name has letters; only the zoom factors are figures.
        const std::wstring s = info->Caption.str();
        bool letters = false;
        for (wchar_t c : s)
            letters = letters || std::iswalpha(static_cast<wint_t>(c)) != 0;
        EXPECT_TRUE(letters) << info->CommandID << " " << Narrow(info->Caption);
    }
}

TEST_F(ViewerGUIControllerTest, CaptionsAreTheTextsOfTheirNumbers)
{
    // Tools of each group as their captions' text numbers; some of them are in no default
    // toolbox and are registered for the more-tools dialog only.
    const struct {
        UINT id;
        UINT text;
        const char* caption;
    } cases[] = {
        {6002, 1000, "Pointer"},         {6003, 1002, "Pan"},          {6004, 1001, "Zoom"},
        {6005, 1003, "Windowing"},       {6006, 1004, "Scroll images"}, {6007, 1005, "Fit to window"},
        {6008, 1006, "Crop"},            {6019, 1017, "Capture image"}, {6021, 1019, "Capture as shown"},
        {6024, 1022, "Reset"},           {6026, 1023, "Print"},         {6028, 1058, "3D cursor"},
        {6029, 1059, "Dictate"},         {32807, 1412, "Voice recognition"},
        {6009, 1007, "Flip vertical"},   {6010, 1008, "Flip horizontal"}, {6011, 1009, "Rotate left"},
        {6012, 1010, "Rotate right"},    {6015, 1013, "Inverse"},       {1203, 1053, "Sharpen"},
        {6600, 1114, "Auto scroll"},     {6032, 1030, "Arrow"},         {6041, 1038, "Distance"},
        {6043, 1040, "Angle"},           {6047, 1044, "Cobb angle"},    {6511, 1074, "Lens"},
        {6040, 1057, "Freehand"},        {32806, 1349, "Curved arrow"}, {6091, 1350, "Time-intensity curve"},
        {32829, 1474, "Parallel lines"}, {32828, 1472, "Spine Cobb angle"}, {6800, 1147, "No action"},
    };
    for (const auto& row : cases) {
        const _BUTTON_INFO* info = Button(row.id);
        ASSERT_NE(info, nullptr) << row.id;
        EXPECT_EQ(Narrow(info->Caption), Narrow(CVViewerMLSupport::GetString(row.text))) << row.id;
        EXPECT_EQ(Narrow(info->Caption), row.caption) << row.id;
    }
}

TEST_F(ViewerGUIControllerTest, EveryButtonShowsAPictureOfItsOwn)
{
    std::map<std::vector<bool>, UINT> seen;
    for (const _BUTTON_INFO* info : ViewerButtons()) {
        const ButtonPicture picture(*info);
        ASSERT_TRUE(picture.Valid()) << info->CommandID;
        const std::vector<bool> mask = picture.InkMask();
        EXPECT_NE(std::count(mask.begin(), mask.end(), true), 0) << info->CommandID << " shows a blank face";
        const auto [other, fresh] = seen.emplace(mask, info->CommandID);
        EXPECT_TRUE(fresh) << info->CommandID << " shows the picture of " << other->second;
    }
}

TEST_F(ViewerGUIControllerTest, EachPictureIsTheOneOfItsTool)
{
    // Points of the cell (fractions of its side) that the tool's picture inks or leaves bare.
    struct Point {
        double u, v;
    };
    const struct {
        UINT id;
        const char* shows;
        std::vector<Point> ink;
        std::vector<Point> bare;
    } cases[] = {
        {6002, "an arrow cursor at the top left", {{0.36, 0.4}}, {{0.75, 0.25}, {0.25, 0.8}}},
        {6003, "arrows to all four sides", {{0.5, 0.2}, {0.2, 0.5}, {0.8, 0.5}, {0.5, 0.8}}, {{0.25, 0.25}}},
        {6004, "a lens with its handle to the lower right", {{0.22, 0.42}, {0.7, 0.7}}, {{0.5, 0.5}, {0.22, 0.78}}},
        {6005, "a disc, its left half filled", {{0.35, 0.5}, {0.78, 0.5}}, {{0.65, 0.5}}},
        {6006, "a stack of images", {{0.2, 0.6}}, {{0.4, 0.6}}},
        {6007, "a window frame", {{0.16, 0.5}}, {{0.5, 0.5}}},
        {6600, "a stack with a play mark", {{0.74, 0.73}}, {}},
        {1203, "a sharp peak", {{0.5, 0.25}}, {{0.3, 0.4}}},
        {6043, "two rays meeting at the lower left", {{0.5, 0.76}}, {{0.7, 0.4}}},
        {6037, "a circle", {{0.2, 0.5}}, {{0.5, 0.5}}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(::testing::Message() << row.id << ": " << row.shows);
        const _BUTTON_INFO* info = Button(row.id);
        ASSERT_NE(info, nullptr);
        const ButtonPicture picture(*info);
        ASSERT_TRUE(picture.Valid());
        for (const Point& p : row.ink)
            EXPECT_TRUE(picture.InkAt(p.u, p.v)) << "no ink at " << p.u << ", " << p.v;
        for (const Point& p : row.bare)
            EXPECT_FALSE(picture.InkAt(p.u, p.v)) << "ink at " << p.u << ", " << p.v;
    }
}

} // namespace
