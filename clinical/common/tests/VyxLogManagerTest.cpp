#include "common/VyxGF.h"
#include "common/VyxLog.h"
#include "common/VyxLogManager.h"
#include "common/VyxLogger.h"

#include "BrevantTestSupport.h"

#include "base/Exception.h"
#include "ui/MessageBoxAnswers.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using brevanttest::Wide;

namespace {

struct LogEntry {
    int type;
    const wchar_t* text;
};

class VyxLogReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = brevanttest::Scratch(std::string("logreader_") +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        logger.SetAppInfo(L"Reader", 0x01000000, 1);
        logger.StartLogger(Wide(dir), nullptr, 1);
        SetMessageBoxHook([](LPCWSTR, LPCWSTR, UINT, void* user) { return ++*static_cast<int*>(user), 1; }, &boxes);
    }
    void TearDown() override { SetMessageBoxHook(nullptr, nullptr); }
    void Write(const LogEntry& e, LPCTSTR prefix = L"Unit")
    {
        VyxLog log(nullptr, 1, prefix);
        log.SetLogger(&logger);
        log.SetLog(e.type, 1, 0, e.text, L"", L"f.cpp", L"F", 1, 1);
    }
    CString File() const { return logger.GetLogFileName(); }

    fs::path dir;
    VyxLogger logger;
    int boxes = 0;
};

} // namespace

TEST_F(VyxLogReader, ReadsEntriesSkipsCommentsAndRefreshes)
{
    logger.SetLoggerLevel(Vyx_LOGGER_LEVEL4);
    for (const LogEntry& e : {LogEntry{0, L"one"}, LogEntry{3, L"bad Thing"}, LogEntry{2, L"warned"}})
        Write(e);
    VyxLogManager reader;
    EXPECT_EQ(reader.Open(File()), 3);
    EXPECT_EQ(reader.GetTotalCount(), 3);
    EXPECT_EQ(reader.GetTypeCount(3), 1);
    EXPECT_EQ(reader.GetTypeCount(9), 0);
    EXPECT_EQ(reader.GetFilteredCount(), 3);
    EXPECT_EQ(reader.GetFilteredEvent(1)->strLog, CString(L"bad Thing"));
    EXPECT_THROW(reader.GetFilteredEvent(3), CInvalidArgException);
    EXPECT_THROW(reader.GetFilteredEvent(-1), CInvalidArgException);

    EXPECT_EQ(reader.Refresh(), 0);
    Write({3, L"again"});
    Write({1, L"major"});
    EXPECT_EQ(reader.Refresh(), 2);
    EXPECT_EQ(reader.GetTotalCount(), 5);
    EXPECT_EQ(reader.GetTypeCount(3), 2);
    EXPECT_EQ(reader.GetTypeCount(1), 1);
    EXPECT_EQ(reader.GetFilteredCount(), 5);

    // A line still being written is taken once it is whole.
    const std::string path = brevanttest::Narrow(File());
    std::ofstream(path, std::ios::app | std::ios::binary)
        << "<DT>2020-01-02</DT><TM>03:04:05</TM><CT>1:Vyx</CT><TP>0:MINOR</TP><PF>Cut</PF><LG>ha";
    EXPECT_EQ(reader.Refresh(), 0);
    std::ofstream(path, std::ios::app | std::ios::binary) << "lf</LG>\r\nno entry\r\n";
    EXPECT_EQ(reader.Refresh(), 1);
    EXPECT_EQ(reader.GetFilteredEvent(5)->strLog, CString(L"half"));

    logger.StopLogger();
    fs::remove(path);
    EXPECT_EQ(reader.Refresh(), -1);
    EXPECT_EQ(reader.GetTotalCount(), 6);
    EXPECT_EQ(boxes, 0);

    EXPECT_EQ(reader.Open(Wide(dir / "missing.log")), -1);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(reader.GetTotalCount(), 0);
}

TEST_F(VyxLogReader, Filters)
{
    Write({1, L"Alpha started"}, L"lower");
    Write({3, L"beta failed"}, L"UPPER");
    Write({2, L"gamma"}, L"lower");
    const std::string path = brevanttest::Narrow(File());
    logger.StopLogger();
    std::ofstream(path, std::ios::app | std::ios::binary)
        << "<DT>bad</DT><TM>x</TM><CT>1:Vyx</CT><TP>9:ODD</TP><PF>odd</PF><LG>no time</LG>\r\n";
    VyxLogManager reader;
    ASSERT_EQ(reader.Open(File()), 4);

    const COleDateTime later = VyxGF::CalcDate_Day(COleDateTime::GetCurrentTime(), 1);
    COleDateTime none;
    none.SetStatus(COleDateTime::null);
    const struct {
        const char* name;
        int hideType;
        bool fromLater;
        const wchar_t* text;
        const wchar_t* prefix;
        int andFlag;
        int expected;
    } cases[] = {
        {"everything", -1, false, L"", L"", 1, 4},
        {"errors hidden, odd type kept", 3, false, L"", L"", 1, 3},
        {"from tomorrow keeps the timeless", -1, true, L"", L"", 1, 1},
        {"contains, any case, and", -1, false, L"%ALPHA%", L"", 1, 1},
        {"contains with an empty prefix, or", -1, false, L"%ALPHA%", L"", 0, 4},
        {"starts with", -1, false, L"beta%", L"", 1, 1},
        {"ends with", -1, false, L"%started", L"", 1, 1},
        {"whole text", -1, false, L"gamma", L"", 1, 1},
        {"prefix with case", -1, false, L"", L"LOWER", 1, 0},
        {"prefix matching", -1, false, L"", L"lower", 1, 2},
        {"either pattern", -1, false, L"gamma", L"UPPER", 0, 2},
        {"both patterns", -1, false, L"gamma", L"UPPER", 1, 0},
    };
    for (const auto& c : cases) {
        reader.ResetFilter();
        if (c.hideType >= 0)
            reader.SetFilter_Type(c.hideType, 0);
        reader.SetFilter_Type(42, 0);
        if (c.fromLater)
            reader.SetFilter_Time(later, none);
        reader.SetFilter_EventText(c.text);
        reader.SetFilter_Keyword(c.prefix);
        reader.SetFilter_AndOr(c.andFlag);
        EXPECT_EQ(reader.RunFilter(), c.expected) << c.name;
    }
}

TEST(VyxLogReaderInput, CutAndGarbledFilesDoNotBreakTheReader)
{
    const fs::path dir = brevanttest::Scratch("logreader_garbled");
    const std::string texts[] = {
        "", "\n\n\n", std::string(70000, 'x'), "<DT>", std::string("<DT>\0</DT>\r\n", 12),
        "<DT>2020-01-01</DT><TM>00:00:00</TM><CT>1</CT><TP>3</TP><PF></PF><LG>" + std::string(100000, 'y') + "</LG>\n",
    };
    SetMessageBoxHook([](LPCWSTR, LPCWSTR, UINT, void*) { return 1; }, nullptr);
    for (size_t i = 0; i < std::size(texts); ++i) {
        brevanttest::WriteFile(dir / std::to_string(i), texts[i]);
        VyxLogManager reader;
        EXPECT_GE(reader.Open(Wide(dir / std::to_string(i))), 0) << i;
        EXPECT_GE(reader.Refresh(), 0) << i;
    }
    VyxLogManager reader;
    EXPECT_EQ(reader.Open(Wide(dir)), -1);
    EXPECT_EQ(reader.Refresh(), -1);
    SetMessageBoxHook(nullptr, nullptr);
}
