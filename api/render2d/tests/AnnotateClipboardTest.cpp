// The viewer-wide annotation clipboard: empty, replaced, kept for several pastes, emptied.
#include "api/annotation/AnnotateRecords.h"
#include "api/render2d/VAnnotateClipboard.h"

#include <gtest/gtest.h>

namespace annotateclipboardtest {

ANNOTATE_INFO* Arrow(int id)
{
    auto* info = new ANNOTATE_INFO();
    info->kind = annotatekind::kArrow;
    info->id = id;
    info->record = new ANNOTATE_ANNOTATION_ARROW();
    return info;
}

TEST(AnnotateClipboardTest, HoldsOneElementUntilReplacedOrEmptied)
{
    CVAnnotateClipboard clipboard;
    int type = 0;
    int graphic = 0;
    EXPECT_EQ(clipboard.IsEmpty(), 1);
    EXPECT_EQ(clipboard.GetClipboardData(type, graphic), nullptr);
    EXPECT_EQ(type, -1);
    EXPECT_EQ(graphic, -1);
    EXPECT_EQ(clipboard.Empty(), 2);

    EXPECT_EQ(clipboard.SetClipboardData(7, 0, Arrow(1)), 2);
    // The first element is freed (AddressSanitizer sees a leak otherwise).
    EXPECT_EQ(clipboard.SetClipboardData(34, 2, Arrow(2)), 2);
    for (int paste = 0; paste < 2; ++paste) {
        const ANNOTATE_INFO* held = clipboard.GetClipboardData(type, graphic);
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->id, 2);
        EXPECT_EQ(type, 34);
        EXPECT_EQ(graphic, 2);
    }
    EXPECT_EQ(clipboard.Empty(), 2);
    EXPECT_EQ(clipboard.IsEmpty(), 1);
    EXPECT_EQ(clipboard.GetClipboardData(type, graphic), nullptr);
    EXPECT_EQ(type, -1);
    // Ends holding an element: the destructor frees it.
    clipboard.SetClipboardData(7, 0, Arrow(3));
}

} // namespace annotateclipboardtest
