/*
 * Checks how VyxGF splits, joins, shortens, validates and invents paths. Nearly all of it is plain
 * text work that needs no file on disk; the exceptions ask for the running program's own location
 * and the system's temp folder. The last test calls the name maker from four threads at once,
 * since its names must differ across threads as well as within one.
 */
#include "common/VyxGF.h"

#include "BrevantTestSupport.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>
#include <vector>

TEST(VyxGFPath, TakingPathsApart)
{
    // The folder part keeps its closing separator, so folder plus name gives the input back. Title
    // and extension part at the last dot: c.tar.gz gives c.tar and .gz, and .profile is all
    // extension with an empty title.
    const struct {
        const wchar_t* path;
        const wchar_t* dir;
        const wchar_t* name;
        const wchar_t* title;
        const wchar_t* ext;
    } cases[] = {
        {L"/a/b/c.txt", L"/a/b/", L"c.txt", L"c", L".txt"},
        {L"/a/b/", L"/a/b/", L"", L"", L""},
        {L"c.txt", L"", L"c.txt", L"c", L".txt"},
        {L"/a/c.tar.gz", L"/a/", L"c.tar.gz", L"c.tar", L".gz"},
        {L"C:\\a\\c.txt", L"C:\\a\\", L"c.txt", L"c", L".txt"},
        {L"/a/.profile", L"/a/", L".profile", L"", L".profile"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VyxGF::ExtractDir(c.path), CString(c.dir)) << c.path;
        EXPECT_EQ(VyxGF::ExtractName(c.path, 1), CString(c.name)) << c.path;
        EXPECT_EQ(VyxGF::ExtractName(c.path, 0), CString(c.title)) << c.path;
        EXPECT_EQ(VyxGF::ExtractExt(c.path, 1), CString(c.ext)) << c.path;
    }
    EXPECT_EQ(VyxGF::ExtractExt(L"/a/c.tar.gz", 0), CString(L"gz"));
    EXPECT_EQ(VyxGF::ExtractDrive(L"/a"), CString(L"/"));
    EXPECT_EQ(VyxGF::ExtractDrive(L"//srv/share/x"), CString(L"/"));
    // The drive is "/" for relative and network paths too, so it says nothing about the kind of
    // path.
    EXPECT_EQ(VyxGF::ExtractDrive(L"rel/x"), CString(L"/"));
}

TEST(VyxGFPath, PuttingPathsTogether)
{
    CString s;
    VyxGF::AddPathSep(s);
    EXPECT_EQ(s, CString(L"/"));
    s = L"/a/";
    VyxGF::DelPathSep(s);
    EXPECT_EQ(s, CString(L"/a"));
    s = L"/";
    // The root's only separator stays; without it the path would turn into an empty, relative one.
    VyxGF::DelPathSep(s);
    EXPECT_EQ(s, CString(L"/"));
    EXPECT_EQ(VyxGF::MakePath(L"/a", L""), CString(L"/a"));
    EXPECT_EQ(VyxGF::MakePath(L"/a/", L"b"), CString(L"/a/b"));
    EXPECT_EQ(VyxGF::MakePath(L"/a", L"b"), CString(L"/a/b"));
    // An empty folder stands for the program's own folder. GetModulePath ends in a separator, so
    // the name can be appended directly.
    EXPECT_EQ(VyxGF::MakePath(L"", L"x.ini"), VyxGF::GetModulePath(nullptr) + L"x.ini");
    EXPECT_FALSE(VyxGF::GetModulePath(nullptr).IsEmpty());
    EXPECT_EQ(VyxGF::GetModuleName(nullptr), CString(L"Brevant_tests"));
    EXPECT_EQ(VyxGF::GetModulePathEx(nullptr, 1), VyxGF::GetModulePath(nullptr) + L"Brevant_tests");
    const CString temp = VyxGF::GetSystemTempDir();
    EXPECT_EQ(temp[temp.GetLength() - 1], L'/');
}

