// The rare text field: a pointer's size, a copy of its own, and in-place fills that keep, change
// or clear the text.
#include "api/instance/VRareText.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace raretext {

// Takes a plain CString reference, so the text behind a rare text has to be handed over through
// Fill().
void Put(CString& text, const wchar_t* value)
{
    text = value;
}

TEST(RareText, TakesAPointersRoomAndHoldsOnlyTexts)
{
    static_assert(sizeof(CVRareText) == sizeof(void*), "a rare text is one pointer");
    CVRareText text;
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(text.Get(), CString());
    text = L"HFS";
    EXPECT_FALSE(text.IsEmpty());
    EXPECT_EQ(text.Get(), CString(L"HFS"));
    EXPECT_EQ(text.GetLength(), 3);
    EXPECT_STREQ(text.GetString(), L"HFS");
    text = CString();
    EXPECT_TRUE(text.IsEmpty());
    text += CString(L"A");
    text += CString(L"B");
    EXPECT_EQ(text.Get(), CString(L"AB"));
    text.Empty();
    EXPECT_TRUE(text.IsEmpty());
    // Formatting follows Empty(), so the result must hold nothing of the earlier "AB".
    text.Format(L"%s_%d", L"1.2.3", 7);
    EXPECT_EQ(text.Get(), CString(L"1.2.3_7"));
}

TEST(RareText, CopiesAreOwnTexts)
{
    CVRareText source;
    source = L"ORIGINAL";
    CVRareText copy(source);
    CVRareText assigned;
    assigned = source;
    // Overwriting the source after both copies shows that neither the copy constructor nor the
    // assignment shares its text.
    source = L"OTHER";
    EXPECT_EQ(copy.Get(), CString(L"ORIGINAL"));
    EXPECT_EQ(assigned.Get(), CString(L"ORIGINAL"));
    const CVRareText empty;
    assigned = empty;
    EXPECT_TRUE(assigned.IsEmpty());
}

TEST(RareText, FillsInPlaceStoreBackAtTheEndOfTheCall)
{
    struct Case {
        const wchar_t* before;
        const wchar_t* put;  // null: the filler leaves the text alone
        const wchar_t* after;
    } cases[] = {
        {L"", nullptr, L""},     {L"KEPT", nullptr, L"KEPT"}, {L"", L"NEW", L"NEW"},
        {L"OLD", L"NEW", L"NEW"}, {L"OLD", L"", L""},
    };
    for (const Case& c : cases) {
        CVRareText text;
        text = c.before;
        // Keeps what the filler was handed before it wrote, to prove that the old text is loaded
        // into the field first.
        CString seen;
        const auto fill = [&](CString& field) {
            seen = field;
            // Null and L"" differ: null leaves "KEPT" standing, while L"" turns "OLD" into an
            // empty text.
            if (c.put != nullptr)
                Put(field, c.put);
        };
        // The temporary from Fill() lives until the semicolon, so the checks below run after the
        // text is stored back.
        fill(text.Fill());
        EXPECT_EQ(seen, CString(c.before)) << c.before;
        EXPECT_EQ(text.Get(), CString(c.after)) << c.before;
        EXPECT_EQ(text.IsEmpty(), CString(c.after).IsEmpty()) << c.before;
    }
}

TEST(RareText, ShortAndLongTextsReadAlikeAndAReadTextFollowsLaterWrites)
{
    // In place up to seven ASCII characters; longer texts and texts beyond ASCII have a block.
    const wchar_t* const texts[] = {L"N", L"HFS", L"63.9", L"-12.5", L"SEQNAME", L"SEQNAME1", L"\u00e9t\u00e9",
                                    L"A\u4e2d", L"256 x 192", L"ORIGINAL\\PRIMARY\\AXIAL"};
    // "SEQNAME" and "SEQNAME1" have seven and eight characters, one on each side of the in-place
    // limit.
    for (const wchar_t* value : texts) {
        CVRareText text;
        text = value;
        EXPECT_EQ(text.GetLength(), CString(value).GetLength()) << value;
        // Copied before the first Get(), so the copy starts from a text nobody has read; the last
        // check shows that later writes to the source miss it.
        CVRareText copy(text);
        const CString& read = text.Get();
        EXPECT_EQ(read, CString(value)) << value;
        EXPECT_EQ(&text.Get(), &read) << value;
        EXPECT_EQ(copy.Get(), CString(value)) << value;
        // A reader's reference follows the text it read, short or long.
        text = L"HFS";
        EXPECT_EQ(read, CString(L"HFS")) << value;
        text = L"FEET FIRST SUPINE";
        EXPECT_EQ(read, CString(L"FEET FIRST SUPINE")) << value;
        text.Fill().Text() = L"X";
        EXPECT_EQ(read, CString(L"X")) << value;
        EXPECT_EQ(copy.Get(), CString(value)) << value;
    }
}

TEST(RareText, ReadersOnSeveralThreadsSeeOneText)
{
    // A new text in each round makes the first Get() on it happen among competing threads; a
    // reused text would already have been read.
    for (int round = 0; round < 200; ++round) {
        CVRareText text;
        text = L"AXIAL";
        // Sized before the threads start and not resized after, so each thread writes its own slot
        // without a lock.
        std::vector<const CString*> seen(4, nullptr);
        std::vector<std::thread> readers;
        for (size_t i = 0; i < seen.size(); ++i)
            readers.emplace_back([&text, &seen, i] { seen[i] = &text.Get(); });
        for (std::thread& reader : readers)
            reader.join();
        // Equal addresses, not only equal contents: the readers must share one string.
        for (const CString* one : seen) {
            EXPECT_EQ(one, seen.front());
            EXPECT_EQ(*one, CString(L"AXIAL"));
        }
    }
}

} // namespace raretext
