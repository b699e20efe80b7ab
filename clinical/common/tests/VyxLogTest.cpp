#include "common/VyxGF.h"
#include "common/VyxLog.h"
#include "common/VyxLogger.h"

#include "BrevantTestSupport.h"

#include "ui/MessageBoxAnswers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using brevanttest::Wide;

namespace {

std::vector<std::string> Lines(const std::string& bytes)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t p; (p = bytes.find("\r\n", start)) != std::string::npos; start = p + 2)
        out.push_back(bytes.substr(start, p - start));
    return out;
}

bool EndsWith(const std::string& s, const std::string& end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

class VyxLogFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = brevanttest::Scratch(std::string("log_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        logger.SetAppInfo(L"App", 0x01000003, 1);
        logger.StartLogger(Wide(dir), nullptr, 1);
    }
    std::string FileText() { return brevanttest::ReadFile(brevanttest::Narrow(logger.GetLogFileName())); }
    fs::path dir;
    VyxLogger logger;
};

} // namespace

TEST_F(VyxLogFile, TheFileIsNamedByPrefixAndDateAndBeginsWithItsHeader)
{
    VyxLog log;
    log.SetLogger(&logger);
    log.SetLog_MajorInfo(Vyx_LOGCAT_APP, L"started", 1);
    const CString name = VyxGF::ExtractName(logger.GetLogFileName(), 1);
    EXPECT_EQ(name, L"App_v1.0.0.3_" + COleDateTime::GetCurrentTime().Format(L"%Y-%m-%d") + L".log");
    const auto lines = Lines(FileText());
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "#" + std::string(50, '-'));
    EXPECT_EQ(lines[1], "# Tessarin Vyx Log file v1.0.0.1");
    EXPECT_EQ(lines[2], "# App Name\t: App");
    EXPECT_EQ(lines[3], "# App Version\t: v1.0.0.3");
    EXPECT_EQ(lines[4], lines[0]);
    EXPECT_NE(lines[5].find("<LG>started</LG>"), std::string::npos);
    // A second start on the same day appends without a new header.
    logger.StopLogger();
    logger.StartLogger(Wide(dir), nullptr, 1);
    log.SetLog_MajorInfo(Vyx_LOGCAT_APP, L"again", 1);
    const auto after = Lines(FileText());
    ASSERT_EQ(after.size(), 7u);
    EXPECT_NE(after[6].find("<LG>again</LG>"), std::string::npos);
    EXPECT_EQ(logger.AddComment(L"  note  "), 1);
    EXPECT_EQ(Lines(FileText()).back(), "#  note");
    EXPECT_EQ(logger.AddComment(L" "), 0);
}

TEST_F(VyxLogFile, LevelsByEntryTypes)
{
    const int table[5][6] = {
        {1, 1, 1, 1, 1, 0}, {0, 1, 1, 1, 1, 0}, {0, 0, 1, 1, 1, 0}, {0, 0, 0, 1, 1, 0}, {1, 1, 1, 1, 1, 1},
    };
    for (int level = 0; level < 5; ++level) {
        logger.SetLoggerLevel(static_cast<Vyx_LOGGER_LEVEL>(level));
        for (int type = 0; type < 6; ++type) {
            const std::string before = FileText();
            VyxLog log;
            log.SetLogger(&logger);
            log.SetLog(type, Vyx_LOGCAT_VYX, -101, L"text", L"comment", L"/src/dir/Thing.cpp", L"Thing::Do", 42, 0);
            EXPECT_EQ(logger.AddLog(log), 1) << level << " " << type;
            const std::string after = FileText();
            const bool written = after.size() > before.size();
            EXPECT_EQ(written, table[level][type] == 1) << level << " " << type;
            if (!written)
                continue;
            const std::string line = Lines(after).back();
            if (type == 3 && level < 4) {
                EXPECT_TRUE(EndsWith(line, "</CM> <CD>-101</CD> ")) << line;
            }
            if (type == 4 && level < 4) {
                EXPECT_TRUE(EndsWith(line, "</CM> <CD>-101</CD>")) << line;
            }
            if ((type == 3 || type == 4) && level == 4) {
                EXPECT_NE(line.find(" <DB>Thing.cpp:Thing::Do:42</DB>"), std::string::npos) << line;
            }
            if (type == 2) {
                EXPECT_TRUE(EndsWith(line, "</LG> <CM>comment</CM>")) << line;
            }
        }
    }
    // At level 1 a skipped entry still prepares the day's file.
    fs::remove_all(dir);
    logger.StopLogger();
    logger.StartLogger(Wide(dir), nullptr, 1);
    logger.SetLoggerLevel(Vyx_LOGGER_LEVEL1);
    VyxLog debug;
    debug.SetLogger(&logger);
    debug.SetLog_DebugInfo(0, L"quiet", 0);
    EXPECT_EQ(logger.AddLog(debug), 1);
    EXPECT_EQ(Lines(FileText()).size(), 5u);
    // Entries without a type, or outside the tables, are not written.
    VyxLog empty;
    EXPECT_EQ(logger.AddLog(empty), 0);
    VyxLog odd;
    odd.SetLog(6, 0, 0, L"x", nullptr, nullptr, nullptr, 0, 0);
    EXPECT_EQ(logger.AddLog(odd), 0);
    logger.SetLoggerLevel(static_cast<Vyx_LOGGER_LEVEL>(7));
    EXPECT_EQ(logger.AddLog(debug), 0);
    EXPECT_EQ(Lines(FileText()).size(), 5u);
}

