// The record list (from MFER paths and file-info documents), the arguments' "-f" and the
// observation documents' timestamps against Python's datetime.
#include "Corveth/EcgRecord.h"
#include "Corveth/EcgTimestamp.h"
#include "Corveth/KestrinApp.h"

#include "base/CodePage.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

CString WideText(const std::string& text)
{
    return CString(base::ToWide(text, CP_UTF8).c_str());
}

std::string NarrowText(const CString& text)
{
    return base::ToNarrow(text.GetString(), CP_UTF8);
}

void WriteTextFile(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(CorvethRecordTest, TimestampsReadAsPythonsDatetimeReadsThem)
{
    std::string table;
    ASSERT_EQ(testkit::RunTool("/usr/bin/python3 " +
                                   testkit::Quote(fs::path(PELIDOR_TEST_DATA) / "records.py") + " timestamps",
                               &table),
              0);
    std::istringstream lines(table);
    std::string line;
    int rows = 0;
    while (std::getline(lines, line)) {
        const size_t bar = line.find('|');
        ASSERT_NE(bar, std::string::npos) << line;
        const COleDateTime parsed = ParseHl7Timestamp(WideText(line.substr(0, bar)));
        const std::string want = line.substr(bar + 1);
        SCOPED_TRACE(line);
        if (want == "-") {
            EXPECT_NE(parsed.GetStatus(), COleDateTime::valid);
        } else {
            ASSERT_EQ(parsed.GetStatus(), COleDateTime::valid);
            std::ostringstream got;
            got << parsed.GetYear() << ' ' << parsed.GetMonth() << ' ' << parsed.GetDay() << ' ' << parsed.GetHour()
                << ' ' << parsed.GetMinute() << ' ' << parsed.GetSecond();
            EXPECT_EQ(got.str(), want);
        }
        ++rows;
    }
    EXPECT_GT(rows, 10);
    EXPECT_EQ(ParseHl7Timestamp(CString()).GetStatus(), COleDateTime::null);
}

TEST(CorvethRecordTest, MferFilesGiveTheirDocumentAndPicture)
{
    const fs::path folder = fs::path(PELIDOR_TEST_TMP) / "mfer";
    fs::remove_all(folder);
    WriteTextFile(folder / "a.jpg", "jpeg");
    WriteTextFile(folder / "x.mwf" / "b.jpg", "jpeg");
    const std::string f = folder.string();
    const struct {
        std::string path;
        std::string xml; // "" : no record
        std::string jpeg;
    } cases[] = {
        {f + "/a.MWF", f + "/a.xml", f + "/a.jpg"},
        {f + "/a.mwf", f + "/a.xml", f + "/a.jpg"},
        {f + "/a.Mwf", f + "/a.Mwf", ""},
        {f + "/x.mwf/b.mwf", f + "/x.xml/b.xml", ""},
        {f + "/c.mwf", f + "/c.xml", ""},
        {f + "/a.xml", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto list = InitRecordList();
        AddMferFile(WideText(c.path), *list);
        if (c.xml.empty()) {
            EXPECT_TRUE(list->empty());
            continue;
        }
        ASSERT_EQ(list->size(), 1u);
        EXPECT_EQ(NarrowText((*list)[0]->mferpath), c.path);
        EXPECT_EQ(NarrowText((*list)[0]->xmlpath), c.xml);
        EXPECT_EQ(NarrowText((*list)[0]->jpegpath), c.jpeg);
        EXPECT_TRUE((*list)[0]->reportpath.IsEmpty());
        FreeRecordList(*list);
        EXPECT_TRUE(list->empty());
    }
}

TEST(CorvethRecordTest, FileInfoDocumentsAppendOneRecordPerEntry)
{
    const fs::path folder = fs::path(PELIDOR_TEST_TMP) / "fileinfo";
    WriteTextFile(folder / "two.xml",
          "<fileinfo><filepath><mferpath>/d/a b.mwf</mferpath><xmlpath>/d/a.xml</xmlpath>"
          "<jpegpath>/d/a.jpg</jpegpath><extra>x</extra></filepath>"
          "<filepath><mferpath>/d/c.mwf</mferpath><xmlpath>/d/c.xml</xmlpath></filepath></fileinfo>");
    WriteTextFile(folder / "other.xml", "<files><filepath><mferpath>/d/a.mwf</mferpath></filepath></files>");
    WriteTextFile(folder / "broken.xml", "<fileinfo><filepath>");
    const struct {
        const char* name;
        int result;
        size_t records;
    } cases[] = {{"two.xml", 1, 2}, {"other.xml", 1, 0}, {"broken.xml", 0, 0}, {"missing.xml", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = InitRecordList();
        EXPECT_EQ(LoadFileInfo(*list, WideText((folder / c.name).string())), c.result);
        EXPECT_EQ(list->size(), c.records);
    }
    auto list = InitRecordList();
    ASSERT_EQ(LoadFileInfo(*list, WideText((folder / "two.xml").string())), 1);
    EXPECT_EQ(NarrowText((*list)[0]->mferpath), "/d/a b.mwf");
    EXPECT_EQ(NarrowText((*list)[0]->jpegpath), "/d/a.jpg");
    EXPECT_EQ(NarrowText((*list)[1]->xmlpath), "/d/c.xml");
    EXPECT_TRUE((*list)[1]->jpegpath.IsEmpty());
    EXPECT_TRUE((*list)[1]->reportpath.IsEmpty());
}

TEST(CorvethRecordTest, TheFileInfoPathFollowsTheLastDashF)
{
    const struct {
        std::vector<std::string> args;
        std::string path;
    } cases[] = {
        {{"-f", "/d/info with blank.xml"}, "/d/info with blank.xml"},
        {{"/d/info.xml"}, ""},
        {{"/d/info.xml", "-f"}, ""},
        {{"-f", "/d/a.xml", "-f", "/d/b.xml"}, "/d/b.xml"},
        {{"-f", "/d/a.xml", "-f"}, "/d/a.xml"},
        {{"-F", "/d/a.xml"}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> storage = c.args;
        storage.insert(storage.begin(), "Corveth");
        std::vector<char*> argv;
        for (std::string& s : storage)
            argv.push_back(s.data());
        EXPECT_EQ(NarrowText(CKestrinApp::FileInfoPath(static_cast<int>(argv.size()), argv.data())), c.path);
    }
}

} // namespace
