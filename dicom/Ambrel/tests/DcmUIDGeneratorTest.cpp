/*
 * Exercises CDcmUIDGenerator through the UIDs it returns and compares them as narrow text. A UID
 * passes through Narrow, and the tests of its shape then check it with IsValidUid before
 * Components splits it at the dots for a look at the single parts. The expected order of parts is
 * root, prefix, local date and time, a random part that starts with the process id, and a counter.
 * The last two tests make UIDs in parallel, in threads and in forked processes, and gather them in
 * a set, where a repeated UID shows as a missing entry.
 */
#include "Ambrel/DcmUIDGenerator.h"

#include "testkit/Pattern.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string Narrow(const CString& text)
{
    // UIDs consist of digits and dots, so the conversion to the narrow code page loses nothing.
    return std::string(CStringA(text).GetString());
}

// Splits at each dot and keeps empty parts, so "1..2" gives "1", "" and "2".
std::vector<std::string> Components(const std::string& uid)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t dot; (dot = uid.find('.', start)) != std::string::npos; start = dot + 1)
        parts.push_back(uid.substr(start, dot - start));
    // The text after the last dot has no dot to end it and is added here; text without dots comes
    // back as one part.
    parts.push_back(uid.substr(start));
    return parts;
}

bool IsValidUid(const std::string& uid)
{
    // A component is a single 0 or a number without a leading zero, so "1.0.2" fits the form and
    // "1.02" does not. The 64 characters are the DICOM limit for a UID.
    static const testkit::Pattern form("(0|[1-9][0-9]*)(\\.(0|[1-9][0-9]*))*");
    return uid.size() <= 64 && form.Matches(uid);
}

} // namespace

TEST(DcmUIDGenerator, HasRootPrefixDateRandomAndCounter)
{
    CDcmUIDGenerator generator(L"1.2.3", L"4");
    // The clock is read on both sides of the call, because the second may change while the UID is
    // made.
    const time_t before = time(nullptr);
    const std::string uid = Narrow(generator.Generate());
    const time_t after = time(nullptr);

    ASSERT_TRUE(IsValidUid(uid)) << uid;
    const auto parts = Components(uid);
    // Three components of the root, one of the prefix, then date, random part and counter make
    // seven.
    ASSERT_EQ(parts.size(), 7u) << uid;
    EXPECT_EQ(parts[0], "1");
    EXPECT_EQ(parts[1], "2");
    EXPECT_EQ(parts[2], "3");
    EXPECT_EQ(parts[3], "4");
    ASSERT_EQ(parts[4].size(), 14u);

    // Holds one text if both clock readings fall in the same second, two if they do not; the UID
    // may carry either.
    std::set<std::string> dates;
    for (time_t t : {before, after}) {
        struct tm local {};
        localtime_r(&t, &local);
        char text[32];
        strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
        dates.insert(text);
    }
    EXPECT_TRUE(dates.count(parts[4])) << parts[4];
    // With a start position of 0, rfind can match at the very beginning only, which makes it a
    // test for a prefix.
    EXPECT_EQ(parts[5].rfind(std::to_string(getpid()), 0), 0u) << "random part starts with the process id";
}

TEST(DcmUIDGenerator, EmptyRootAndPrefixStartWithTheDate)
{
    CDcmUIDGenerator generator(L"", L"");
    const std::string uid = Narrow(generator.Generate());
    ASSERT_TRUE(IsValidUid(uid)) << uid;
    const auto parts = Components(uid);
    // Without root and prefix just date, random part and counter remain; a leftover leading dot
    // would already have failed the form.
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].size(), 14u);
    EXPECT_EQ(parts[0].substr(0, 2), "20");
}

TEST(DcmUIDGenerator, ConsecutiveUidsDifferInTheCounter)
{
    CDcmUIDGenerator generator(L"1.2.3");
    const auto first = Components(Narrow(generator.Generate()));
    const auto second = Components(Narrow(generator.Generate()));
    ASSERT_EQ(first.size(), second.size());
    // Compared as numbers, since as text a step from 9 to 10 would change the length and the
    // order.
    EXPECT_EQ(std::stoull(second.back()), std::stoull(first.back()) + 1);
}

