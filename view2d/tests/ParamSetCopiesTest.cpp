// Copies of a parameter set: CopyParam lays the other set's page on this set's images from
// its start, assignment rebuilds the page's images, and a duplicate keeps the page's images.
#include "TestHost.h"

#include "api/framework/VParamIDGen.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace paramsetcopiestest {

std::uint64_t Id(unsigned int param, int index = -1) { return CVParamIDGen::GenID(L"2D", 0, param, index); }

// An image that remembers the image it was last copied from.
class CopyingImage : public CV2DParam {
public:
    using CV2DParam::CV2DParam;
    int CopyParam(CVParameter* source) override
    {
        copiedFrom = source != nullptr ? source->GetComponentID() : -2;
        return 2;
    }
    int copiedFrom = -1;
};

void Fill(CV2DParamSet& set, int count, double zoom)
{
    for (int i = 0; i < count; ++i) {
        auto* image = new CopyingImage(i);
        int valid = 1;
        image->SetParam(10400, &valid, nullptr);
        double z = zoom + i;
        image->SetParam(Id(10106, i), &z, nullptr);
        set.AppendImage(image);
    }
}

void Page(CV2DParamSet& set, int a, int b, int start)
{
    int sizes[2] = {a, b};
    set.SetParam(Id(10000), sizes, nullptr);
    set.SetParam(Id(10419), &start, nullptr);
}

double Zoom(CV2DParamSet& set, int index)
{
    double zoom = -1;
    set.GetImage(index)->GetParam(Id(10101, index), &zoom, nullptr);
    return zoom;
}

int CopiedFrom(CV2DParamSet& set, int index) { return static_cast<CopyingImage*>(set.GetImage(index))->copiedFrom; }

TEST(ParamSetCopies, CopyParamLaysThePageFromTheStart)
{
    plimsortest::Host host;
    const struct {
        int images;
        int otherImages, a, b, otherStart;
        std::vector<int> expected;  // per image of this set: the other's image it copied, -1 none
    } rows[] = {
        {6, 2, 2, 1, 3, {-1, -1, -1, 3 - 3, 4 - 3, -1}},
        // The page runs past this set's images: the missing positions are skipped.
        {6, 2, 2, 1, 5, {-1, -1, -1, -1, -1, 0}},
        // The other set has fewer images than its page.
        {6, 1, 3, 1, 1, {-1, 0, -1, -1, -1, -1}},
    };
    for (const auto& row : rows) {
        CV2DParamSet set(0);
        Fill(set, row.images, 1.0);
        CV2DParamSet other(0);
        Fill(other, std::max(row.otherImages, row.otherStart + 1), 2.0);
        Page(other, row.a, row.b, row.otherStart);
        // Images past the other's page stay out of the copy.
        while (other.GetImageCount() > row.otherImages)
            delete other.GetNRemoveAtComponent(other.GetImageCount() - 1);
        int pair[2] = {3, 4};
        other.SetParam(Id(31103), pair, nullptr);
        EXPECT_EQ(set.CopyParam(&other), 1);
        EXPECT_EQ(set.GetPageSize(), row.a * row.b);
        EXPECT_EQ(set.GetStartIndex(), other.GetStartIndex());
        int copied[2] = {0, 0};
        set.GetParam(Id(31103), copied, nullptr);
        EXPECT_EQ(copied[0], 3);
        EXPECT_EQ(copied[1], 4);
        for (int i = 0; i < row.images; ++i)
            EXPECT_EQ(CopiedFrom(set, i), row.expected[i]) << "start " << row.otherStart << " image " << i;
    }
}

TEST(ParamSetCopies, AssignmentRebuildsThePageAndDuplicateKeepsIt)
{
    plimsortest::Host host;
    const struct {
        int otherImages, a, b, start;
        int assignedImages;
        int duplicatedImages;
    } rows[] = {
        {4, 2, 2, 0, 4, 4},
        {6, 2, 1, 0, 2, 2},
        // A page larger than the images: assignment fills new images, a duplicate has only those there.
        {2, 3, 1, 0, 3, 2},
    };
    for (const auto& row : rows) {
        CV2DParamSet other(0);
        Fill(other, row.otherImages, 2.0);
        Page(other, row.a, row.b, row.start);
        CV2DParamSet set(0);
        Fill(set, 5, 9.0);
        set = static_cast<const CVParameter&>(other);
        ASSERT_EQ(set.GetImageCount(), row.assignedImages);
        EXPECT_EQ(set.GetPageSize(), row.a * row.b);
        for (int i = 0; i < std::min(row.assignedImages, row.otherImages); ++i)
            EXPECT_DOUBLE_EQ(Zoom(set, i), 2.0 + i) << i;
        std::unique_ptr<IVParameter> duplicate(other.Duplicate());
        auto* copy = dynamic_cast<CV2DParamSet*>(duplicate.get());
        ASSERT_NE(copy, nullptr);
        ASSERT_EQ(copy->GetImageCount(), row.duplicatedImages);
        EXPECT_EQ(copy->GetPageSize(), row.a * row.b);
        EXPECT_EQ(copy->GetStartIndex(), row.start);
        for (int i = 0; i < row.duplicatedImages; ++i)
            EXPECT_DOUBLE_EQ(Zoom(*copy, i), 2.0 + i) << i;
    }
}

TEST(ParamSetCopies, ADuplicateKeepsTheAutomaticPresentationStates)
{
    plimsortest::Host host;
    plimsortest::XmlSettings on(L"<viewer_config><General><GUI_Option><Auto_GSPS_apply>1</Auto_GSPS_apply>"
                                L"</GUI_Option></General></viewer_config>");
    host.objects[corbant::kGlobalSettingManager] = &on;
    CV2DParamSet set(0);
    ASSERT_EQ(set.IsPresentationStateAutoApply(), 1);
    host.objects.erase(corbant::kGlobalSettingManager);
    std::unique_ptr<IVParameter> duplicate(set.Duplicate());
    EXPECT_EQ(static_cast<CV2DParamSet*>(duplicate.get())->IsPresentationStateAutoApply(), 1);
}

} // namespace paramsetcopiestest
