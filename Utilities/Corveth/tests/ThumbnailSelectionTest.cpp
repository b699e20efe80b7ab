// The strip's selection by a thumbnail's name: the first of that name in any case is framed,
// and a name no thumbnail has frames nothing.
#include "Corveth/ZeltoECGThumbnail.h"

#include "base/CodePage.h"

#include <gtest/gtest.h>

#include <vector>

namespace thumbnailselectiontest {

std::vector<int> Selected(const ZeltoECGThumbnail& strip)
{
    std::vector<int> selected;
    for (int i = 0; i < strip.GetCount(); ++i)
        selected.push_back(strip.GetThumbnail(i).selected);
    return selected;
}

TEST(ThumbnailSelection, SelectByNameFramesTheFirstThumbnailOfTheNameInAnyCase)
{
    const struct {
        const wchar_t* name;
        std::vector<int> selected;
    } cases[] = {
        {L"Rest ECG", {1, 0, 0}},
        {L"REST ecg", {1, 0, 0}},
        {L"Stress \u00c9preuve", {0, 0, 1}},
        {L"stress \u00e9preuve", {0, 0, 1}},
        {L"Rest", {0, 0, 0}},
        {L"", {0, 0, 0}},
    };
    for (const auto& c : cases) {
        ZeltoECGThumbnail strip;
        strip.AddThumbnail(L"a.png", L"Rest ECG", nullptr, 0, 0);
        strip.AddThumbnail(L"b.png", L"rest ecg", nullptr, 1, 0);
        strip.AddThumbnail(L"c.png", L"Stress \u00c9preuve", nullptr, 2, 0);
        strip.SelectByName(c.name);
        EXPECT_EQ(Selected(strip), c.selected) << base::ToNarrow(c.name, CP_UTF8);
    }
}

TEST(ThumbnailSelection, SelectByNameAddsToTheSelectionThatClearSelectionEmpties)
{
    ZeltoECGThumbnail strip;
    strip.AddThumbnail(L"a.png", L"One", nullptr, 0, 1);
    strip.AddThumbnail(L"b.png", L"Two", nullptr, 1, 0);
    strip.SelectByName(L"two");
    EXPECT_EQ(Selected(strip), (std::vector<int>{1, 1}));
    EXPECT_EQ(strip.ClearSelection(), 2);
    EXPECT_EQ(Selected(strip), (std::vector<int>{0, 0}));
}

} // namespace thumbnailselectiontest