TEST(DcmUIDGenerator, DefaultsAndAccessors)
{
    CDcmUIDGenerator generator;
    EXPECT_EQ(generator.GetUIDRoot(), CDcmUIDGenerator::DefaultRoot());
    EXPECT_TRUE(generator.GetUIDPrefix().IsEmpty());
    generator.SetUIDRoot(L"1.2.840.99");
    generator.SetUIDPrefix(L"7");
    EXPECT_EQ(generator.GetUIDRoot(), CString(L"1.2.840.99"));
    EXPECT_EQ(generator.GetUIDPrefix(), CString(L"7"));
    // The dot after the 7 makes sure that the prefix stands as a component of its own.
    EXPECT_EQ(Narrow(generator.Generate()).rfind("1.2.840.99.7.", 0), 0u);
}

TEST(DcmUIDGenerator, NeverLongerThan64Characters)
{
    // A root of 30 characters leaves little room: the random digits shrink, the UID stays valid.
    const CString longRoot = L"1.2.826.0.1.3680043.2.1125.111";
    // With the prefix 1234, root, prefix and the 14 digits of the date take 30 + 1 + 4 + 1 + 14 =
    // 50 characters, so 14 are left for two dots, the random part and the counter.
    for (const CString& prefix : {CString(L""), CString(L"12"), CString(L"1234")}) {
        CDcmUIDGenerator generator(longRoot, prefix);
        const std::string uid = Narrow(generator.Generate());
        EXPECT_TRUE(IsValidUid(uid)) << uid;
        EXPECT_LE(uid.size(), 64u);
    }
    // No room at all: no UID rather than an invalid one.
    CDcmUIDGenerator tooLong(L"1.2.826.0.1.3680043.2.1125.1111111111111111111111111111", L"55");
    EXPECT_TRUE(tooLong.Generate().IsEmpty());
}

TEST(DcmUIDGenerator, UniqueAcrossThreads)
{
    constexpr int kThreads = 8, kEach = 5000;
    // Sized before the threads start, so that each thread appends to its own inner vector and the
    // outer one never moves; no lock is needed.
    std::vector<std::vector<std::string>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&made, t] {
            // Each thread has a generator of its own, so the UIDs must differ between objects and
            // not just within one.
            CDcmUIDGenerator generator(L"1.2.3");
            for (int i = 0; i < kEach; ++i)
                made[t].push_back(Narrow(generator.Generate()));
        });
    for (auto& thread : threads)
        thread.join();
    std::set<std::string> all;
    for (const auto& list : made)
        all.insert(list.begin(), list.end());
    // The set drops duplicates: 8 threads with 5000 UIDs each must leave 40000 entries.
    EXPECT_EQ(all.size(), static_cast<size_t>(kThreads * kEach));
}

TEST(DcmUIDGenerator, UniqueAcrossProcessesStartedTogether)
{
    // Children forked in the same second with the same counter state make their own UIDs.
    constexpr int kChildren = 6, kEach = 200;
    std::vector<int> readEnds;
    std::vector<pid_t> children;
    for (int c = 0; c < kChildren; ++c) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child only writes, one UID to a line.
            close(fds[0]);
            CDcmUIDGenerator generator(L"1.2.3");
            for (int i = 0; i < kEach; ++i) {
                const std::string line = Narrow(generator.Generate()) + "\n";
                if (write(fds[1], line.data(), line.size()) < 0)
                    _exit(2);
            }
            // _exit leaves at once, so the child neither runs the remaining tests nor the exit
            // handlers it inherited from the test program.
            _exit(0);
        }
        // The parent must give up its copy of the write end, or the read loop below would never
        // see the end of the data.
        close(fds[1]);
        readEnds.push_back(fds[0]);
        children.push_back(child);
    }
    std::set<std::string> all;
    // The pipes are emptied before the children are waited for, as a child blocked on a full pipe
    // could not exit.
    for (int fd : readEnds) {
        std::string text;
        char buffer[4096];
        // A read may end in the middle of a line, so the whole text is gathered before it is
        // split.
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<size_t>(n));
        close(fd);
        for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            all.insert(text.substr(start, end - start));
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        // A child that could not write ends with 2 and is told apart here from one that merely
        // repeated a UID.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(all.size(), static_cast<size_t>(kChildren * kEach));
}