TEST_F(VyxLogFile, PrefixesAndOneLinePerEntry)
{
    VyxLog a(nullptr, 1, L"A");
    a.SetLogger(&logger);
    VyxLog b(&a, 1, L"B");
    VyxLog notInherited(&a, 0, L"B");
    VyxLog unnamed(&a, 1, nullptr);
    VyxLog bare;
    bare.SetLogger(&logger);
    EXPECT_EQ(b.GetLogPrefix(), CString(L"A.B"));
    EXPECT_EQ(notInherited.GetLogPrefix(), CString(L"B"));
    EXPECT_EQ(unnamed.GetLogPrefix(), CString(L"A"));
    EXPECT_EQ(b.GetLogger(), &logger);
    b.SetLog_MajorInfo(0, L"first\r\nsecond\nthird", 1);
    bare.SetLog_MajorInfo(0, L"bare", 1);
    VyxLog::SetLogStyle_PrefixSep(L"/");
    bare.SetLog_MajorInfo(0, L"slash", 1);
    b.SetLog_MajorInfo(0, L"nested", 1);
    VyxLog::SetLogStyle_PrefixSep(nullptr);
    const auto lines = Lines(FileText());
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_NE(lines[5].find("<PF>A.B</PF> <LG>first second third</LG>"), std::string::npos) << lines[5];
    EXPECT_NE(lines[6].find("<PF>.</PF>"), std::string::npos) << lines[6];
    EXPECT_NE(lines[7].find("<PF>/</PF>"), std::string::npos) << lines[7];
    EXPECT_NE(lines[8].find("<PF>A/B</PF>"), std::string::npos) << lines[8];
    // Style values longer than their buffers are cut.
    VyxLog::SetLogStyle_PrefixSep(L"123456789");
    EXPECT_EQ(VyxLog::GetLogStyle_PrefixSep(), CString(L"1234"));
    VyxLog::SetLogStyle_PrefixSep(L"");
    EXPECT_EQ(VyxLog::GetLogStyle_PrefixSep(), CString(L"."));
}

