/*
 * Gives two classes a text table each through the CLanguageTexts base and walks them through
 * loading and unloading. Each class passes itself as the template argument and supplies Texts(),
 * so the loaded state belongs to the class and not to an object.
 */
#include "base/TextTable.h"

#include <gtest/gtest.h>

namespace {

class TextTableFirstLibrary : public CLanguageTexts<TextTableFirstLibrary> {
public:
    static CTextTable& Texts()
    {
        // Built at the first call, so it does not depend on the order in which static objects are
        // set up.
        static CTextTable texts = {{1, L"Cancel"}, {1016, L"Patient ID"}};
        return texts;
    }
};

class TextTableSecondLibrary : public CLanguageTexts<TextTableSecondLibrary> {
public:
    static CTextTable& Texts()
    {
        static CTextTable texts = {{1, L"Pan"}};
        return texts;
    }
};

TEST(TextTable, TextsOnlyWhileLoadedAndEachTableOnItsOwn)
{
    EXPECT_EQ(TextTableFirstLibrary::IsStringTableLoaded(), 0);
    EXPECT_EQ(TextTableFirstLibrary::GetString(1), L"");
    EXPECT_EQ(TextTableFirstLibrary::UnloadStringTable(), 1);  // nothing loaded yet
    EXPECT_EQ(TextTableFirstLibrary::LoadStringTable(), 1);
    EXPECT_EQ(TextTableFirstLibrary::IsStringTableLoaded(), 1);
    EXPECT_EQ(TextTableFirstLibrary::GetString(1), L"Cancel");
    EXPECT_EQ(TextTableFirstLibrary::GetString(1016), L"Patient ID");
    // An id that is not in the table gives empty text, just as an unloaded table does.
    EXPECT_EQ(TextTableFirstLibrary::GetString(2), L"");
    EXPECT_EQ(TextTableSecondLibrary::GetString(1), L"");
    TextTableSecondLibrary::LoadStringTable();
    EXPECT_EQ(TextTableSecondLibrary::GetString(1), L"Pan");
    EXPECT_EQ(TextTableFirstLibrary::UnloadStringTable(), 1);
    // Unloading the first table leaves the second one loaded.
    EXPECT_EQ(TextTableFirstLibrary::GetString(1), L"");
    EXPECT_EQ(TextTableSecondLibrary::GetString(1), L"Pan");
    TextTableSecondLibrary::UnloadStringTable();
}

} // namespace
