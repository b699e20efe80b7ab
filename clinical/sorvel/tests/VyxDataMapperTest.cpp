#include "sorvel/VyxDataMapper.h"

#include "base/CodePage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

fs::path Scratch(const std::string& name)
{
    const fs::path dir = fs::path(PELIDOR_TEST_TMP) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

CString Wide(const fs::path& p) { return CString(base::ToWide(p.string(), CP_UTF8).c_str()); }

}  // namespace

TEST(Sorvel, PathModifiedFlagAndAssignment)
{
    Sorvel file(nullptr, 1, L"file");
    file.SetFilePath(L"/tmp/a.xml");
    file.SetModify(1);
    EXPECT_EQ(file.IsModified(), 1);
    Sorvel copy;
    copy = file;
    EXPECT_EQ(copy.GetFilePath(), CString(L"/tmp/a.xml"));
    EXPECT_EQ(copy.IsModified(), 1);
    EXPECT_EQ(file.New(), 1);
    EXPECT_EQ(file.IsOpened(), 1);
    file.Close();
    EXPECT_EQ(file.IsOpened(), 0);
}

TEST(VyxDataMapper, ItemsRoundTripThroughTheFile)
{
    const fs::path dir = Scratch("items");
    VyxDataMapper mapper;
    ASSERT_EQ(mapper.New(), 1);
    mapper.AddItem(23, 5, L"%DOE%", L"Doe\tJohn\\n\n\xd55c");
    mapper.AddItem(71, 0, L"", L"");
    ASSERT_EQ(mapper.SaveAs(Wide(dir / "map.txt")), 1);
    VyxDataMapper read;
    ASSERT_EQ(read.Open(Wide(dir / "map.txt")), 1);
    const std::vector<__VYX_DATAMAP_ITEM*> items = read.CopyItemList();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->nID, 23u);
    EXPECT_EQ(items[0]->dwFlags, 5u);
    EXPECT_EQ(items[0]->strPattern, CString(L"%DOE%"));
    EXPECT_EQ(items[0]->strValue, CString(L"Doe\tJohn\\n\n\xd55c"));
    EXPECT_TRUE(items[1]->strValue.IsEmpty());
    read.Close();
    EXPECT_EQ(read.GetItemCount(), 0);
}

TEST(VyxDataMapper, BadFilesKeepTheItemsHeld)
{
    const fs::path dir = Scratch("bad");
    std::ofstream(dir / "bad.txt") << "1\t0\ta\tb\nnot a number\t0\tx\ty\n";
    std::ofstream(dir / "short.txt") << "1\t0\ta\n";
    VyxDataMapper mapper;
    mapper.AddItem(1, 0, L"p", L"v");
    for (const char* name : {"bad.txt", "short.txt", "missing.txt"}) {
        EXPECT_EQ(mapper.Open(Wide(dir / name)), 0) << name;
        EXPECT_EQ(mapper.GetLogType(), Vyx_LOG_ERROR) << name;
        EXPECT_EQ(mapper.GetItemCount(), 1) << name;
    }
    EXPECT_EQ(mapper.SaveAs(Wide(dir / "no" / "dir" / "x.txt")), 0);
    EXPECT_FALSE(fs::exists(dir / "no"));
}
