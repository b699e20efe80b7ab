/*
 * Checks what a 2D view parameter shares, copies or keeps apart when it is duplicated, assigned or
 * copy-constructed. Fill gives the source known bytes and geometry, and the tests then compare
 * buffer addresses and contents. A duplicate holds the same pixel and mask buffers as its source,
 * so the two are destroyed in either order and the survivor's bytes are read afterwards.
 * Assignment makes separate pixels instead, and windowing objects stay separate in all these
 * cases. The last two tests cover the windowing object by itself and the notice that a refresh
 * sends to observers of the parameter set.
 */
#include "Param2DFixture.h"
#include "api/framework/IVObserver.h"
#include "api/render2d/V2DParamWindowing.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
CVParam2D::SharedBytes FilledBytes(size_t count, unsigned char value)
{
    CVParam2D::SharedBytes bytes(new unsigned char[count]);
    std::memset(bytes.get(), value, count);
    return bytes;
}

// A source with pixels, masks and an overlay, fitted to a 400 x 300 view.
void Fill(TestParam2D& p)
{
    // The size has to be set before the mask pixels, because SetMaskPixels copies the current
    // width, height and depth into the mask. At 20 x 10 and one byte per pixel each buffer needs
    // 200 bytes; the overlay has three times as many.
    p.SetImage(20, 10);
    p.SetPixels(FilledBytes(200, 7));
    p.SetByteMask(FilledBytes(200, 1));
    p.SetMaskPixels(FilledBytes(200, 3));
    auto overlay = std::make_unique<unsigned char[]>(600);
    std::memset(overlay.get(), 9, 600);
    p.SetOverlay(std::move(overlay));
    p.SetGeometry(2.5, 4, -6, 90, 1);
}
} // namespace

// Run under the AddressSanitizer build: either parameter may go first.
TEST(Param2DCopy, DuplicateSharesBuffersAndMayOutliveItsSource)
{
    // Allocated by hand, because the test has to destroy the source while its copy lives on.
    auto* source = new TestParam2D(2);
    Fill(*source);
    auto* copy = static_cast<CVParam2D*>(source->Duplicate());
    using F = Param2DFields;
    EXPECT_EQ(F::IsDuplicate(*copy), 1);
    EXPECT_EQ(F::Pixels(*copy), source->Pixels());
    EXPECT_EQ(F::ByteMask(*copy), source->ByteMask());
    EXPECT_EQ(F::MaskPixels(*copy), source->MaskPixels());
    ASSERT_NE(F::Overlay(*copy), nullptr);
    // The overlay has a single owner, so unlike the pixels and masks it cannot be shared and the
    // duplicate needs one of its own.
    EXPECT_NE(F::Overlay(*copy), source->Overlay());
    EXPECT_DOUBLE_EQ(F::Zoom(*copy), 2.5);
    EXPECT_EQ(F::Rotation(*copy), 90);
    EXPECT_NE(copy->GetWindowing(), source->GetWindowing());
    delete source;
    // These reads come after the source is gone, and they would touch freed memory if the
    // duplicate did not keep the buffers alive.
    EXPECT_EQ(F::Pixels(*copy)[199], 7);
    EXPECT_EQ(F::ByteMask(*copy)[0], 1);
    EXPECT_EQ(F::MaskPixels(*copy)[5], 3);
    EXPECT_EQ(F::Overlay(*copy)[599], 9);
    delete copy;
}

TEST(Param2DCopy, SourceMayOutliveItsDuplicate)
{
    TestParam2D source(2);
    Fill(source);
    // Here the duplicate goes first, and its destruction must not release the buffers that the
    // source still uses.
    delete source.Duplicate();
    EXPECT_EQ(source.Pixels()[0], 7);
    EXPECT_EQ(source.ByteMask()[199], 1);
    EXPECT_EQ(source.MaskPixels()[199], 3);
}

TEST(Param2DCopy, AssignmentCopiesPixelsAndKeepsItsOwnWindowing)
{
    TestParam2D source(2);
    Fill(source);
    TestParam2D target(5);
    CV2DParamWindowing* ownWindowing = target.GetWindowing();
    // Assigned through the base class on purpose: pixels and zoom must arrive even when the caller
    // knows only CVParameter. The target keeps its own windowing object and its component id 5.
    static_cast<CVParameter&>(target) = source;
    EXPECT_EQ(target.GetWindowing(), ownWindowing);
    EXPECT_NE(target.GetWindowing(), source.GetWindowing());
    ASSERT_NE(target.Pixels(), nullptr);
    EXPECT_NE(target.Pixels(), source.Pixels());
    EXPECT_EQ(target.Pixels()[199], 7);
    EXPECT_DOUBLE_EQ(target.Zoom(), 2.5);
    EXPECT_EQ(target.GetComponentID(), 5);

    const TestParam2D copied(source);
    EXPECT_EQ(copied.Pixels()[0], 7);
    EXPECT_NE(copied.GetWindowing(), source.GetWindowing());
}

TEST(Param2DCopy, WindowingDuplicateAndResetKeepTheirStatedFields)
{
    CV2DParamWindowing windowing;
    _IMAGE_COMMON image;
    image.windowWidth = 400;
    image.windowCenter = 40;
    image.invert = 1;
    windowing.SetCommonImageAttribute(image);
    int value = 0;
    EXPECT_EQ(windowing.GetParam(10701, &value, nullptr), 2);
    EXPECT_EQ(value, 400);
    std::unique_ptr<IVParameter> copy(windowing.Duplicate());
    copy->GetParam(10702, &value, nullptr);
    EXPECT_EQ(value, 40);
    // The inversion is not carried over.
    copy->GetParam(10422, &value, nullptr);
    EXPECT_EQ(value, 0);
    windowing.Reset(0);
    windowing.GetParam(10701, &value, nullptr);
    // Reset puts the width back to -1, which marks it as unset, and not to 0.
    EXPECT_EQ(value, -1);
    // An unknown id returns -1 here, where the transfer functions return 0.
    EXPECT_EQ(windowing.GetParam(12345, &value, nullptr), -1);
}

TEST(Param2DCopy, RefreshTellsTheObserversOfTheParameterSet)
{
    struct Recorder : IVObserver {
        int Update(CVSubject* subject, std::uint64_t packedId) override
        {
            from = subject;
            id = packedId;
            return 0;
        }
        CVSubject* from = nullptr;
        std::uint64_t id = 0;
    } recorder;
    TestParamSet2D set(10, 10);
    set.Attach(&recorder);
    EXPECT_EQ(set.Param().Refresh(std::uint64_t{0x1234}), 2);
    // The notice names the set as its subject although the child was refreshed. The cast makes
    // both sides pointers to the same base class before they are compared.
    EXPECT_EQ(recorder.from, static_cast<CVSubject*>(&set));
    EXPECT_EQ(recorder.id, 0x1234u);
    set.Detach(&recorder);
}
