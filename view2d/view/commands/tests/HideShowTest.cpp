// The hide/show images dialog: which choices each pair of rights offers, the hidden-count
// label, and what the view applies after the dialog's OK.
#include "view2d/tests/TestHost.h"

#include "api/framework/VParamIDGen.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DView.h"
#include "view2d/VDlgHideShowImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hideshowtest {

// Intercepts the two parameters by which the view applies the dialog's choice and notes them as
// text, such as "31105 1". They are answered with 2 and not passed to the base class, so the
// hidden flags stay as the test set them.
class RecordingSet : public CV2DParamSet {
public:
    RecordingSet() : CV2DParamSet(0) {}
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        const unsigned int param = CVParamIDGen::FetchID(id);
        if (param == 31104 || param == 31105) {
            calls.push_back(std::to_string(param) + " " + std::to_string(*static_cast<int*>(value)));
            return 2;
        }
        return CV2DParamSet::SetParam(id, value, extra);
    }
    std::vector<std::string> calls;
};

// The dialog's OK as the user leaves it: the mode chosen, under the rights the test gives.
class ChoosingView : public CV2DView {
public:
    ChoosingView() : CV2DView(0) {}
    // Takes the place of the modal dialog. A mode that IsOffered refuses counts as a cancel, so
    // the view must then change nothing.
    INT_PTR RunHideShowDialog(CVDlgHideShowImage& dialog) override
    {
        // Noted before the answer, so the count can be checked for refused choices too.
        counts.push_back(dialog.m_nHiddenCount);
        dialog.m_nMode = mode;
        return CVDlgHideShowImage::IsOffered(mode, mayHide, mayShow, dialog.m_nHiddenCount) ? IDOK : IDCANCEL;
    }
    int mode = 0;
    bool mayHide = true;
    bool mayShow = true;
    std::vector<int> counts;
};

} // namespace hideshowtest

TEST(HideShowImages, TheLabelCountsTheHiddenImages)
{
    EXPECT_EQ(plimsortest::Narrow(CVDlgHideShowImage::HiddenText(0)), "");
    EXPECT_EQ(plimsortest::Narrow(CVDlgHideShowImage::HiddenText(1)), "( Hidden : 1 image )");
    EXPECT_EQ(plimsortest::Narrow(CVDlgHideShowImage::HiddenText(2)), "( Hidden : 2 images )");
}

// Mode 1 hides and needs the right to hide. Mode 0 shows and needs both the right to show and at
// least one hidden image, so with both rights but none hidden nothing is applied. Mode 2 applies
// nothing even with both rights.
TEST(HideShowImages, EachChoiceNeedsItsRightAndShowingNeedsAHiddenImage)
{
    const struct {
        int mode;
        bool mayHide, mayShow;
        int hidden;
        const char* applied; // empty: nothing changes
    } cases[] = {
        {1, true, false, 0, "31105 1"}, {1, false, true, 2, ""}, {0, true, true, 2, "31104 0"},
        {0, true, true, 0, ""},         {0, true, false, 2, ""}, {0, false, true, 1, "31104 0"},
        {2, true, true, 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.mayHide) + std::to_string(c.mayShow) + " " +
                     std::to_string(c.hidden));
        plimsortest::Host host;
        hideshowtest::RecordingSet set;
        host.relations.SetParamSet(1, &set, 0);
        for (int i = 0; i < 3; ++i) {
            auto* image = new CV2DParam(i);
            int valid = 1;
            image->SetParam(10400, &valid, nullptr);
            set.AppendImage(image);
            // Hides the first images up to the wanted count: for 2, images 0 and 1 are hidden and
            // image 2 is not.
            int hide = i < c.hidden ? 1 : 0;
            set.CV2DParamSet::SetParam(CVParamIDGen::GenID(L"2D", 0, 10495, i), &hide, nullptr);
        }
        hideshowtest::ChoosingView view;
        view.mode = c.mode;
        view.mayHide = c.mayHide;
        view.mayShow = c.mayShow;
        const int result = view.Commands().ShowHideImagesDialog();
        // The dialog must open exactly once and be given the true count, whether or not the choice
        // is applied.
        EXPECT_EQ(view.counts, std::vector<int>{c.hidden});
        if (*c.applied == '\0') {
            EXPECT_TRUE(set.calls.empty());
            EXPECT_EQ(result, 0);
        } else {
            EXPECT_EQ(set.calls, std::vector<std::string>{c.applied});
            EXPECT_EQ(result, 2);
        }
    }
}
