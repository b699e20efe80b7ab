// The rare text field: a pointer's size, a copy of its own, and in-place fills that keep, change
// or clear the text.
#include "api/instance/VRareText.h"

#include <gtest/gtest.h>

namespace raretext {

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
        CString seen;
        const auto fill = [&](CString& field) {
            seen = field;
            if (c.put != nullptr)
                Put(field, c.put);
        };
        fill(text.Fill());
        EXPECT_EQ(seen, CString(c.before)) << c.before;
        EXPECT_EQ(text.Get(), CString(c.after)) << c.before;
        EXPECT_EQ(text.IsEmpty(), CString(c.after).IsEmpty()) << c.before;
    }
}

} // namespace raretext
