// The repository of ophthalmic tomography frames by scout image and frame.
#include "api/instance/VOPTScoutInfoRepository.h"

#include <gtest/gtest.h>

namespace optscoutinfotest {

// Builds a location that points at one scout image, with the frame numbers in the order given. An
// empty list leaves the reference without frame numbers, which the refused cases below use.
CVOphthalmicFrameLocation Location(const wchar_t* scout, std::vector<int> frames)
{
    CVOphthalmicFrameLocation location;
    location.GetImageSOPInstanceReference().GetSOPInstanceReference().SetReferencedSOPInstanceUID(scout);
    for (int frame : frames)
        location.GetImageSOPInstanceReference().AddReferencedFrameNumber(frame);
    location.AddReferenceCoordinate(10, 20);
    return location;
}

TEST(OPTScoutInfoTest, SettingLookingUpAndRemoving)
{
    CVOPTScoutInfoRepository repository;
    const CVOphthalmicFrameLocation location = Location(L"scout", {3, 4});
    // The location names scout frames 3 and 4, so this one call enters OPT frame 1 under both.
    EXPECT_EQ(repository.Set(L"for", L"opt", 1, &location), 1);
    // The same key twice keeps one scout info, the later one, last in the list.
    CVOphthalmicFrameLocation later = Location(L"scout", {3});
    later.SetDepthOfTransverseImage(2.5f);
    EXPECT_EQ(repository.Set(L"for", L"opt", 2, &location), 1);
    // Under scout frame 3 the list runs [1], then [1, 2], and setting frame 1 again drops the old
    // entry and appends the new one: [2, 1]. That is why index 1 below is frame 1 with the depth
    // 2.5.
    EXPECT_EQ(repository.Set(L"for", L"opt", 1, &later), 1);
    CVOPTScoutInfoSOPInstanceRepository* frame3 = repository.Lookup(L"for", L"scout", 3);
    ASSERT_NE(frame3, nullptr);
    ASSERT_EQ(frame3->GetAllScoutInfo().size(), 2u);
    EXPECT_EQ(frame3->GetAllScoutInfo()[1]->GetFrameNumber(), 1);
    EXPECT_EQ(frame3->GetAllScoutInfo()[1]->GetOPTFrameLocation().GetDepthOfTransverseImage(), 2.5f);
    EXPECT_EQ(frame3->GetReferencedFrameNumber(), 3);

    // Frame 1 was first entered under scout frames 3 and 4; the later location names 3 only.
    ASSERT_NE(repository.Lookup(L"for", L"scout", 4, L"opt", 1), nullptr);
    ASSERT_NE(repository.Lookup(L"for", L"scout", 4, L"opt", 2), nullptr);
    // Removal works on one scout frame at a time: OPT frame 2 goes from scout frame 3 and stays
    // under scout frame 4.
    EXPECT_EQ(repository.Remove(L"for", L"scout", 3, L"opt", 2), 1);
    EXPECT_EQ(repository.Lookup(L"for", L"scout", 3, L"opt", 2), nullptr);
    EXPECT_NE(repository.Lookup(L"for", L"scout", 4, L"opt", 2), nullptr);
    EXPECT_EQ(repository.Lookup(L"for", L"scout")->GetReferencedSOPInstanceUID(), L"scout");
    // The frame of reference is compared with its case, so FOR does not find what was entered as
    // for.
    EXPECT_EQ(repository.Lookup(L"FOR", L"scout"), nullptr);
    EXPECT_EQ(repository.Lookup(nullptr, L"scout"), nullptr);

    // Removing the last scout infos of a chain removes every level above.
    EXPECT_EQ(repository.Remove(L"for", L"scout", 9, L"opt"), 1);
    // A scout frame that was never entered still answers 1; a null frame of reference answers 0.
    EXPECT_EQ(repository.Remove(nullptr, L"scout", 3, L"opt"), 0);
    // Without an OPT frame number the call removes what is left of the image under that scout
    // frame: frame 1 here, then frames 1 and 2 under scout frame 4.
    EXPECT_EQ(repository.Remove(L"for", L"scout", 3, L"opt"), 1);
    EXPECT_EQ(repository.Remove(L"for", L"scout", 4, L"opt"), 1);
    EXPECT_EQ(repository.GetCount(), 0);
}

// A refused Set answers 0, but how far it got shows in the count. A missing frame of reference or
// location is refused before anything is entered (0), while the other cases leave the entry of
// their frame of reference behind (1).
TEST(OPTScoutInfoTest, RefusedSets)
{
    struct Case {
        const char* what;
        const wchar_t* frameOfReference;
        const wchar_t* opt;
        int frame;
        CVOphthalmicFrameLocation location;
        bool null;
        int topCount;
    };
    const Case cases[] = {
        {"no frame of reference", nullptr, L"opt", 1, Location(L"scout", {1}), false, 0},
        {"no location", L"for", L"opt", 1, Location(L"scout", {1}), true, 0},
        {"no scout image", L"for", L"opt", 1, Location(L"", {1}), false, 1},
        {"frame number 0", L"for", L"opt", 0, Location(L"scout", {1}), false, 1},
        {"no referenced frame", L"for", L"opt", 1, Location(L"scout", {}), false, 1},
        {"no OPT image", L"for", nullptr, 1, Location(L"scout", {1}), false, 1},
    };
    for (const Case& c : cases) {
        CVOPTScoutInfoRepository repository;
        EXPECT_EQ(repository.Set(c.frameOfReference, c.opt, c.frame, c.null ? nullptr : &c.location), 0) << c.what;
        EXPECT_EQ(repository.GetCount(), c.topCount) << c.what;
        EXPECT_EQ(repository.Lookup(L"for", L"scout", 1, L"opt", 1), nullptr) << c.what;
    }
}

// One copy is destroyed while the source lives, and the source is destroyed before the other
// copies are read. Levels shared between them would be freed twice or read after their release.
TEST(OPTScoutInfoTest, CopiesAreDeep)
{
    const CVOphthalmicFrameLocation location = Location(L"scout", {1, 2});
    auto source = std::make_unique<CVOPTScoutInfoRepository>();
    source->Set(L"for", L"opt", 1, &location);
    source->Set(L"for", L"opt", 2, &location);
    auto before = std::make_unique<CVOPTScoutInfoRepository>(*source);
    CVOPTScoutInfoRepository assigned;
    // The target holds an entry of its own first, to show that assignment replaces the content and
    // does not merge it.
    assigned.Set(L"other", L"x", 1, &location);
    assigned = *source;
    EXPECT_EQ(assigned.Lookup(L"other", L"scout"), nullptr);
    before.reset();
    auto after = std::make_unique<CVOPTScoutInfoRepository>(*source);
    source.reset();
    for (CVOPTScoutInfoRepository* copy : {after.get(), &assigned}) {
        CVOPTScoutInfo* info = copy->Lookup(L"for", L"scout", 2, L"opt", 2);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->GetSOPInstanceUID(), L"opt");
        // The info keeps the whole scout reference, so both frame numbers are there even though it
        // was found under scout frame 2.
        EXPECT_EQ(info->GetImageSOPInstanceReference().GetReferencedFrameNumberCount(), 2);
        EXPECT_EQ(copy->Lookup(L"for", L"scout", 1)->GetAllScoutInfo().size(), 2u);
        EXPECT_EQ(copy->Lookup(L"for", L"scout", 1, L"opt")->size(), 2u);
    }
    CVOPTScoutInfo info;
    EXPECT_EQ(info.GetFrameNumber(), -1);
    EXPECT_EQ(info.SetSOPInstanceUID(nullptr), 0);
}

} // namespace optscoutinfotest