TEST_F(VyxLogFile, ParsedLinesGiveBackTheirEntries)
{
    logger.SetLoggerLevel(Vyx_LOGGER_LEVEL4);
    VyxLog parent(nullptr, 1, L"P");
    parent.SetLogger(&logger);
    VyxLog child(&parent, 1, L"C");
    struct Entry {
        int type, category, code;
        const wchar_t* text;
        const wchar_t* comment;
    } entries[] = {
        {0, 1, 0, L"minor", L""}, {2, 3, 0, L"warn", L"why"}, {3, 2, -209, L"err", L"path"}, {4, 6, -1, L"crit", L"c"},
        {5, 0, 0, L"debug", L""},
    };
    for (const auto& e : entries)
        child.SetLog(e.type, e.category, e.code, e.text, e.comment, L"f.cpp", L"F", 7, 1);
    const auto lines = Lines(FileText());
    ASSERT_EQ(lines.size(), 10u);
    for (size_t i = 0; i < 5; ++i) {
        __Vyx_LOG_DATA data;
        EXPECT_EQ(VyxLogger::ParseLogText(CString(lines[i].c_str()), data), 0) << lines[i];
    }
    for (size_t i = 0; i < 5; ++i) {
        __Vyx_LOG_DATA data;
        ASSERT_EQ(VyxLogger::ParseLogText(CString(lines[5 + i].c_str()), data), 1) << lines[5 + i];
        EXPECT_EQ(data.nType, entries[i].type);
        EXPECT_EQ(data.nCategory, entries[i].category);
        EXPECT_EQ(data.nCode, entries[i].code);
        EXPECT_EQ(data.strLog, CString(entries[i].text));
        EXPECT_EQ(data.strComment, CString(entries[i].comment));
        EXPECT_EQ(data.strPrefix, CString(L"P.C"));
        EXPECT_EQ(data.dtTime.GetStatus(), COleDateTime::valid);
        if (entries[i].type == 3) {
            EXPECT_EQ(data.strFile, CString(L"f.cpp:F:7"));
        }
    }
    const wchar_t* garbled[] = {
        L"",
        L"<DT>",
        L"<DT>2015-01-01</DT> <TM>10:00:00</TM> <CT>1:Vyx</CT> <TP>0:MINOR</TP> <PF>.</PF>",
        L"</DT>x<DT>",
        L"<DT></DT><TM></TM><CT></CT><TP></TP><PF></PF><LG></LG>",
        L"<DT>2015-13-45</DT><TM>99:99:99</TM><CT>a</CT><TP>MINOR</TP><PF></PF><LG>x</LG><CD>zz</CD>",
        L"<LG>only</LG>",
        L"<DT>1</DT><TM>2</TM><CT>3:</CT><TP>4:</TP><PF>5</PF><LG>6</LG><CM><CD></CM></CD><DB>",
    };
    for (const wchar_t* line : garbled) {
        __Vyx_LOG_DATA data;
        VyxLogger::ParseLogText(line, data);
    }
    __Vyx_LOG_DATA data;
    EXPECT_EQ(VyxLogger::ParseLogText(garbled[2], data), 0);
    ASSERT_EQ(VyxLogger::ParseLogText(garbled[5], data), 1);
    EXPECT_EQ(data.nType, -1);  // a name without a colon
    EXPECT_EQ(data.dtTime.GetStatus(), COleDateTime::invalid);
}

namespace {

std::atomic<int> g_boxesShown{0};
std::atomic<int> g_boxesBlocked{0};
VyxLogger* g_blockedLogger = nullptr;

// A box shown while the logger holds its lock would stop another thread's logging.
thread_local bool t_probing = false;

int BoxWhileLogging(LPCWSTR, LPCWSTR, UINT, void*)
{
    if (t_probing)
        return 1;  // the probe's own box
    ++g_boxesShown;
    // Detached: were the lock held here, the probe could only finish after this box.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread([done] {
        t_probing = true;
        g_blockedLogger->AddComment(L"other thread");
        done->set_value();
    }).detach();
    if (finished.wait_for(std::chrono::seconds(60)) != std::future_status::ready)
        ++g_boxesBlocked;
    return 1;
}

} // namespace

TEST_F(VyxLogFile, AFolderThatCannotBeUsedLosesTheLinesAndBlocksNobody)
{
    // The day's file name is taken by a folder: it cannot be opened.
    fs::create_directories(brevanttest::Narrow(logger.GetLogFileName()));
    g_blockedLogger = &logger;
    SetMessageBoxHook(&BoxWhileLogging, nullptr);
    std::vector<std::thread> threads;
    std::atomic<int> written{0};
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            VyxLog log;
            log.SetLogger(&logger);
            log.SetLog_MajorInfo(0, L"lost", 0);
            written += logger.AddLog(log);
        });
    for (auto& th : threads)
        th.join();
    SetMessageBoxHook(nullptr, nullptr);
    EXPECT_EQ(written.load(), 0);
    EXPECT_GT(g_boxesShown.load(), 0);
    EXPECT_EQ(g_boxesBlocked.load(), 0);

    // A folder below a plain file cannot be created.
    brevanttest::WriteFile(dir / "plain", "x");
    VyxLogger other;
    other.StartLogger(Wide(dir / "plain" / "logs"), nullptr, 1);
    VyxLog log;
    log.SetLogger(&other);
    log.SetLog_MajorInfo(0, L"lost", 0);
    EXPECT_EQ(other.AddLog(log), 0);
    EXPECT_EQ(other.AddLog(1, L"lost", nullptr), 0);
    VyxLogger stopped;
    EXPECT_EQ(stopped.AddComment(L"x"), 0);
}

