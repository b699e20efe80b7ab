// The viewer's header read (the file object up to the pixel data) of files made at test time:
// a hundred thousand and a million tiny private elements read in memory that grows no faster
// than the file, and content nested a thousand and ten thousand levels deep refused with the
// toolkit's reason instead of running the reader out of stack.
#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "base/CodePage.h"
#include "testkit/HeavyFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr unsigned long kBeforePixels = 0x7FE0000F;

class HeavyFileReadTest : public ::testing::Test {
protected:
    static fs::path Dir() { return fs::path(PELIDOR_TEST_TMP) / "heavy"; }

    static void SetUpTestSuite()
    {
        fs::remove_all(Dir());
        fs::create_directories(Dir());
        const fs::path base = Dir() / "base.dcm";
        ASSERT_TRUE(testkit::MakeBaseReport(base));
        ASSERT_TRUE(testkit::AddManyElements(base, Dir() / "many100k.dcm", 100000));
        ASSERT_TRUE(testkit::AddManyElements(base, Dir() / "many1m.dcm", 1000000));
        ASSERT_TRUE(testkit::AddDeepContent(base, Dir() / "deep1000.dcm", 1000));
        ASSERT_TRUE(testkit::AddDeepContent(base, Dir() / "deep10000.dcm", 10000));
    }

    // The header read as the viewer's loader reads it; its status, and the patient ID read.
    static MC_STATUS ReadHeader(const char* name, CString* patientId = nullptr)
    {
        CDcmApp::DcmInit();
        MC_STATUS status = MC_NORMAL_COMPLETION;
        {
            CDcmApp app;
            app.Register(L"HEAVY");
            CDcmObject object;
            long offset = 0;
            const CString path(base::ToWide((Dir() / name).string(), CP_UTF8).c_str());
            if (object.Open(path) != DCM_SUCCESS || object.ReadFileUptoTag(app, kBeforePixels, &offset) != DCM_SUCCESS)
                status = object.GetStatus();
            if (patientId != nullptr && status == MC_NORMAL_COMPLETION)
                object.GetValue(0x00100020, *patientId);
            object.Close();
            app.Release();
        }
        CDcmApp::DcmExit();
        return status;
    }
};

TEST_F(HeavyFileReadTest, DeepFilesAreRefusedWithTheReason)
{
    for (const char* name : {"deep1000.dcm", "deep10000.dcm"}) {
        const MC_STATUS status = ReadHeader(name);
        EXPECT_EQ(status, MC_NESTING_TOO_DEEP) << name;
        EXPECT_STREQ(CDcmCommon::_GetErrorMessage(status), "Sequences nest deeper than 200 levels") << name;
    }
}

TEST_F(HeavyFileReadTest, AMillionElementsReadInMemoryLinearInTheFile)
{
    // Each size in a child of its own, before this process has read either; the million's
    // child tells the patient ID it read, so that the file is read once.
    const long small = testkit::PeakKilobytesOfReader([] { return ReadHeader("many100k.dcm") == MC_NORMAL_COMPLETION; });
    std::string patientId;
    const long large = testkit::PeakKilobytesOfReader(
        [](std::string& told) {
            CString id;
            const bool read = ReadHeader("many1m.dcm", &id) == MC_NORMAL_COMPLETION;
            told = base::ToNarrow(static_cast<const wchar_t*>(id), CP_UTF8);
            return read;
        },
        &patientId);
    ASSERT_GT(small, 0);
    ASSERT_GT(large, 0);
    EXPECT_LT(large, 10 * small) << small << " KiB for 10^5 elements, " << large << " KiB for 10^6";
    RecordProperty("peak_kib_for_1e5_elements", static_cast<int>(small));
    RecordProperty("peak_kib_for_1e6_elements", static_cast<int>(large));
    EXPECT_EQ(patientId, "HEAVY");
}

} // namespace
