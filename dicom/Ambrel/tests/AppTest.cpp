// The application object: toolkit start and stop, configuration, registration, statuses.
#include "Ambrel/DcmApp.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Starts and exits are counted: two starts need two exits, and only the first start and the last
// exit reach the toolkit.
TEST(DcmApp, StartsOnceStopsWithTheLastExitAndRefusesAnUnmatchedExit)
{
    // The value -7 is a marker: finding it again after a call shows that the call did not write
    // its out-parameter.
    MC_STATUS status = static_cast<MC_STATUS>(-7);
    ASSERT_EQ(CDcmApp::DcmInit(nullptr, nullptr, nullptr, &status), DCM_SUCCESS);
    EXPECT_EQ(status, MC_NORMAL_COMPLETION);
    status = static_cast<MC_STATUS>(-7);
    EXPECT_EQ(CDcmApp::DcmInit(nullptr, nullptr, nullptr, &status), DCM_SUCCESS);
    EXPECT_EQ(status, -7);   // only counted: the out-parameter is left alone
    // Takes the count from 2 to 1, which is why the configuration can still be read below.
    EXPECT_EQ(CDcmApp::DcmExit(&status), DCM_SUCCESS);
    int value = 0;
    EXPECT_EQ(CDcmApp::GetConfig(CONNECT_TIMEOUT, &value), DCM_SUCCESS);   // still running
    EXPECT_EQ(CDcmApp::DcmExit(&status), DCM_SUCCESS);
    EXPECT_EQ(status, MC_NORMAL_COMPLETION);
    // With the count at 0 the same query fails, which shows that the second exit stopped the
    // toolkit.
    EXPECT_EQ(CDcmApp::GetConfig(CONNECT_TIMEOUT, &value, &status), DCM_FAILURE);
    EXPECT_EQ(status, MC_LIBRARY_NOT_INITIALIZED);
    status = static_cast<MC_STATUS>(-7);
    // A third exit has no start to match; it is refused before any status is written.
    EXPECT_EQ(CDcmApp::DcmExit(&status), DCM_FAILURE);
    EXPECT_EQ(status, -7);
}

// A start that fails still raises the count to 1, so it needs its own exit before the count is
// level again.
TEST(DcmApp, FailedFirstStartIsStillOneUser)
{
    ASSERT_EQ(CDcmApp::SetMergeINI(CString(test::tmpPath("no-such.ini").c_str())), DCM_SUCCESS);
    MC_STATUS status = MC_NORMAL_COMPLETION;
    EXPECT_EQ(CDcmApp::DcmInit(nullptr, nullptr, nullptr, &status), DCM_FAILURE);
    EXPECT_EQ(status, MC_CONFIG_INFO_ERROR);
    EXPECT_EQ(CDcmApp::DcmExit(), DCM_FAILURE);   // the toolkit's release: not started
    EXPECT_EQ(CDcmApp::DcmExit(), DCM_FAILURE);   // the count is back at 0
    // The path is kept between starts, so it has to be emptied or the next start would look for
    // the missing file again.
    CDcmApp::SetMergeINI(L"");
    EXPECT_EQ(CDcmApp::DcmInit(), DCM_SUCCESS);
    EXPECT_EQ(CDcmApp::DcmExit(), DCM_SUCCESS);
}

