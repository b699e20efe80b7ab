// The annotations a new image takes from its presentation state and from its annotation text.
#include "Param2DFixture.h"

#include "Ostrel/XGSPSInfo.h"
#include "api/render2d/VParamAnnotate2D.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<CXGSPSInfo> StateWithObjects(int texts, int graphics)
{
    auto state = std::make_unique<CXGSPSInfo>();
    for (int i = 0; i < texts; ++i) {
        auto text = std::make_unique<GSPS_TEXT_OBJECT>();
        text->strText = L"label";
        text->bAnchorPoint = 1;
        text->anchor = {10.0 + i, 12.0};
        state->TakeTextObject(std::move(text));
    }
    for (int i = 0; i < graphics; ++i) {
        auto graphic = std::make_unique<GSPS_GRAPHIC_OBJECT>();
        graphic->nGraphicType = GSPS_GRAPHIC_POLYLINE;
        graphic->points = {{5.0, 5.0}, {30.0 + i, 20.0}};
        graphic->nPoints = 2;
        state->TakeGraphicObject(std::move(graphic));
    }
    return state;
}

} // namespace

// Each is a new image, then the same image shown again without them: what an earlier state gave
// goes with it.
TEST(Param2DAnnotationsTest, AStatesTextsAndGraphicsBecomeTheImagesAnnotationsAndGoWithIt)
{
    const struct {
        const char* name;
        int texts, graphics;
    } cases[] = {{"none", 0, 0}, {"a text", 1, 0}, {"two graphics", 0, 2}, {"both", 1, 1}};
    for (const auto& c : cases) {
        TestParam2D param;
        param.SetImage(64, 48);
        param.SetPresentationState(StateWithObjects(c.texts, c.graphics));
        ASSERT_EQ(param.UpdateAnnotation(), 2) << c.name;
        EXPECT_EQ(param.GetAnnotate()->GetCount(), c.texts + c.graphics) << c.name;

        param.RemoveGSPSInfo();
        param.SetPresentationState(StateWithObjects(0, 0));
        ASSERT_EQ(param.UpdateAnnotation(), 2) << c.name;
        EXPECT_EQ(param.GetAnnotate()->GetCount(), 0) << c.name;
    }
}