TEST_F(VyxLogFile, EightThreadsWriteWholeLinesThroughOneLogger)
{
    logger.SetLoggerLevel(Vyx_LOGGER_LEVEL4);
    constexpr int kThreads = 8;
    constexpr int kEach = 200;
    VyxLog root(nullptr, 1, L"Root");
    root.SetLogger(&logger);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&root, t] {
            VyxLog worker(&root, 1, (L"W" + std::to_wstring(t)).c_str());
            VyxLog task(&worker, 1, L"Task");
            for (int i = 0; i < kEach; ++i) {
                const int type = i % 6;
                task.SetLog(type, 1, -i, L"entry\nwith a break", L"c", L"/x/Worker.cpp", L"Worker::Run", i, 1);
            }
        });
    for (auto& th : threads)
        th.join();
    const std::string path = brevanttest::Narrow(logger.GetLogFileName());
    const std::string text = brevanttest::ReadFile(path);
    EXPECT_EQ(text.find("Tessarin Vyx Log file"), text.rfind("Tessarin Vyx Log file"));
    const auto lines = Lines(text);
    EXPECT_EQ(lines.size(), static_cast<size_t>(5 + kThreads * kEach));
    // Every entry line: the tags in order, the debug element on errors, CR LF, one line each.
    const std::string awk = R"(awk 'BEGIN { bad = 0; n = 0 }
        /^#/ { next }
        { n++
          if ($0 !~ /\r$/) bad++
          line = $0; sub(/\r$/, "", line)
          if (line ~ /\r/) bad++
          if (line !~ /^<DT>[^<]*<\/DT> <TM>[^<]*<\/TM> <CT>[^<]*<\/CT> <TP>[^<]*<\/TP> <PF>Root\.W[0-7]\.Task<\/PF> <LG>entry with a break<\/LG>/) bad++
          if (line ~ /<TP>[34]:/ && line !~ /<DB>Worker\.cpp:Worker::Run:[0-9]+<\/DB>$/) bad++ }
        END { print n, bad }' )" + std::string("'") + path + "'";
    int status = 0;
    const std::string out = brevanttest::Run(awk, &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out, std::to_string(kThreads * kEach) + " 0\n");
}

TEST(VyxLog, EntriesCopiesAndTexts)
{
    VyxLog inner(nullptr, 1, L"Inner");
    EXPECT_EQ(inner.IsLogValid(), 0);
    inner.SetLog(3, 1, -101, L"bad path", L"/x", L"/a/b/File.cpp", L"F::G", 9, 0);
    EXPECT_EQ(inner.IsLogValid(), 1);
    EXPECT_EQ(inner.GetLogData().strFile, CString(L"File.cpp"));
    VyxLog outer(nullptr, 1, L"Outer");
    inner.SafeLogCopy(&outer);
    EXPECT_EQ(outer.GetLogData().strLog, CString(L"bad path"));
    EXPECT_EQ(outer.GetLogPrefix(), CString(L"Outer"));
    EXPECT_EQ(outer.GetLogString(L"$TYPE$|$TPST$|$CATE$|$CTST$|$CODE$|$LOGT$|$CMNT$|$DEBG$|$PREF$|$X$"),
              CString(L"3|ERROR|1|Vyx|-101|bad path|/x|File.cpp:F::G:9|Outer|$X$"));
    outer.ClearLog();
    EXPECT_EQ(outer.GetLogType(), -1);
    EXPECT_EQ(VyxLog::GetLogTypeString(9), CString(L"UNKN"));
    EXPECT_EQ(outer.GetLogCategoryString(9), CString(L"UNK"));
    EXPECT_EQ(outer.GetLogCategoryString(8), CString(L"GDI+"));
    COleDateTime null;
    null.SetStatus(COleDateTime::null);
    EXPECT_EQ(VyxLog::GetLogDateString(null), CString(L""));
    COleDateTime invalid;
    invalid.SetStatus(COleDateTime::invalid);
    EXPECT_EQ(VyxLog::GetLogTimeString(invalid), CString(L"Invalid DateTime"));
    VyxLog copy;
    copy = inner;
    EXPECT_EQ(copy.GetLogPrefix(), CString(L"Inner"));
    EXPECT_EQ(copy.GetLogData().nCode, -101);
    // A text holding a token stays as it is.
    inner.SetLog(1, 0, 0, L"costs $CODE$", nullptr, nullptr, nullptr, 0, 0);
    EXPECT_EQ(inner.GetLogString(L"$LOGT$"), CString(L"costs $CODE$"));
    int shown = 0;
    SetMessageBoxHook([](LPCWSTR text, LPCWSTR, UINT type, void* user) {
        ++*static_cast<int*>(user);
        EXPECT_NE(std::wstring(text).find(L"Log: costs $CODE$"), std::wstring::npos);
        EXPECT_EQ(type & 0xF0, 0x10u);
        return 1;
    }, &shown);
    inner.ReportLog(nullptr);
    SetMessageBoxHook(nullptr, nullptr);
    EXPECT_EQ(shown, 1);
}