// Number 6 cast to IntParm must address CONNECT_TIMEOUT: the 30 written to the file under that
// name is read back through the number.
TEST(DcmApp, ConfigurationFileAndIntegerParameterSix)
{
    const std::string ini = test::tmpPath("merge.ini");
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before DcmInit reads it. The blanks around the second equals sign must not become part of
    // the value.
    std::ofstream(ini) << "[Parameters]\nCONNECT_TIMEOUT=30\nIMPLEMENTATION_VERSION = PELIDOR_9\n";
    ASSERT_EQ(CDcmApp::SetMergeINI(CString(ini.c_str())), DCM_SUCCESS);
    ASSERT_EQ(CDcmApp::DcmInit(), DCM_SUCCESS);
    int timeout = 0;
    ASSERT_EQ(CDcmApp::GetConfig(static_cast<IntParm>(6), &timeout), DCM_SUCCESS);
    EXPECT_EQ(timeout, 30);
    // The study list's pattern: remember, shorten, restore.
    EXPECT_EQ(CDcmApp::SetConfig(static_cast<IntParm>(6), 1), DCM_SUCCESS);
    int now = 0;
    CDcmApp::GetConfig(static_cast<IntParm>(6), &now);
    EXPECT_EQ(now, 1);
    CDcmApp::SetConfig(static_cast<IntParm>(6), timeout);
    CDcmApp::GetConfig(static_cast<IntParm>(6), &now);
    EXPECT_EQ(now, 30);
    CString version;
    EXPECT_EQ(CDcmApp::GetConfig(IMPLEMENTATION_VERSION, version), DCM_SUCCESS);
    EXPECT_EQ(version, L"PELIDOR_9");
    EXPECT_EQ(CDcmApp::SetConfig(IMPLEMENTATION_VERSION, CString(L"OTHER")), DCM_SUCCESS);
    CDcmApp::GetConfig(IMPLEMENTATION_VERSION, version);
    EXPECT_EQ(version, L"OTHER");
    MC_STATUS status = MC_NORMAL_COMPLETION;
    // No integer parameter has the number 500, so the call fails and says why in the status.
    EXPECT_EQ(CDcmApp::SetConfig(static_cast<IntParm>(500), 1, &status), DCM_FAILURE);
    EXPECT_EQ(status, MC_INVALID_PARAMETER);
    // A reset drops values set at run time and goes back to the file's: OTHER becomes PELIDOR_9
    // again.
    EXPECT_EQ(CDcmApp::DcmReset(&status), DCM_SUCCESS);
    CDcmApp::GetConfig(IMPLEMENTATION_VERSION, version);
    EXPECT_EQ(version, L"PELIDOR_9");
    CString kit;
    EXPECT_EQ(CDcmApp::GetVersion(kit), DCM_SUCCESS);
    EXPECT_NE(kit.Find(L"DCMTK"), -1);
    // The toolkit and the file path belong to the whole process, so both are put back for the
    // tests that follow.
    CDcmApp::DcmExit();
    CDcmApp::SetMergeINI(L"");
}

// These tests register without calling DcmInit themselves and rely on the base fixture for a
// started toolkit.
class Registration : public test::ToolkitTest {};

// A title can be held by one object at a time. The id tells whether an object holds one: it is 0
// before registering, after a refusal and after a release.
TEST_F(Registration, RegisterReleaseAndReplace)
{
    CDcmApp app;
    EXPECT_EQ(app.GetId(), 0);
    ASSERT_EQ(app.Register(L"PELIDOR"), DCM_SUCCESS);
    EXPECT_NE(app.GetId(), 0);
    EXPECT_EQ(app.GetStatus(), MC_NORMAL_COMPLETION);
    EXPECT_EQ(app.GetErrorMessage(), L"Normal Completion");
    {
        CDcmApp second;
        // The first object still holds this title, so the second is refused and keeps the id 0.
        EXPECT_EQ(second.Register(L"PELIDOR"), DCM_FAILURE);
        EXPECT_EQ(second.GetStatus(), 4000);
        EXPECT_EQ(second.GetErrorMessage(), L"Application was already registered");
        EXPECT_EQ(second.GetId(), 0);
    }
    // Registering again on the same object releases the old title first.
    ASSERT_EQ(app.Register(L"VIEWER"), DCM_SUCCESS);
    {
        CDcmApp second;
        EXPECT_EQ(second.Register(L"PELIDOR"), DCM_SUCCESS);
    }   // destroying a registered object releases it
    CDcmApp third;
    // Succeeds only because the destructor of the object in the block above gave the title back.
    EXPECT_EQ(third.Register(L"PELIDOR"), DCM_SUCCESS);
    // An application title has at most 16 bytes. The object held PELIDOR until now, and since the
    // old title is released first, the refused call leaves it with none.
    EXPECT_EQ(third.Register(L"ABCDEFGHIJKLMNOPQ"), DCM_FAILURE);   // 17 bytes
    EXPECT_EQ(third.GetStatus(), MC_INVALID_APPLICATION_TITLE);
    EXPECT_EQ(third.GetId(), 0);
    EXPECT_EQ(third.Register(L""), DCM_FAILURE);
    EXPECT_EQ(third.Release(), DCM_FAILURE);   // not registered: the toolkit refuses, the id stays 0
    EXPECT_EQ(third.GetId(), 0);
    EXPECT_EQ(app.Release(), DCM_SUCCESS);
    EXPECT_EQ(app.GetId(), 0);
}

