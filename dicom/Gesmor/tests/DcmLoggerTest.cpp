/*
 * Runs CDcmLogger against real files in a scratch folder and inspects the results, partly with
 * dcmdump. The fixture names the folder after the running test, then starts the DICOM library and
 * registers an application, and releases these two in reverse order. Load reads a generated CT
 * file into an object; tests that need the message branch of LogDcmFile then call ToMessage on it.
 */
#include "NetPeers.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "Gesmor/DcmLogger.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Widens byte by byte, which is right for ASCII text only.
CString Wide(const std::string& text) { return CString(std::wstring(text.begin(), text.end()).c_str()); }

class DcmLoggerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = netpeers::scratch(std::string("dcmlog_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_EQ(CDcmApp::DcmInit(), DCM_SUCCESS);
        ASSERT_EQ(app.Register(L"PELIDOR"), DCM_SUCCESS);
    }
    void TearDown() override
    {
        app.Release();
        CDcmApp::DcmExit();
    }
    void Load(CDcmObject& object, const std::string& uid, const std::string& patient = "Test^Patient")
    {
        ASSERT_EQ(object.Open(Wide(netpeers::makeCtFile(folder, "src", uid, patient))), DCM_SUCCESS);
        ASSERT_EQ(object.ReadFile(app), DCM_SUCCESS);
    }
    std::string folder;
    CDcmApp app;
};

TEST_F(DcmLoggerTest, MessageCopyIsNamedFromTheTemplate)
{
    CDcmLogger logger(4, Wide(folder), L"traffic");
    CDcmObject image;
    const std::string uid = "1.2.826.0.1.3680043.10.1437.9.6.1";
    Load(image, uid);
    ASSERT_EQ(logger.LogDcmMessage(3, &image, EXPLICIT_LITTLE_ENDIAN, L"%MOD_%UID_%SEQ"), 1);
    const std::string base = folder + "/CT_" + uid + "_1";
    EXPECT_TRUE(fs::exists(base + ".msg"));
    EXPECT_TRUE(fs::exists(base + ".txt"));
    // The .msg stream has no meta header, so dcmdump is told to read a bare data set (-f) in
    // explicit little endian (-te).
    const std::string listing = netpeers::programOutput({"dcmdump", "-f", "-te", base + ".msg"});
    EXPECT_NE(listing.find("Test^Patient"), std::string::npos) << listing;
    // Above the logger's level nothing is written and the count stays.
    logger.SetLevel(2);
    // A skipped call also returns 1, so the unchanged sequence is what shows that no name was
    // built.
    EXPECT_EQ(logger.LogDcmMessage(3, &image, EXPLICIT_LITTLE_ENDIAN, L"%SEQ"), 1);
    EXPECT_EQ(logger.GetSequence(), 1);
}

TEST_F(DcmLoggerTest, FileCopyGetsMetaInformationAndKeepsASourceTitle)
{
    CDcmLogger logger(4, Wide(folder), L"traffic");
    CDcmObject message;
    const std::string uid = "1.2.826.0.1.3680043.10.1437.9.6.2";
    Load(message, uid);
    ASSERT_EQ(message.ToMessage(), DCM_SUCCESS);
    ASSERT_EQ(logger.LogDcmFile(3, &message, L"STORESCU", &app, L"%AET-%SEQ"), 1);
    const std::string first = netpeers::programOutput({"dcmdump", folder + "/STORESCU-1.dcm"});
    EXPECT_NE(first.find("(0002,0016) AE [STORESCU]"), std::string::npos) << first;
    EXPECT_NE(first.find("(0002,0003) UI [" + uid + "]"), std::string::npos);
    EXPECT_TRUE(fs::exists(folder + "/STORESCU-1.txt"));

    // A file object that already names its source keeps it.
    ASSERT_EQ(logger.LogDcmFile(3, &message, L"OTHER", &app, L"%AET-%SEQ"), 1);
    // The first call turned the object into a file, so the second takes the rename branch: the new
    // title reaches the file name, but the source title already set stays.
    const std::string second = netpeers::programOutput({"dcmdump", folder + "/OTHER-2.dcm"});
    EXPECT_NE(second.find("(0002,0016) AE [STORESCU]"), std::string::npos) << second;
}

TEST_F(DcmLoggerTest, ReceivedValuesCannotLeaveTheFolder)
{
    CDcmLogger logger(4, Wide(folder), L"traffic");
    CDcmObject message;
    Load(message, "1.2.826.0.1.3680043.10.1437.9.6.3");
    ASSERT_EQ(message.ToMessage(), DCM_SUCCESS);
    ASSERT_EQ(logger.LogDcmFile(3, &message, L"../../x", &app, L"%AET_%SEQ"), 1);
    // Both slashes become '_' while the dots stay, because the value is more than dots alone; a
    // lone ".." turns into "__".
    EXPECT_TRUE(fs::exists(folder + "/.._.._x_1.dcm"));
    EXPECT_EQ(CDcmLogger::SafeNamePart(L".."), CString(L"__"));
    EXPECT_EQ(CDcmLogger::SafeNamePart(L"a/b\\c:d"), CString(L"a_b_c_d"));
}

TEST_F(DcmLoggerTest, AnItemIsNeitherMessageNorFile)
{
    CDcmLogger logger(4, Wide(folder), L"traffic");
    CDcmObject empty;
    // A fresh object is of another kind, so the call ends before a path is built.
    EXPECT_EQ(logger.LogDcmFile(3, &empty, L"AE", &app, L"x"), 0);
    EXPECT_FALSE(fs::exists(folder + "/x.dcm"));
}

} // namespace