TEST(VyxGFPath, Abbreviation)
{
    // The limit counts the dots and separators: /data + /... + /2009 + /a.dcm is 5 + 4 + 5 + 6 =
    // 20. One less drops 2009 as well.
    EXPECT_EQ(VyxGF::AbbreviatePath(L"/data/studies/2009/a.dcm", 20, 1), CString(L"/data/.../2009/a.dcm"));
    EXPECT_EQ(VyxGF::AbbreviatePath(L"/data/studies/2009/a.dcm", 19, 1), CString(L"/data/.../a.dcm"));
    EXPECT_EQ(VyxGF::AbbreviatePath(L"/a/b.txt", 50, 1), CString(L"/a/b.txt"));
    // The name alone has 21 characters, over the limit of 10. Flag 1 returns it whole anyway, flag
    // 0 returns nothing.
    EXPECT_EQ(VyxGF::AbbreviatePath(L"/data/studies/averyverylongname.dcm", 10, 1), CString(L"averyverylongname.dcm"));
    EXPECT_EQ(VyxGF::AbbreviatePath(L"/data/studies/averyverylongname.dcm", 10, 0), CString(L""));
    // Server and share stay together as the head; the result has 27 characters, and keeping
    // "deeper" would make 34, over the limit of 30.
    EXPECT_EQ(VyxGF::AbbreviatePath(L"//server/share/folder/deeper/file.txt", 30, 1),
              CString(L"//server/share/.../file.txt"));
}

TEST(VyxGFPath, ValidNames)
{
    // A separator rules out a file name but not a path. Exactly two leading slashes make a network
    // path; three do not.
    const struct {
        const wchar_t* text;
        int file;
        int path;
        int network;
    } cases[] = {
        {L"a:b", 0, 0, 0},          {L"   ", 0, 0, 0},          {L"/dir/file.txt", 0, 1, 0},
        {L"/d?r/f", 0, 0, 0},       {L"//srv/share", 0, 1, 1},   {L"///srv", 0, 1, 0},
        {L"file.txt", 1, 1, 0},     {L"a*b", 0, 0, 0},           {L"a|b", 0, 0, 0},
        {L"\xd55c\xae00.txt", 1, 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VyxGF::IsValidFileName(c.text), c.file) << c.text;
        EXPECT_EQ(VyxGF::IsValidPathName(c.text), c.path) << c.text;
        EXPECT_EQ(VyxGF::IsNetworkPath(c.text), c.network) << c.text;
    }
    EXPECT_EQ(VyxGF::AdjustToFileName(L"a<b>c.txt"), CString(L"abc.txt"));
    // Forbidden characters are taken out, not replaced, and the separators of a path stay. A file
    // name loses its separators too, as "a/b?c" shows below.
    EXPECT_EQ(VyxGF::AdjustToPath(L"/x:/a*b"), CString(L"/x/ab"));
    CString s(L"a/b?c");
    VyxGF::ConvertValidFileName(s);
    EXPECT_EQ(s, CString(L"abc"));
    EXPECT_EQ(VyxGF::IsDriveRoot(L"/"), 0);
}

TEST(VyxGFPath, DateStampedAndUniqueNames)
{
    const CString name = VyxGF::MakeDateTimeFileName(L"rec", L"", L"xml");
    // "rec_", then 14 digits of date and time, then ".xml".
    ASSERT_EQ(name.GetLength(), 4 + 14 + 4);
    EXPECT_EQ(name.Left(4), CString(L"rec_"));
    EXPECT_EQ(name.Right(4), CString(L".xml"));
    EXPECT_EQ(VyxGF::IsInteger(name.Mid(4, 14), 0, 0), 1);
    EXPECT_EQ(VyxGF::MakeDateTimeFileName(L"a?", L"m", L"").GetLength(), 14 + 2);
    const CString unique = VyxGF::MakeUniqueFileName(0xAB, L"p", L"tmp");
    // The number is written as eight hex digits; it follows "p_" and the 14-digit stamp, so it is
    // found at position 16.
    EXPECT_EQ(unique.Find(L"_000000AB_"), 2 + 14);
}

TEST(VyxGFPath, UniqueNamesFromFourThreadsAllDiffer)
{
    constexpr int kThreads = 4;
    constexpr int kEach = 25000;
    // Sized before the threads start, so each thread fills its own inner list without a lock and
    // the outer vector does not move.
    std::vector<std::vector<CString>> names(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&names, t] {
            names[t].reserve(kEach);
            for (int i = 0; i < kEach; ++i)
                names[t].push_back(VyxGF::MakeUniqueFileName(7, L"log", L"txt"));
        });
    // The lists may be read only once every thread has ended.
    for (auto& th : threads)
        th.join();
    std::set<std::wstring> all;
    for (const auto& list : names)
        for (const auto& n : list)
            all.insert(n.str());
    // A set drops duplicates, so the full 100000 entries mean that no name came twice.
    EXPECT_EQ(all.size(), static_cast<size_t>(kThreads * kEach));
}