// Only the signature matters here: the tests register and release this function, and no message
// asks it for data.
MC_STATUS supplyNothing(int, unsigned long, void*, CALLBACK_TYPE, unsigned long*, void**, int, int*)
{
    return MC_NORMAL_COMPLETION;
}

// The form for private attributes, named by creator, group and element byte in place of a tag.
MC_STATUS supplyPrivate(int, const char*, unsigned short, unsigned char, void*, CALLBACK_TYPE, unsigned long*, void**,
                        int, int*)
{
    return MC_NORMAL_COMPLETION;
}

TEST_F(Registration, AttributeProcs)
{
    CDcmApp app;
    // The object has the id 0 at this point, which the toolkit does not accept as an application.
    EXPECT_EQ(app.RegisterAttributeProc(0x7FE00010, nullptr, supplyNothing), DCM_FAILURE);   // not registered
    EXPECT_EQ(app.GetStatus(), MC_INVALID_APPLICATION_ID);
    ASSERT_EQ(app.Register(L"CALLBACKS"), DCM_SUCCESS);
    EXPECT_EQ(app.RegisterAttributeProc(0x7FE00010, nullptr, supplyNothing), DCM_SUCCESS);
    EXPECT_EQ(app.RegisterAttributeProc(L"ACME", 0x0029, 0x10, nullptr, supplyPrivate), DCM_SUCCESS);
    // Private attributes live in odd groups; 0x0028 is even, so it is refused where 0x0029 was
    // taken.
    EXPECT_EQ(app.RegisterAttributeProc(L"ACME", 0x0028, 0x10, nullptr, supplyPrivate), DCM_FAILURE);
    EXPECT_EQ(app.GetStatus(), MC_INVALID_GROUP);
    EXPECT_EQ(app.ReleaseAttributeProc(0x7FE00010), DCM_SUCCESS);
    // The first release removed the callback, so a second one finds nothing to remove.
    EXPECT_EQ(app.ReleaseAttributeProc(0x7FE00010), DCM_FAILURE);
    EXPECT_EQ(app.ReleaseAttributeProc(L"ACME", 0x0029, 0x10), DCM_SUCCESS);
}

// The version check compares the whole text: a trailing blank or a shortened number fails. A
// status without a text of its own, such as 12345, gives "Unknown Error".
TEST(DcmCommon, VersionsAndTexts)
{
    CDcmApp app;
    EXPECT_EQ(app.GetVersion(), L"3.8.0.0");
    EXPECT_EQ(CDcmApp::CheckVersion(L"3.8.0.0"), DCM_SUCCESS);
    EXPECT_EQ(CDcmApp::CheckVersion(L"3.8.0.0 "), DCM_FAILURE);
    EXPECT_EQ(CDcmApp::CheckVersion(L"3.8"), DCM_FAILURE);
    EXPECT_EQ(CDcmCommon::GetErrorMessage(MC_NORMAL_COMPLETION), L"Normal Completion");
    EXPECT_EQ(CDcmCommon::GetErrorMessage(static_cast<MC_STATUS>(4011)), L"Callback cannot comply with request");
    EXPECT_EQ(CDcmCommon::GetErrorMessage(static_cast<MC_STATUS>(4070)), L"Null parameter");
    EXPECT_EQ(CDcmCommon::GetErrorMessage(static_cast<MC_STATUS>(12345)), L"Unknown Error");
    EXPECT_STREQ(CDcmCommon::_GetErrorMessage(static_cast<MC_STATUS>(4050)), "Message validates");
}

} // namespace
