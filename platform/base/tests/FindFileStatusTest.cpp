#include "base/Bstr.h"
#include "base/File.h"
#include "base/FileException.h"
#include "base/FileStatus.h"
#include "base/FindFile.h"
#include "base/FormatMessage.h"
#include "base/MapPtrToPtr.h"
#include "base/StdioFile.h"
#include "base/StringArray.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

fs::path Scratch(const std::string& name)
{
    const fs::path dir = fs::path(PELIDOR_TEST_TMP) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::set<std::wstring> Names(const fs::path& pattern)
{
    std::set<std::wstring> names;
    WIN32_FIND_DATAW data{};
    HANDLE h = FindFirstFileW(pattern.wstring().c_str(), &data);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do
        names.insert(data.cFileName);
    while (FindNextFileW(h, &data));
    FindClose(h);
    return names;
}

} // namespace

TEST(FindFile, TheWindowsRulesOfPatterns)
{
    const auto dir = Scratch("find");
    std::ofstream(dir / "Report.XML") << "x";
    std::ofstream(dir / "noext") << "y";
    fs::create_directories(dir / "sub");
    EXPECT_EQ(Names(dir / "*.*"), (std::set<std::wstring>{L".", L"..", L"Report.XML", L"noext", L"sub"}));
    EXPECT_EQ(Names(dir / "*.xml"), (std::set<std::wstring>{L"Report.XML"}));
    EXPECT_EQ(Names(dir / "r?port.*"), (std::set<std::wstring>{L"Report.XML"}));
    EXPECT_EQ(Names(dir / "sub" / "*.*"), (std::set<std::wstring>{L".", L".."}));
    EXPECT_EQ(Names(dir / "sub"), (std::set<std::wstring>{L"sub"}));
    EXPECT_TRUE(Names(dir / "missing" / "*.*").empty());
    WIN32_FIND_DATAW data{};
    HANDLE h = FindFirstFileW((dir / "sub").wstring().c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
    FindClose(h);
}

TEST(FileStatus, ReadOnlyIsTheOwnerWriteBitAndTimesCopyExactly)
{
    const auto dir = Scratch("status");
    std::ofstream(dir / "a") << "abc";
    std::ofstream(dir / "b") << "";
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus((dir / "a").wstring().c_str(), status));
    EXPECT_EQ(status.m_size, 3u);
    EXPECT_EQ(status.m_attribute & FILE_ATTRIBUTE_READONLY, 0);
    status.m_mtime = CTime(1262304000, 123456789);
    status.m_atime = CTime(1262304001, 5);
    status.m_attribute |= FILE_ATTRIBUTE_READONLY;
    CFile::SetStatus((dir / "b").wstring().c_str(), status);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "b").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1262304000);
    EXPECT_EQ(st.st_mtim.tv_nsec, 123456789);
    EXPECT_EQ(st.st_mode & S_IWUSR, 0u);
    EXPECT_EQ(GetFileAttributesW((dir / "b").wstring().c_str()) & FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(GetFileAttributesW((dir / "none").wstring().c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_THROW(CFile::SetStatus((dir / "none").wstring().c_str(), status), CFileException);
}

TEST(StdioFile, TextLinesEndWithCarriageReturnAndLineFeed)
{
    const auto dir = Scratch("stdio");
    const std::wstring path = (dir / "t.txt").wstring();
    {
        CStdioFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        f.WriteString(L"one\ntwo\n");
    }
    std::ifstream in(dir / "t.txt", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "one\r\ntwo\r\n");
    CStdioFile f(path.c_str(), CFile::modeRead | CFile::typeText);
    CString line;
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_EQ(line, CString(L"one"));
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_EQ(line, CString(L"two"));
    EXPECT_FALSE(f.ReadString(line));
}

TEST(Collections, StringArraysPointerMapsAndSystemStrings)
{
    CStringArray a;
    a.Add(L"b");
    a.InsertAt(0, L"a");
    a.SetAtGrow(3, L"d");
    EXPECT_EQ(a.GetSize(), 4);
    EXPECT_EQ(a[2], CString(L""));
    a.RemoveAt(2);
    EXPECT_EQ(a[2], CString(L"d"));
    EXPECT_THROW(a.GetAt(9), CException);

    CMapPtrToPtr map;
    int x = 0, y = 0;
    map.SetAt(&x, &y);
    map.SetAt(&y, nullptr);
    void* value = nullptr;
    EXPECT_TRUE(map.Lookup(&x, value));
    EXPECT_EQ(value, &y);
    int seen = 0;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        void* k = nullptr;
        map.GetNextAssoc(pos, k, value);
        ++seen;
    }
    EXPECT_EQ(seen, 2);
    EXPECT_TRUE(map.RemoveKey(&x));
    EXPECT_FALSE(map.Lookup(&x, value));

    _bstr_t s(L"abc");
    _bstr_t t = s;
    EXPECT_EQ(t.GetBSTR(), s.GetBSTR());  // shared
    t += L"d";
    EXPECT_EQ(t.length(), 4u);
    EXPECT_EQ(s.length(), 3u);
    EXPECT_TRUE(_bstr_t() == _bstr_t(L""));

    LPWSTR text = nullptr;
    EXPECT_GT(FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 0x80070005u, 0,
                             reinterpret_cast<LPWSTR>(&text), 0, nullptr),
              0u);
    EXPECT_STREQ(text, L"Access is denied.\r\n");
    LocalFree(text);
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 0x12345, 0, nullptr, 0, nullptr), 0u);
}
