/*
 * Runs the file and folder calls of VyxGF against real files and checks both the returned number
 * and what is left on disk. The fixture gives each test its own scratch folder and turns names
 * relative to it into wide paths. Queries answer 1 or 0, while calls that change something answer
 * 0 when done and a negative code when refused, so a 0 has to be read by the kind of call.
 */
#include "common/VyxGF.h"

#include "BrevantTestSupport.h"

#include "ui/MessageBoxAnswers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;
using brevanttest::Wide;

namespace {

class VyxGFFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's own name goes into the folder name, so the files of one test cannot change
        // the counts and sizes another expects.
        dir = brevanttest::Scratch(std::string("file_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    CString P(const std::string& rel) const { return Wide(dir / rel); }
    fs::path dir;
};

int g_boxes = 0;
// Answers a box with 1 in place of a user and counts it, so the test runs unattended and still
// sees how many boxes came up.
int CountBox(LPCWSTR, LPCWSTR, UINT, void*)
{
    ++g_boxes;
    return 1;
}

} // namespace

TEST_F(VyxGFFile, QueriesOfFilesAndFolders)
{
    brevanttest::WriteFile(dir / "f5000", std::string(5000, 'x'));
    fs::create_directories(dir / "empty");
    EXPECT_EQ(VyxGF::IsFile(P("empty")), 0);
    EXPECT_EQ(VyxGF::IsDir(P("empty")), 1);
    EXPECT_EQ(VyxGF::IsDir(P("f5000")), 0);
    EXPECT_EQ(VyxGF::IsFile(P("f5000")), 1);
    EXPECT_EQ(VyxGF::IsExist(P("missing")), 0);
    EXPECT_EQ(VyxGF::IsFile(P("a?b/f5000")), 0);
    // With the flag set the size comes in whole kilobytes, rounded down: 5000 / 1024 is 4.88, so
    // 4.
    EXPECT_EQ(VyxGF::GetFileSize(P("f5000"), 1), 4);
    EXPECT_EQ(VyxGF::GetFileSize(P("f5000"), 0), 5000);
    // A missing file also reports 0, so a size of 0 does not prove that the file exists.
    EXPECT_EQ(VyxGF::GetFileSize(P("missing"), 0), 0);
    EXPECT_EQ(VyxGF::GetDirSize(P("empty"), 0, 1, nullptr), 0);
    brevanttest::WriteFile(dir / "empty" / "k", std::string(1536, 'k'));
    EXPECT_EQ(VyxGF::GetDirSize(P("empty"), 1, 1, nullptr), 1);
    EXPECT_EQ(VyxGF::IsReadOnly(P("f5000")), 0);
    EXPECT_EQ(VyxGF::SetReadOnly(P("f5000"), 1), 0);
    EXPECT_EQ(VyxGF::IsReadOnly(P("f5000")), 1);
    struct stat st {};
    ::stat((dir / "f5000").c_str(), &st);
    // Read from the system, not through IsReadOnly: read-only means here that the owner's write
    // bit is off.
    EXPECT_EQ(st.st_mode & S_IWUSR, 0u);
    EXPECT_EQ(VyxGF::SetReadOnly(P("f5000"), 0), 0);
    EXPECT_EQ(VyxGF::IsReadOnly(P("f5000")), 0);
    EXPECT_EQ(VyxGF::SetReadOnly(P("missing"), 1), -101);
}

TEST_F(VyxGFFile, ListingsAndCounts)
{
    fs::create_directories(dir / "a" / "b");
    fs::create_directories(dir / "c");
    brevanttest::WriteFile(dir / "x.txt", "1");
    brevanttest::WriteFile(dir / "Y.TXT", "22");
    brevanttest::WriteFile(dir / "a" / "z.dat", "333");
    brevanttest::WriteFile(dir / "a" / "b" / "w.txt", "4444");
    CStringArray list;
    // The pattern ignores case, so x.txt and Y.TXT both match; the 0 keeps the search out of
    // sub-folders, where w.txt lies.
    EXPECT_EQ(VyxGF::GetDirFiles(Wide(dir), L"*.txt", &list, 0, 1), 2);
    EXPECT_EQ(VyxGF::GetDirFiles(Wide(dir), L"*.txt", &list, 1, 1), 3);
    // A null pattern takes every file, and a null list asks for the count alone.
    EXPECT_EQ(VyxGF::GetDirFiles(Wide(dir), nullptr, nullptr, 1, 1), 4);
    EXPECT_EQ(VyxGF::GetSubDirList(Wide(dir), &list, 1, 1), 3);
    // A leftover entry shows that a failing call still empties the list it was given.
    list.Add(L"stale");
    EXPECT_EQ(VyxGF::GetSubDirList(P("x.txt"), &list, 0, 1), -1);
    EXPECT_EQ(list.GetSize(), 0);
    CStringArray folders, files;
    // The result is the total size in bytes over all levels: 1 + 2 + 3 + 4 = 10.
    EXPECT_EQ(VyxGF::GetDirInfo(Wide(dir), nullptr, &folders, &files, 1, nullptr), 10);
    EXPECT_EQ(folders.GetSize(), 3);
    EXPECT_EQ(files.GetSize(), 4);
    // The flag is already set when the walk starts, so it ends with a total of 0.
    int cancel = 1;
    EXPECT_EQ(VyxGF::GetDirInfo(Wide(dir), nullptr, nullptr, nullptr, 1, &cancel), 0);
    EXPECT_EQ(VyxGF::IsDirEmpty(P("c")), 1);
    // A missing folder counts as empty, so a 1 here does not mean the folder is there.
    EXPECT_EQ(VyxGF::IsDirEmpty(P("missing")), 1);
    EXPECT_EQ(VyxGF::IsDirEmpty(P("a")), 0);
}

TEST_F(VyxGFFile, CreatingRenamingAndDeleting)
{
    EXPECT_EQ(VyxGF::CreateDir(Wide(dir)), 0);
    EXPECT_EQ(VyxGF::CreateDir(P("n/m/o/")), 0);
    EXPECT_TRUE(fs::is_directory(dir / "n" / "m" / "o"));
    EXPECT_EQ(VyxGF::CreateDir(P("bad*name")), -101);
    // A read-only folder still counts as made: the directory bit decides.
    fs::create_directories(dir / "ro");
    VyxGF::SetReadOnly(P("ro"), 1);
    EXPECT_EQ(VyxGF::CreateDir(P("ro")), 0);
    VyxGF::SetReadOnly(P("ro"), 0);

    brevanttest::WriteFile(dir / "keep", "data");
    // The last argument decides about an existing file: 0 refuses with -211 and keeps the data, 1
    // cuts the file to zero bytes.
    EXPECT_EQ(VyxGF::CreateFileW(P("keep"), 0, 0), -211);
    EXPECT_EQ(brevanttest::ReadFile(dir / "keep"), "data");
    EXPECT_EQ(VyxGF::CreateFileW(P("keep"), 0, 1), 0);
    EXPECT_EQ(fs::file_size(dir / "keep"), 0u);
    EXPECT_EQ(VyxGF::CreateFileW(P("deep/er/new"), 1, 0), 0);
    EXPECT_TRUE(fs::exists(dir / "deep" / "er" / "new"));
    EXPECT_EQ(VyxGF::CreateFileW(P("a?"), 1, 0), -101);

    brevanttest::WriteFile(dir / "one", "1");
    brevanttest::WriteFile(dir / "two", "2");
    EXPECT_EQ(VyxGF::RenameFile(P("one"), L"two"), -211);
    // The second argument is a bare name within the same folder, so a separator in it is refused.
    EXPECT_EQ(VyxGF::RenameFile(P("one"), L"bad/name"), -101);
    EXPECT_EQ(VyxGF::RenameFile(P("missing"), L"fine"), -101);
    EXPECT_EQ(VyxGF::RenameFile(P("one"), L"three"), 0);
    EXPECT_EQ(brevanttest::ReadFile(dir / "three"), "1");
    EXPECT_EQ(VyxGF::RenameDir(P("n"), L"n2"), 0);
    EXPECT_TRUE(fs::is_directory(dir / "n2" / "m"));
    fs::create_directories(dir / "n3");
    // A taken name gives -308 for folders but -211 for files.
    EXPECT_EQ(VyxGF::RenameDir(P("n2"), L"n3"), -308);

    EXPECT_EQ(VyxGF::DeleteFileW(P("n3"), 0), -210);
    EXPECT_EQ(VyxGF::DeleteFileW(P("three"), 0), 0);
    EXPECT_FALSE(fs::exists(dir / "three"));
    EXPECT_EQ(VyxGF::DeleteDir(P("n2")), -301);  // only empty sub-folders: empty, but not removable
    EXPECT_EQ(VyxGF::DeleteDir(P("deep")), -307);
    EXPECT_EQ(VyxGF::DeleteDir(P("n3")), 0);
    EXPECT_EQ(VyxGF::DeleteDir(P("missing")), -101);
}

TEST_F(VyxGFFile, TheRecycleFlagMovesIntoTheTrash)
{
    // Sends the trash into the scratch folder; it must be set before the delete and cleared after
    // it, or other tests would inherit it.
    const fs::path data = dir / "xdg";
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    brevanttest::WriteFile(dir / "gone.txt", "bye");
    EXPECT_EQ(VyxGF::DeleteFileW(P("gone.txt"), 1), 0);
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_FALSE(fs::exists(dir / "gone.txt"));
    EXPECT_EQ(brevanttest::ReadFile(data / "Trash" / "files" / "gone.txt"), "bye");
    const std::string info = brevanttest::ReadFile(data / "Trash" / "info" / "gone.txt.trashinfo");
    EXPECT_NE(info.find("Path=" + (fs::canonical(dir) / "gone.txt").string()), std::string::npos) << info;
}

TEST_F(VyxGFFile, ARefusedCreationShowsTheFileErrorBox)
{
    // A file where the folder should be: the system refuses whoever runs the test.
    brevanttest::WriteFile(dir / "plain", "x");
    g_boxes = 0;
    SetMessageBoxHook(&CountBox, nullptr);
    EXPECT_EQ(VyxGF::CreateFileW(P("plain/f"), 0, 0), -200);
    // Both calls are refused but the count below is one, so one of them reports by its code alone.
    EXPECT_EQ(VyxGF::CreateDir(P("plain/sub")), -1);
    SetMessageBoxHook(nullptr, nullptr);
    EXPECT_EQ(g_boxes, 1);
}
