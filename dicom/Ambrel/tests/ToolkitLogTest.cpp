// The toolkit's own messages go to the layer's log destinations, never to the console.
#include "FileFixture.h"

#include "dicomkit/McLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {
namespace {

std::vector<std::string>& Logged()
{
    static std::vector<std::string> lines;
    return lines;
}

void Collect(MsgLogType, const char* line) { Logged().push_back(line); }

class ToolkitLog : public FileTest {
protected:
    void SetUp() override
    {
        FileTest::SetUp();
        Logged().clear();
        MC_Register_MemoryLog_Function(Collect);
    }
    void TearDown() override
    {
        MC_Register_MemoryLog_Function(nullptr);
        FileTest::TearDown();
    }
    bool LoggedLine(const std::string& part) const
    {
        for (const std::string& line : Logged())
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(ToolkitLog, ReadsUpToPixelDataAreSilentAndDamageReachesTheLog)
{
    const std::string path = MakeFile("ct.dump", "quiet.dcm");
    testing::internal::CaptureStderr();
    CDcmObject object;
    ASSERT_EQ(object.Open(Wide(path)), DCM_SUCCESS);
    long offset = 0;
    EXPECT_EQ(object.ReadFileUptoTag(m_app, 0x7FE0000F, &offset), DCM_SUCCESS);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The intended stop is no warning.
    EXPECT_FALSE(LoggedLine("W: "));

    // Pixel data declared longer than the file: the toolkit's complaint is an error entry.
    std::vector<unsigned char> bytes = ReadBytes(path);
    bytes.resize(bytes.size() - 10);
    const std::string damaged = tmpPath("quiet_damaged.dcm");
    WriteBytes(damaged, bytes);
    testing::internal::CaptureStderr();
    CDcmObject broken;
    ASSERT_EQ(broken.Open(Wide(damaged)), DCM_SUCCESS);
    EXPECT_EQ(broken.ReadFile(m_app), DCM_FAILURE);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(LoggedLine("E: ") || LoggedLine("W: "));
}

} // namespace
} // namespace test
