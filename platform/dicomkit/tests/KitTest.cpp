// Tests of the toolkit layer's own contract: statuses, ids, cursors, private blocks.
#include "dicomkit/McKit.h"
#include "dicomkit/McReadingScope.h"
#include "dicomkit/internal/Registry.h"

#include <gtest/gtest.h>

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcdict.h>
#include <dcmtk/dcmdata/dcfilefo.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gives a test a started library and one empty message, msg. Objects are reached by integer ids,
// and an id is good only between its opening and its freeing, so a test that keeps one beyond that
// does so to see it refused.
class Kit : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Does nothing when the folder exists. It is needed because opening an output file does
        // not create missing folders.
        fs::create_directories(PELIDOR_TEST_TMP);
        ASSERT_EQ(MC_Library_Initialization(nullptr, nullptr, nullptr), MC_NORMAL_COMPLETION);
        ASSERT_EQ(MC_Open_Empty_Message(&msg), MC_NORMAL_COMPLETION);
    }
    void TearDown() override
    {
        // The message is freed while the library still runs, and the ini file is changed after the
        // release because a running library refuses it.
        MC_Free_Message(&msg);
        MC_Library_Release();
        MC_Set_MergeINI("");
    }
    // Reads the first value as text and leaves the status in lastStatus. An empty result alone
    // says little: a zero-length value, no value and an absent tag all give it, so tests that care
    // look at lastStatus next.
    std::string text(unsigned long tag)
    {
        // The zeroed buffer makes the result an empty string when the call writes nothing.
        char buffer[256] = {};
        lastStatus = MC_Get_Value_To_String(msg, tag, sizeof buffer, buffer);
        return buffer;
    }
    int msg = 0;
    MC_STATUS lastStatus = MC_NORMAL_COMPLETION;
};

// The stream is a temporary that ends with its statement, so the content is written and closed
// before the path is returned and the library can open it. The folder must exist; an older file of
// the same name is overwritten.
std::string writeIni(const std::string& name, const std::string& content)
{
    const std::string path = std::string(PELIDOR_TEST_TMP) + "/" + name;
    std::ofstream(path) << content;
    return path;
}

// Does without the fixture, because it has to see the library before its start and after its
// release.
TEST(KitLibrary, ConfigurationFileIsReadAtStartAndParameterSixIsTheConnectTimeout)
{
    fs::create_directories(PELIDOR_TEST_TMP);
    ASSERT_EQ(MC_Set_MergeINI(writeIni("good.ini", "; kit\n[Parameters]\nCONNECT_TIMEOUT = 7\nLOG_FILE=x.log\n").c_str()),
              MC_NORMAL_COMPLETION);
    int value = 0;
    // Naming the ini file does not make its values available; they can be read once the library
    // has started.
    EXPECT_EQ(MC_Get_Int_Config_Value(static_cast<IntParm>(6), &value), MC_LIBRARY_NOT_INITIALIZED);
    ASSERT_EQ(MC_Library_Initialization(nullptr, nullptr, nullptr), MC_NORMAL_COMPLETION);
    // A second start is refused and changes nothing: the values read below are still those of the
    // first.
    EXPECT_EQ(MC_Library_Initialization(nullptr, nullptr, nullptr), MC_LIBRARY_ALREADY_INITIALIZED);
    EXPECT_EQ(MC_Set_MergeINI("other.ini"), MC_LIBRARY_ALREADY_INITIALIZED);
    ASSERT_EQ(MC_Get_Int_Config_Value(static_cast<IntParm>(6), &value), MC_NORMAL_COMPLETION);
    EXPECT_EQ(value, 7);
    // Changes the value in the running library only. The file still says 7, which the reset
    // further down brings back.
    EXPECT_EQ(MC_Set_Int_Config_Value(CONNECT_TIMEOUT, 1), MC_NORMAL_COMPLETION);
    MC_Get_Int_Config_Value(CONNECT_TIMEOUT, &value);
    EXPECT_EQ(value, 1);
    // Eight bytes hold "x.log" with its terminator (6 bytes) but not the implementation class UID
    // asked for next.
    char buffer[8];
    EXPECT_EQ(MC_Get_String_Config_Value(LOG_FILE, sizeof buffer, buffer), MC_NORMAL_COMPLETION);
    EXPECT_STREQ(buffer, "x.log");
    EXPECT_EQ(MC_Get_String_Config_Value(IMPLEMENTATION_CLASS_UID, sizeof buffer, buffer), MC_BUFFER_TOO_SMALL);
    // Parameter 99 does not exist; the number is checked instead of being used as an index.
    EXPECT_EQ(MC_Set_Int_Config_Value(static_cast<IntParm>(99), 1), MC_INVALID_PARAMETER);
    // Reset goes back to the file's values.
    EXPECT_EQ(MC_Library_Reset(), MC_NORMAL_COMPLETION);
    // The 1 set above is gone and the file's 7 is back, with the library still running.
    MC_Get_Int_Config_Value(CONNECT_TIMEOUT, &value);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(MC_Library_Release(), MC_NORMAL_COMPLETION);
    // Releases are not counted: one ends the library, and a second finds nothing to release.
    EXPECT_EQ(MC_Library_Release(), MC_LIBRARY_NOT_INITIALIZED);
    MC_Set_MergeINI("");
}

// Hold the latest message that memoryLog received. They are global because the log function gets
// no pointer of the caller's through which it could reach a local object.
MsgLogType g_logType;
std::string g_logText;
// Copies the text, so the test does not depend on how long the library keeps the message.
void memoryLog(MsgLogType type, const char* message)
{
    g_logType = type;
    g_logText = message;
}

TEST(KitLibrary, BadOrMissingConfigurationFileFailsTheStartWithAnError)
{
    fs::create_directories(PELIDOR_TEST_TMP);
    // Registered before the start, since the start itself is what logs the error.
    MC_Register_MemoryLog_Function(memoryLog);
    MC_Set_Log_Prefix("kit ");
    // The key is a known one but its value is no number, which must stop the start instead of
    // falling back to a default.
    MC_Set_MergeINI(writeIni("bad.ini", "[Parameters]\nCONNECT_TIMEOUT = soon\n").c_str());
    EXPECT_EQ(MC_Library_Initialization(nullptr, nullptr, nullptr), MC_CONFIG_INFO_ERROR);
    EXPECT_EQ(g_logType, MC_LOG_ERROR);
    // The line is made of the prefix "kit ", the letter of the level and a colon, then the
    // message.
    EXPECT_NE(g_logText.find("kit E: "), std::string::npos);
    // The message names the faulty key, so that the line can be found in the ini file.
    EXPECT_NE(g_logText.find("CONNECT_TIMEOUT"), std::string::npos);
    // The failed start left the library stopped, which is why another file may be named here
    // without a release.
    MC_Set_MergeINI((std::string(PELIDOR_TEST_TMP) + "/missing.ini").c_str());
    EXPECT_EQ(MC_Library_Initialization(nullptr, nullptr, nullptr), MC_CONFIG_INFO_ERROR);
    MC_Set_MergeINI("");
    // The log function and the prefix belong to the whole process and were set without a running
    // library, so they are taken back here; otherwise later tests would go on writing into the
    // globals above.
    MC_Register_MemoryLog_Function(nullptr);
    MC_Set_Log_Prefix("");
}

TEST(KitLibrary, StatusTexts)
{
    EXPECT_STREQ(MC_Error_Message(MC_NORMAL_COMPLETION), "Normal Completion");
    EXPECT_STREQ(MC_Error_Message(MC_ALREADY_REGISTERED), "Application was already registered");
    EXPECT_STREQ(MC_Error_Message(MC_CANNOT_COMPLY), "Callback cannot comply with request");
    EXPECT_STREQ(MC_Error_Message(MC_MESSAGE_VALIDATES), "Message validates");
    EXPECT_STREQ(MC_Error_Message(MC_NULL_POINTER_PARM), "Null parameter");
    // A number without a text of its own gets a general one, so the result can be printed without
    // a check.
    EXPECT_STREQ(MC_Error_Message(static_cast<MC_STATUS>(4999)), "Unknown Error");
    // These pin the numbers themselves. Inserting or reordering a status in the enumeration would
    // shift the ones after it and show up here.
    EXPECT_EQ(MC_ALREADY_REGISTERED, 4000);
    EXPECT_EQ(MC_ASSOCIATION_REJECTED, 4003);
    EXPECT_EQ(MC_TIMEOUT, 4081);
    EXPECT_EQ(MC_NEGOTIATION_ABORTED, 4115);
}

TEST_F(Kit, ApplicationTitles)
{
    // The variable other stays 0 through the refusals; it is there so that they cannot touch app.
    int app = 0, other = 0;
    EXPECT_EQ(MC_Register_Application(&app, "PELIDOR"), MC_NORMAL_COMPLETION);
    EXPECT_GT(app, 0);
    EXPECT_EQ(MC_Register_Application(&other, "PELIDOR"), MC_ALREADY_REGISTERED);
    // Seventeen characters, one more than a DICOM application title may have; the next call uses
    // sixteen, the longest that fits.
    EXPECT_EQ(MC_Register_Application(&other, "ABCDEFGHIJKLMNOPQ"), MC_INVALID_APPLICATION_TITLE);
    EXPECT_EQ(MC_Register_Application(&other, "ABCDEFGHIJKLMNOP"), MC_NORMAL_COMPLETION);
    EXPECT_EQ(MC_Register_Application(&other, ""), MC_INVALID_APPLICATION_TITLE);
    // Spaces do not count in an application title, so a title of nothing but spaces is an empty
    // one.
    EXPECT_EQ(MC_Register_Application(&other, "   "), MC_INVALID_APPLICATION_TITLE);
    EXPECT_EQ(MC_Register_Application(&other, nullptr), MC_NULL_POINTER_PARM);
    // Releasing sets the caller's variable to 0, so the id is copied first to try it again
    // afterwards.
    const int kept = app;
    EXPECT_EQ(MC_Release_Application(&app), MC_NORMAL_COMPLETION);
    EXPECT_EQ(app, 0);
    int stale = kept;
    EXPECT_EQ(MC_Release_Application(&stale), MC_INVALID_APPLICATION_ID);
}

// Stands in where a callback is needed but not called for its result; it reports success and
// touches none of its arguments.
MC_STATUS noopCallback(int, unsigned long, void*, CALLBACK_TYPE, unsigned long*, void**, int, int*)
{
    return MC_NORMAL_COMPLETION;
}

// Follows a callback from its registration with an application, through its transfer to a message,
// to its release.
TEST_F(Kit, AttributeCallbacksAreRegisteredReleasedAndTakenOverByMessages)
{
    int app = 0;
    ASSERT_EQ(MC_Register_Application(&app, "CB"), MC_NORMAL_COMPLETION);
    EXPECT_EQ(MC_Register_Callback_Function(app, 0x7FE00010, nullptr, noopCallback), MC_NORMAL_COMPLETION);
    EXPECT_EQ(MC_Register_Callback_Function(app, 0x7FE00010, nullptr, nullptr), MC_NULL_POINTER_PARM);
    // The id lies well above the one just given out, so no application has it.
    EXPECT_EQ(MC_Register_Callback_Function(app + 100, 0x7FE00010, nullptr, noopCallback), MC_INVALID_APPLICATION_ID);
    EXPECT_EQ(MC_Set_Message_Callbacks(app, msg), MC_NORMAL_COMPLETION);
    {
        // The registry is shared by the threads, so its lock is held while the object is found and
        // its callbacks are read. The block ends the lock before the next toolkit call.
        auto lock = dicomkit::Registry::lock();
        ASSERT_EQ(dicomkit::Registry::instance().find(msg)->callbacks.size(), 1u);
    }
    EXPECT_EQ(MC_Release_Callback_Function(app, 0x7FE00010), MC_NORMAL_COMPLETION);
    // The first release removed the entry, so the second has nothing to remove and says so.
    EXPECT_EQ(MC_Release_Callback_Function(app, 0x7FE00010), MC_NO_CALLBACK);
    // Private attributes live in odd groups. 0028 is even, and the group is refused before it
    // matters whether a callback exists.
    EXPECT_EQ(MC_Release_pCallback_Function(app, "X", 0x0028, 1), MC_INVALID_GROUP);
}

TEST_F(Kit, FreedIdsAreRefusedNeverReused)
{
    int other = 0;
    ASSERT_EQ(MC_Open_Empty_Message(&other), MC_NORMAL_COMPLETION);
    // Freeing sets the variable to 0, so a copy is needed to see what the old number does
    // afterwards.
    const int stale = other;
    EXPECT_EQ(MC_Free_Message(&other), MC_NORMAL_COMPLETION);
    EXPECT_EQ(other, 0);
    int again = stale;
    EXPECT_EQ(MC_Free_Message(&again), MC_INVALID_MESSAGE_ID);
    EXPECT_EQ(MC_Set_Value_From_String(stale, 0x00100010, "A^B"), MC_INVALID_MESSAGE_ID);
    int fresh = 0;
    MC_Open_Empty_Message(&fresh);
    // If a number were given out again, a caller holding the old one would silently work on a
    // different object. The new id must therefore differ from the freed one.
    EXPECT_NE(fresh, stale);
    MC_Free_Message(&fresh);
    int item = 0;
    MC_Open_Item(&item, "");
    EXPECT_EQ(MC_Free_Message(&item), MC_INVALID_MESSAGE_ID);   // an item is no message
    // The refused call above left the item and its id alone, so it can still be freed in the right
    // way.
    EXPECT_EQ(MC_Free_Item(&item), MC_NORMAL_COMPLETION);
    // Functions for items report an unknown id with their own status, not with the one for
    // messages.
    EXPECT_EQ(MC_Empty_Item(stale), MC_INVALID_ITEM_ID);
}

// Goes through conversions between the stored representation and the type asked for. A write that
// does not fit must fail whole, leaving the old value or no element at all.
TEST_F(Kit, TypedValuesConvertAndRefuseWhatDoesNotFit)
{
    EXPECT_EQ(MC_Set_Value_From_String(msg, 0x00180050, "2.5"), MC_NORMAL_COMPLETION);   // DS
    double d = 0;
    EXPECT_EQ(MC_Get_Value_To_Double(msg, 0x00180050, &d), MC_NORMAL_COMPLETION);
    EXPECT_DOUBLE_EQ(d, 2.5);
    int i = 0;
    // Reading a decimal as an integer drops the fraction: 2.5 gives 2. Writing is stricter, as 1.5
    // into an integer string is refused further down.
    EXPECT_EQ(MC_Get_Value_To_Int(msg, 0x00180050, &i), MC_NORMAL_COMPLETION);
    EXPECT_EQ(i, 2);
    EXPECT_EQ(MC_Set_Value_From_Int(msg, 0x00280010, 512), MC_NORMAL_COMPLETION);       // US
    unsigned short us = 0;
    EXPECT_EQ(MC_Get_Value_To_UShortInt(msg, 0x00280010, &us), MC_NORMAL_COMPLETION);
    EXPECT_EQ(us, 512);
    EXPECT_EQ(text(0x00280010), "512");
    // US holds 0 to 65535, so both this and the next value are out of range. Cut to 16 bits they
    // would be stored as 65535 and 4464 instead of failing.
    EXPECT_EQ(MC_Set_Value_From_Int(msg, 0x00280010, -1), MC_INVALID_VALUE_FOR_VR);
    EXPECT_EQ(MC_Set_Value_From_Int(msg, 0x00280010, 70000), MC_INVALID_VALUE_FOR_VR);
    EXPECT_EQ(MC_Get_Value_To_UShortInt(msg, 0x00280010, &us), MC_NORMAL_COMPLETION);
    EXPECT_EQ(us, 512);   // the refused writes left the value alone
    // Columns is a US attribute that the message does not have yet. The text is no number, and the
    // failed write must not leave an empty element behind, which the count below checks.
    EXPECT_EQ(MC_Set_Value_From_String(msg, 0x00280011, "abc"), MC_INVALID_VALUE_FOR_VR);
    EXPECT_EQ(MC_Get_Value_Count(msg, 0x00280011, &i), MC_TAG_NOT_FOUND);   // nothing left behind
    EXPECT_EQ(MC_Set_Value_From_String(msg, 0x00200013, "12"), MC_NORMAL_COMPLETION);    // IS
    short s = 0;
    EXPECT_EQ(MC_Get_Value_To_ShortInt(msg, 0x00200013, &s), MC_NORMAL_COMPLETION);
    EXPECT_EQ(s, 12);
    EXPECT_EQ(MC_Set_Value_From_String(msg, 0x00100010, "Doe^John"), MC_NORMAL_COMPLETION);
    // A person name does not convert to a number, and the status tells this apart from an absent
    // attribute.
    EXPECT_EQ(MC_Get_Value_To_Int(msg, 0x00100010, &i), MC_INVALID_VALUE_FOR_VR);
    EXPECT_EQ(MC_Set_Value_From_Double(msg, 0x00200013, 1.5), MC_INVALID_VALUE_FOR_VR);
    // Pixel data is refused by its representation, before the value 1 is looked at.
    EXPECT_EQ(MC_Set_Value_From_Int(msg, 0x7FE00010, 1), MC_INCOMPATIBLE_VR);
    EXPECT_EQ(MC_Set_Value_From_Int(msg, 0x00991234, 1), MC_INVALID_TAG);   // private, unknown, no creator block
    EXPECT_EQ(MC_Set_Value_From_String(msg, 0x00081235, "x"), MC_INVALID_TAG);
    // Group 0008 is even and the dictionary does not know this element, so even a read calls the
    // tag invalid. The next line asks for a known attribute that is merely absent and gets another
    // status.
    EXPECT_EQ(MC_Get_Value_To_Int(msg, 0x00081235, &i), MC_INVALID_TAG);
    EXPECT_EQ(MC_Get_Value_To_Int(msg, 0x00100020, &i), MC_TAG_NOT_FOUND);
    // This number needs 33 bits. Cut to 32 it would turn into tag (0000,0000), so the range has to
    // be checked before the tag is split.
    EXPECT_EQ(MC_Get_Value_To_Int(msg, 0x100000000ul, &i), MC_INVALID_TAG);
    EXPECT_EQ(MC_Get_Value_To_Int(msg, 0x00280010, nullptr), MC_NULL_POINTER_PARM);
}

TEST_F(Kit, TextBuffersAndGenericForms)
{
    ASSERT_EQ(MC_Set_Value_From_String(msg, 0x00100010, "Doe^John"), MC_NORMAL_COMPLETION);
    // One byte too short for the eight characters of "Doe^John", terminator not counted.
    char small[7];
    EXPECT_EQ(MC_Get_Value_To_String(msg, 0x00100010, sizeof small, small), MC_BUFFER_TOO_SMALL);
    char exact[8];
    // Filled with a visible character so that a byte the call does not write can be recognised.
    std::memset(exact, 'x', sizeof exact);
    ASSERT_EQ(MC_Set_Value_From_String(msg, 0x00100010, "Doe^Joh"), MC_NORMAL_COMPLETION);
    // Seven bytes fit a buffer of seven without the terminating zero.
    EXPECT_EQ(MC_Get_Value_To_String(msg, 0x00100010, 7, exact), MC_NORMAL_COMPLETION);
    // Seven bytes were written and the eighth is still the filler, so no terminator was put beyond
    // the size that was given. A caller passing the exact length must not treat the result as a
    // terminated string.
    EXPECT_EQ(std::string(exact, 8), "Doe^Johx");
    int value = 42, length = 0;
    EXPECT_EQ(MC_Set_Value(msg, 0x00280010, Int_Type, &value), MC_NORMAL_COMPLETION);
    unsigned char raw[4] = {};
    // As a buffer the value comes out in its stored form, two bytes for a US: 42 gives 42 and 0,
    // low byte first, and a length of 2.
    EXPECT_EQ(MC_Get_Value(msg, 0x00280010, Buffer_Type, sizeof raw, raw, &length), MC_NORMAL_COMPLETION);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(raw[0], 42);
    EXPECT_EQ(raw[1], 0);
    // The size given is compared with that of the type asked for: 2 bytes cannot take an int,
    // although the stored value itself has just 2.
    EXPECT_EQ(MC_Get_Value(msg, 0x00280010, Int_Type, 2, &value, &length), MC_BUFFER_TOO_SMALL);
    // Raw bytes can be read through the generic form but not written through it.
    EXPECT_EQ(MC_Set_Value(msg, 0x00280010, Buffer_Type, raw), MC_INVALID_DATA_TYPE);
    EXPECT_EQ(MC_Get_Value(msg, 0x00280010, static_cast<MC_DT>(77), 4, &value, &length), MC_INVALID_DATA_TYPE);
}

// An attribute keeps a place for reading its values in turn. Plain reads go to the first value,
// reads of the next move on from there, and deleting takes the value where the place is.
TEST_F(Kit, NextValuesCursorsAndDeleteCurrentValue)
{
    ASSERT_EQ(MC_Set_Value_From_String(msg, 0x00080008, "ORIGINAL"), MC_NORMAL_COMPLETION);
    // Appends to what is there, while the plain form above starts the attribute anew.
    ASSERT_EQ(MC_Set_Next_Value_From_String(msg, 0x00080008, "PRIMARY"), MC_NORMAL_COMPLETION);
    ASSERT_EQ(MC_Set_Next_Value_From_String(msg, 0x00080008, "AXIAL"), MC_NORMAL_COMPLETION);
    int count = 0;
    MC_Get_Value_Count(msg, 0x00080008, &count);
    EXPECT_EQ(count, 3);
    char buffer[32];
    // Next before any read gives the first value.
    EXPECT_EQ(MC_Get_Next_Value_To_String(msg, 0x00080008, sizeof buffer, buffer), MC_NORMAL_COMPLETION);
    EXPECT_STREQ(buffer, "ORIGINAL");
    // Goes back to the first value, so the next read gives the second one.
    EXPECT_EQ(MC_Get_Value_To_String(msg, 0x00080008, sizeof buffer, buffer), MC_NORMAL_COMPLETION);
    EXPECT_EQ(MC_Get_Next_Value_To_String(msg, 0x00080008, sizeof buffer, buffer), MC_NORMAL_COMPLETION);
    EXPECT_STREQ(buffer, "PRIMARY");
    // Removes "PRIMARY", the value read last. The place must then lie before "AXIAL": if it stayed
    // on the old number, the next read would step over "AXIAL" and report the end.
    EXPECT_EQ(MC_Delete_Current_Value(msg, 0x00080008), MC_NORMAL_COMPLETION);
    EXPECT_EQ(MC_Get_Next_Value_To_String(msg, 0x00080008, sizeof buffer, buffer), MC_NORMAL_COMPLETION);
    EXPECT_STREQ(buffer, "AXIAL");
    EXPECT_EQ(MC_Get_Next_Value_To_String(msg, 0x00080008, sizeof buffer, buffer), MC_NO_MORE_VALUES);
    MC_Get_Value_Count(msg, 0x00080008, &count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(text(0x00080008), "ORIGINAL");
    unsigned long length = 0;
    // Values are numbered from 1. After the deletion number 2 is "AXIAL", five characters long,
    // and number 3 no longer exists.
    EXPECT_EQ(MC_Get_Value_Length(msg, 0x00080008, 2, &length), MC_NORMAL_COMPLETION);
    EXPECT_EQ(length, 5u);
    EXPECT_EQ(MC_Get_Value_Length(msg, 0x00080008, 3, &length), MC_NO_MORE_VALUES);
    // Binary multi-values.
    MC_Set_Value_From_Int(msg, 0x00281101, 256);   // US, 3 values
    // The values are now 256, 0 and 16. One plain read and two reads of the next are needed to
    // reach the 16, and the 0 in the middle must not be taken for the end.
    MC_Set_Next_Value_From_Int(msg, 0x00281101, 0);
    MC_Set_Next_Value_From_Int(msg, 0x00281101, 16);
    int v = 0;
    MC_Get_Value_To_Int(msg, 0x00281101, &v);
    MC_Get_Next_Value_To_Int(msg, 0x00281101, &v);
    MC_Get_Next_Value_To_Int(msg, 0x00281101, &v);
    EXPECT_EQ(v, 16);
    // Setting the first value replaces them all.
    MC_Set_Value_From_Int(msg, 0x00281101, 9);
    MC_Get_Value_Count(msg, 0x00281101, &count);
    EXPECT_EQ(count, 1);
}

// Distinguishes an attribute that is present with zero length from one that is present without a
// value. Both read as empty text and differ in the status alone.
TEST_F(Kit, ZeroLengthValueAndNoValueAreTold)
{
    EXPECT_EQ(MC_Set_Value_To_NULL(msg, 0x00100010), MC_NORMAL_COMPLETION);
    EXPECT_EQ(text(0x00100010), "");
    EXPECT_EQ(lastStatus, MC_NULL_VALUE);
    EXPECT_EQ(MC_Set_Value_To_Empty(msg, 0x00100010), MC_NORMAL_COMPLETION);
    text(0x00100010);
    EXPECT_EQ(lastStatus, MC_EMPTY_VALUE);
    // Starts as a representation other than the expected one, and the count as -1, so that both
    // show whether the call really wrote them.
    MC_VR vr = AE;
    int count = -1;
    EXPECT_EQ(MC_Get_Attribute_Info(msg, 0x00100010, &vr, &count), MC_NORMAL_COMPLETION);
    EXPECT_EQ(vr, PN);
    EXPECT_EQ(count, 0);
    // An attribute that was emptied takes a value again like a new one.
    EXPECT_EQ(MC_Set_Value_From_String(msg, 0x00100010, "A"), MC_NORMAL_COMPLETION);
    EXPECT_EQ(text(0x00100010), "A");
    // Adding an attribute from the dictionary creates it without a value, so a read finds it and
    // reports it as empty instead of absent.
    EXPECT_EQ(MC_Add_Standard_Attribute(msg, 0x00100020), MC_NORMAL_COMPLETION);
    text(0x00100020);
    EXPECT_EQ(lastStatus, MC_EMPTY_VALUE);
    EXPECT_EQ(MC_Add_Standard_Attribute(msg, 0x00081235), MC_INVALID_TAG);
    // The dictionary cannot supply a representation for this tag, so the caller gives it. From
    // then on the message itself knows the attribute, and the write below works where it failed in
    // the earlier test.
    EXPECT_EQ(MC_Add_Nonstandard_Attribute(msg, 0x00081235, LO), MC_NORMAL_COMPLETION);
    EXPECT_EQ(MC_Set_Value_From_String(msg, 0x00081235, "now known"), MC_NORMAL_COMPLETION);
    EXPECT_EQ(text(0x00081235), "now known");
    EXPECT_EQ(MC_Add_Nonstandard_Attribute(msg, 0x00081237, static_cast<MC_VR>(200)), MC_INVALID_VR_CODE);
}

// A private attribute is named by creator, group and a low byte. The creator's name sits in an
// element from 0010 up, and that element's number becomes the high byte of the creator's data
// elements.
TEST_F(Kit, PrivateBlocksAreReservedAsPs35Says)
{
    EXPECT_EQ(MC_Set_pValue_From_String(msg, "ACME", 0x0029, 0x01, "x"), MC_INVALID_TAG);   // no VR known
    EXPECT_EQ(MC_Get_Value_Count(msg, 0x00290010, nullptr), MC_NULL_POINTER_PARM);
    int count = 0;
    EXPECT_EQ(MC_Get_Value_Count(msg, 0x00290010, &count), MC_TAG_NOT_FOUND);   // failed set reserved nothing
    // Supplies the representation that the first call lacked and reserves a block at the same
    // time, here 10: the name goes to (0029,0010) and the data to (0029,1001).
    EXPECT_EQ(MC_Add_Private_Attribute(msg, "ACME", 0x0029, 0x01, LO), MC_NORMAL_COMPLETION);
    EXPECT_EQ(MC_Set_pValue_From_String(msg, "ACME", 0x0029, 0x01, "first"), MC_NORMAL_COMPLETION);
    EXPECT_EQ(text(0x00290010), "ACME");
    EXPECT_EQ(text(0x00291001), "first");
    // The same low byte 01 as for ACME, but the block is 11, so the data goes to (0029,1101) and
    // the two do not collide.
    EXPECT_EQ(MC_Add_Private_Attribute(msg, "OTHER", 0x0029, 0x01, US), MC_NORMAL_COMPLETION);
    EXPECT_EQ(MC_Set_pValue_From_Int(msg, "OTHER", 0x0029, 0x01, 5), MC_NORMAL_COMPLETION);
    EXPECT_EQ(text(0x00290011), "OTHER");
    EXPECT_EQ(text(0x00291101), "5");
    char buffer[32];
    EXPECT_EQ(MC_Get_pValue_To_String(msg, "ACME", 0x0029, 0x01, sizeof buffer, buffer), MC_NORMAL_COMPLETION);
    EXPECT_STREQ(buffer, "first");
    // A creator without a block in this group gives the same status as an absent attribute.
    EXPECT_EQ(MC_Get_pValue_To_String(msg, "NOBODY", 0x0029, 0x01, sizeof buffer, buffer), MC_TAG_NOT_FOUND);
    EXPECT_EQ(MC_Get_pValue_To_String(msg, "ACME", 0x0028, 0x01, sizeof buffer, buffer), MC_INVALID_GROUP);
    EXPECT_EQ(MC_Get_pValue_To_String(msg, "", 0x0029, 0x01, sizeof buffer, buffer), MC_INVALID_PRIVATE_CREATOR);
    EXPECT_EQ(MC_Get_pValue_To_String(msg, nullptr, 0x0029, 0x01, sizeof buffer, buffer), MC_NULL_POINTER_PARM);
    MC_VR vr = AE;
    EXPECT_EQ(MC_Get_pAttribute_Info(msg, "OTHER", 0x0029, 0x01, &vr, &count), MC_NORMAL_COMPLETION);
    // The block decides: through ACME the same low byte would give LO.
    EXPECT_EQ(vr, US);
    // Removes the creator's name and its data together. The block of OTHER keeps number 11; moving
    // it to the freed place would change the tags of its data.
    EXPECT_EQ(MC_Delete_Private_Block(msg, "ACME", 0x0029), MC_NORMAL_COMPLETION);
    EXPECT_EQ(MC_Get_Value_Count(msg, 0x00290010, &count), MC_TAG_NOT_FOUND);
    EXPECT_EQ(MC_Get_Value_Count(msg, 0x00291001, &count), MC_TAG_NOT_FOUND);
    EXPECT_EQ(text(0x00291101), "5");
    // A freed block is reused by the next creator.
    EXPECT_EQ(MC_Add_Private_Block(msg, "THIRD", 0x0029), MC_NORMAL_COMPLETION);
    // Block 10 was free again, so THIRD gets it although block 11 is in use.
    EXPECT_EQ(text(0x00290010), "THIRD");
}

// A sequence takes items by id, passed as an integer value. From then on the item belongs to the
// sequence, and the id is a way to reach it, not a claim on its data.
TEST_F(Kit, ItemsInSequencesAreOwnedByTheSequence)
{
    int item = 0;
    ASSERT_EQ(MC_Open_Item(&item, "CODE"), MC_NORMAL_COMPLETION);
    // Filled before it goes into the sequence; the text is read back later through another id to
    // show that the data stayed.
    ASSERT_EQ(MC_Set_Value_From_String(item, 0x00080100, "T-A0100"), MC_NORMAL_COMPLETION);
    ASSERT_EQ(MC_Set_Value_From_Int(msg, 0x00082218, item), MC_NORMAL_COMPLETION);   // Anatomic Region Sequence
    int second = 0;
    MC_Open_Item(&second, "");
    EXPECT_EQ(MC_Set_Next_Value_From_Int(msg, 0x00082218, second), MC_NORMAL_COMPLETION);
    // An item has one place. Adding it a second time would leave two owners for the same data.
    EXPECT_EQ(MC_Set_Next_Value_From_Int(msg, 0x00082218, second), MC_ITEM_IN_USE);
    // This would put the item inside itself, a loop that no walk through the dataset would end.
    EXPECT_EQ(MC_Set_Value_From_Int(item, 0x00082218, item), MC_ITEM_IN_USE);
    int count = 0;
    MC_Get_Value_Count(msg, 0x00082218, &count);
    EXPECT_EQ(count, 2);
    int read = 0;
    ASSERT_EQ(MC_Get_Value_To_Int(msg, 0x00082218, &read), MC_NORMAL_COMPLETION);
    // As long as the id given at the opening is in use, reading the sequence returns that same id.
    EXPECT_EQ(read, item);
    // Freeing an item of a sequence only releases its id; the data stays.
    EXPECT_EQ(MC_Free_Item(&read), MC_NORMAL_COMPLETION);
    ASSERT_EQ(MC_Get_Value_To_Int(msg, 0x00082218, &read), MC_NORMAL_COMPLETION);
    // The old id was released, so reading the sequence made a new one for the same item.
    EXPECT_NE(read, item);
    char buffer[32];
    EXPECT_EQ(MC_Get_Value_To_String(read, 0x00080100, sizeof buffer, buffer), MC_NORMAL_COMPLETION);
    EXPECT_STREQ(buffer, "T-A0100");
    // Deleting the sequence invalidates the ids of its items.
    EXPECT_EQ(MC_Delete_Attribute(msg, 0x00082218), MC_NORMAL_COMPLETION);
    EXPECT_EQ(MC_Get_Value_To_String(read, 0x00080100, sizeof buffer, buffer), MC_INVALID_MESSAGE_ID);
    // This id was not released by hand and was not read back either; it ended with the sequence as
    // well.
    EXPECT_EQ(MC_Empty_Item(second), MC_INVALID_ITEM_ID);
    EXPECT_EQ(MC_Delete_Attribute(msg, 0x00082218), MC_TAG_NOT_FOUND);
}

// Some attributes may have one of several representations, such as US or SS. The choice can be
// made for those, among the permitted ones.
TEST_F(Kit, OpenRepresentationsCanBeChosen)
{
    ASSERT_EQ(MC_Set_Value_From_Int(msg, 0x00280106, 65535), MC_NORMAL_COMPLETION);   // Smallest Image Pixel Value, US or SS
    EXPECT_EQ(MC_Set_Value_Representation(msg, 0x00280106, SS), MC_NORMAL_COMPLETION);
    int v = 0;
    EXPECT_EQ(MC_Get_Value_To_Int(msg, 0x00280106, &v), MC_NORMAL_COMPLETION);
    // 65535 is stored as the bytes FF FF. Choosing SS changes how they are read, not the bytes,
    // and read as signed 16 bits they are -1.
    EXPECT_EQ(v, -1);   // the same bytes read as signed
    EXPECT_EQ(MC_Set_Value_Representation(msg, 0x00280106, DA), MC_INVALID_VR_CODE);
    EXPECT_EQ(MC_Set_Value_From_String(msg, 0x00100010, "A"), MC_NORMAL_COMPLETION);
    // A person name has a single representation in the dictionary, so there is nothing to choose.
    EXPECT_EQ(MC_Set_Value_Representation(msg, 0x00100010, LO), MC_INVALID_VR_CODE);
    EXPECT_EQ(MC_Set_Value_Representation(msg, 0x00280107, SS), MC_NORMAL_COMPLETION);   // absent: added open
    // Works because SS was chosen first; as a US the attribute would refuse a negative number.
    EXPECT_EQ(MC_Set_Value_From_Int(msg, 0x00280107, -5), MC_NORMAL_COMPLETION);
    MC_VR vr{};
    int count = 0;
    EXPECT_EQ(MC_Set_Value_Representation(msg, 0x7FE00010, OW), MC_NORMAL_COMPLETION);   // Pixel Data of words
    EXPECT_EQ(MC_Get_Attribute_Info(msg, 0x7FE00010, &vr, &count), MC_NORMAL_COMPLETION);
    EXPECT_EQ(vr, OW);
}

TEST_F(Kit, AttributeWalkDictionaryAndRange)
{
    // Set out of tag order on purpose, so that the walk shows whether the result is sorted.
    MC_Set_Value_From_String(msg, 0x00100020, "ID");
    MC_Set_Value_From_String(msg, 0x00080060, "CT");
    MC_Set_Value_From_String(msg, 0x00100010, "N");
    unsigned long tag = 0;
    MC_VR vr = AE;
    int count = 0;
    std::vector<unsigned long> tags;
    // The first call starts the walk and the later ones go on from where the message stands. The
    // loop ends at the first status that is not a success.
    for (MC_STATUS s = MC_Get_First_Attribute(msg, &tag, &vr, &count); s == MC_NORMAL_COMPLETION;
         s = MC_Get_Next_Attribute(msg, &tag, &vr, &count))
        tags.push_back(tag);
    EXPECT_EQ(tags, (std::vector<unsigned long>{0x00080060, 0x00100010, 0x00100020}));
    // Asking again after the end gives the same answer and does not start over.
    EXPECT_EQ(MC_Get_Next_Attribute(msg, &tag, &vr, &count), MC_NO_MORE_ATTRIBUTES);
    char name[64];
    EXPECT_EQ(MC_Get_Tag_Info(0x00100010, name, sizeof name, &vr), MC_NORMAL_COMPLETION);
    EXPECT_STREQ(name, "PatientName");
    EXPECT_EQ(vr, PN);
    EXPECT_EQ(MC_Get_Tag_Info(0x00081235, name, sizeof name, &vr), MC_INVALID_TAG);
    // Four bytes cannot hold "PatientName", and the call fails instead of giving a shortened name.
    EXPECT_EQ(MC_Get_Tag_Info(0x00100010, name, 4, &vr), MC_BUFFER_TOO_SMALL);
    // The bounds span the whole of group 0010. Both patient attributes go and the modality in
    // group 0008 stays.
    EXPECT_EQ(MC_Delete_Range(msg, 0x00100000, 0x0010FFFF), MC_NORMAL_COMPLETION);
    EXPECT_EQ(MC_Get_First_Attribute(msg, &tag, &vr, &count), MC_NORMAL_COMPLETION);
    EXPECT_EQ(tag, 0x00080060u);
    EXPECT_EQ(MC_Get_Next_Attribute(msg, &tag, &vr, &count), MC_NO_MORE_ATTRIBUTES);
    // The bounds are the wrong way round, which is reported as an error and not treated as an
    // empty range.
    EXPECT_EQ(MC_Delete_Range(msg, 0x00200000, 0x00100000), MC_INVALID_TAG);
    const std::string listing = std::string(PELIDOR_TEST_TMP) + "/list.txt";
    EXPECT_EQ(MC_List_Message(msg, listing.c_str()), MC_NORMAL_COMPLETION);
    std::ifstream in(listing);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(content.find("(0008,0060) CS [CT]"), std::string::npos);
}

// Builds a small content tree: the root has the children a and b, and b has the child c. A
// location is the path of child numbers from the root, which is itself "1".
TEST_F(Kit, StructuredReportTree)
{
    int root = 0;
    // An empty message has no content tree, so the root has to be added before the other calls can
    // work.
    EXPECT_EQ(MC_SR_Get_Root(msg, &root), MC_NOT_SR_CONTENT);
    ASSERT_EQ(MC_SR_Add_Root(msg, &root), MC_NORMAL_COMPLETION);
    MC_Set_Value_From_String(root, 0x0040A040, "CONTAINER");
    int a = 0, b = 0, c = 0;
    // The three items start on their own; each gets its place when it is added as a child.
    MC_Open_Item(&a, "");
    MC_Open_Item(&b, "");
    MC_Open_Item(&c, "");
    MC_Set_Value_From_String(a, 0x0040A040, "TEXT");
    MC_Set_Value_From_String(b, 0x0040A040, "CONTAINER");
    ASSERT_EQ(MC_SR_Add_Child(root, a), MC_NORMAL_COMPLETION);
    ASSERT_EQ(MC_SR_Add_Child(root, b), MC_NORMAL_COMPLETION);
    ASSERT_EQ(MC_SR_Add_Child(b, c), MC_NORMAL_COMPLETION);
    // A content item can hang in one place only, as with items in a sequence.
    EXPECT_EQ(MC_SR_Add_Child(b, c), MC_ITEM_IN_USE);
    char location[32];
    EXPECT_EQ(MC_SR_Get_Location(c, sizeof location, location), MC_NORMAL_COMPLETION);
    // The root is 1, b is its second child and c is the first child of b, which gives 1.2.1.
    EXPECT_STREQ(location, "1.2.1");
    EXPECT_EQ(MC_SR_Get_Location(root, sizeof location, location), MC_NORMAL_COMPLETION);
    EXPECT_STREQ(location, "1");
    // The flag last starts at -1, a value the call does not return here, so the 0 read below must
    // have been written.
    int child = 0, last = -1;
    ASSERT_EQ(MC_SR_Get_First_Child(root, &child, &last), MC_NORMAL_COMPLETION);
    EXPECT_EQ(child, a);
    EXPECT_EQ(last, 0);
    ASSERT_EQ(MC_SR_Get_Next_Child(root, &child, &last), MC_NORMAL_COMPLETION);
    EXPECT_EQ(child, b);
    // The flag is 1 on b, the final child, so a caller can tell the end before asking once more.
    EXPECT_EQ(last, 1);
    EXPECT_EQ(MC_SR_Get_Next_Child(root, &child, &last), MC_NO_MORE_VALUES);
    EXPECT_EQ(MC_SR_Delete_Child(a), MC_NORMAL_COMPLETION);
    EXPECT_EQ(MC_SR_Get_Location(c, sizeof location, location), MC_NORMAL_COMPLETION);
    // With a gone, b moves up from 1.2 to 1.1, and c goes from 1.2.1 to 1.1.1. A location kept
    // from before a deletion may therefore name another item or none.
    EXPECT_STREQ(location, "1.1.1");
    // The root is nobody's child, so it cannot be removed this way. The check below shows that it
    // is still there under the same id.
    EXPECT_EQ(MC_SR_Delete_Child(root), MC_NOT_SR_CONTENT);
    int again = 0;
    EXPECT_EQ(MC_SR_Get_Root(msg, &again), MC_NORMAL_COMPLETION);
    EXPECT_EQ(again, root);
}

// Reads a file written by a separate program, so the layer is not just tested against its own
// output. The DCMTK program dump2dcm must be on the search path.
TEST_F(Kit, ReadsWhatDump2dcmWrote)
{
    const std::string out = std::string(PELIDOR_TEST_TMP) + "/private.dcm";
    const std::string command = "dump2dcm -q " + std::string(PELIDOR_TEST_DATA) + "/private.dump " + out;
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto file = std::make_unique<DcmFileFormat>();
    // Loaded by DCMTK directly. The file is then handed to the registry, which gives it an id that
    // the toolkit functions accept.
    ASSERT_TRUE(file->loadFile(out.c_str()).good());
    int id = 0;
    {
        // Adding an object changes the shared registry and needs its lock. Ownership passes with
        // the move, so the local pointer is not to be used after this block.
        auto lock = dicomkit::Registry::lock();
        id = dicomkit::Registry::instance().addFile(std::move(file));
    }
    char buffer[64];
    EXPECT_EQ(MC_Get_Value_To_String(id, 0x00020010, sizeof buffer, buffer), MC_NORMAL_COMPLETION);  // meta
    EXPECT_STREQ(buffer, "1.2.840.10008.1.2.1");
    EXPECT_EQ(MC_Get_pValue_To_String(id, "ACME 1.0", 0x0029, 0x01, sizeof buffer, buffer), MC_NORMAL_COMPLETION);
    EXPECT_STREQ(buffer, "private text");
    // The attribute has more than one value. The first read just sets the place and its number is
    // overwritten by the second, 400.
    double center = 0;
    EXPECT_EQ(MC_Get_Value_To_Double(id, 0x00281050, &center), MC_NORMAL_COMPLETION);
    EXPECT_EQ(MC_Get_Next_Value_To_Double(id, 0x00281050, &center), MC_NORMAL_COMPLETION);
    EXPECT_DOUBLE_EQ(center, 400);
    int item = 0;
    // Nothing has been read from this sequence yet, so this gives the first item and the same call
    // below the second.
    ASSERT_EQ(MC_Get_Next_Value_To_Int(id, 0x0040A730, &item), MC_NORMAL_COMPLETION);
    ASSERT_EQ(MC_Get_Next_Value_To_Int(id, 0x0040A730, &item), MC_NORMAL_COMPLETION);
    EXPECT_EQ(MC_Get_Value_To_String(item, 0x0040A160, sizeof buffer, buffer), MC_NORMAL_COMPLETION);
    EXPECT_STREQ(buffer, "second");
    unsigned long tag = 0;
    EXPECT_EQ(MC_Get_First_Attribute(id, &tag, nullptr, nullptr), MC_NORMAL_COMPLETION);
    // The high half of the tag is its group, and 0002 is the group of the file's meta header.
    EXPECT_EQ(tag >> 16, 0x0002u);   // meta information first
    EXPECT_EQ(MC_Free_File(&id), MC_NORMAL_COMPLETION);
    // The item belonged to the file, so freeing the file ended the item's id too.
    EXPECT_EQ(MC_Get_Value_To_String(item, 0x0040A160, sizeof buffer, buffer), MC_INVALID_MESSAGE_ID);
}

// Look-ups in a read file: present and absent tags at every place in the ordered element
// list, the meta header, private and sequence attributes, repeated reads and elements
// added in the middle afterwards.
TEST_F(Kit, LookupsFindEveryElementAndOnlyThose)
{
    // The elements are given in ascending order, and the table below has tags before, between and
    // after them. The text (0040,a160) is inside the sequence item and nowhere else.
    const std::string dump = std::string(PELIDOR_TEST_TMP) + "/lookups.dump";
    const std::string out = std::string(PELIDOR_TEST_TMP) + "/lookups.dcm";
    std::ofstream(dump) << "(0008,0016) UI [1.2.840.10008.5.1.4.1.1.7]\n"
                           "(0008,0018) UI [1.2.3.4]\n"
                           "(0008,0060) CS [OT]\n"
                           "(0010,0010) PN [Doe^Jane]\n"
                           "(0020,0013) IS [7]\n"
                           "(0029,0010) LO [ACME 1.0]\n"
                           "(0029,1001) LT [private text]\n"
                           "(0040,a730) SQ (Sequence with undefined length)\n"
                           "  (fffe,e000) na (Item with undefined length)\n"
                           "    (0040,a160) UT [inner]\n"
                           "  (fffe,e00d) na (ItemDelimitationItem)\n"
                           "(fffe,e0dd) na (SequenceDelimitationItem)\n"
                           "(0088,0140) UI [1.2.9]\n";
    ASSERT_EQ(std::system(("dump2dcm -q " + dump + " " + out).c_str()), 0);
    auto file = std::make_unique<DcmFileFormat>();
    ASSERT_TRUE(file->loadFile(out.c_str()).good());
    int id = 0;
    {
        auto lock = dicomkit::Registry::lock();
        id = dicomkit::Registry::instance().addFile(std::move(file));
    }
    // One question and its answer. The value is compared for successful reads only, so for an
    // absent tag it is just a filler.
    struct Case {
        unsigned long tag;
        MC_STATUS status;
        const char* value;
    };
    const Case cases[] = {
        {0x00020010, MC_NORMAL_COMPLETION, "1.2.840.10008.1.2.1"},   // meta header
        {0x00020100, MC_TAG_NOT_FOUND, ""},                        // absent meta attribute
        {0x00080005, MC_TAG_NOT_FOUND, ""},                        // below the first element
        {0x00080016, MC_NORMAL_COMPLETION, "1.2.840.10008.5.1.4.1.1.7"},   // first
        {0x00080020, MC_TAG_NOT_FOUND, ""},                        // between two present
        {0x00080060, MC_NORMAL_COMPLETION, "OT"},
        {0x00100010, MC_NORMAL_COMPLETION, "Doe^Jane"},
        {0x00200013, MC_NORMAL_COMPLETION, "7"},
        {0x00291001, MC_NORMAL_COMPLETION, "private text"},
        {0x0040A160, MC_TAG_NOT_FOUND, ""},                        // only inside the item
        {0x00880140, MC_NORMAL_COMPLETION, "1.2.9"},               // last
        {0x7FE00010, MC_TAG_NOT_FOUND, ""},                        // beyond the last
        {0x00080012, MC_TAG_NOT_FOUND, ""},
    };
    // The first pass leaves reading places and perhaps remembered answers in the object.
    for (int pass = 0; pass < 2; ++pass)   // a second pass reads what the first left
        for (const Case& c : cases) {
            char buffer[64] = {};
            EXPECT_EQ(MC_Get_Value_To_String(id, c.tag, sizeof buffer, buffer), c.status) << std::hex << c.tag;
            if (c.status == MC_NORMAL_COMPLETION) {
                EXPECT_STREQ(buffer, c.value) << std::hex << c.tag;
            }
        }
    char buffer[64] = {};
    EXPECT_EQ(MC_Get_pValue_To_String(id, "ACME 1.0", 0x0029, 0x01, sizeof buffer, buffer), MC_NORMAL_COMPLETION);
    EXPECT_STREQ(buffer, "private text");
    // The creator has a block here but no element 02 in it, so finding the block must not be taken
    // for finding the attribute.
    EXPECT_EQ(MC_Get_pValue_To_String(id, "ACME 1.0", 0x0029, 0x02, sizeof buffer, buffer), MC_TAG_NOT_FOUND);
    int item = 0;
    ASSERT_EQ(MC_Get_Value_To_Int(id, 0x0040A730, &item), MC_NORMAL_COMPLETION);
    EXPECT_EQ(MC_Get_Value_To_String(item, 0x0040A160, sizeof buffer, buffer), MC_NORMAL_COMPLETION);
    EXPECT_STREQ(buffer, "inner");
    // The modality is in the data set around the item, not in the item. A search within an item
    // must not go outward.
    EXPECT_EQ(MC_Get_Value_To_String(item, 0x00080060, sizeof buffer, buffer), MC_TAG_NOT_FOUND);
    // Elements set later, before, between and after the read ones, are found in their places.
    EXPECT_EQ(MC_Set_Value_From_String(id, 0x00080005, "ISO_IR 100"), MC_NORMAL_COMPLETION);
    EXPECT_EQ(MC_Set_Value_From_String(id, 0x00080020, "20260101"), MC_NORMAL_COMPLETION);
    EXPECT_EQ(MC_Set_Value_From_String(id, 0x00880904, "topic"), MC_NORMAL_COMPLETION);
    // Mixes the three new elements with old ones that now stand at other places in the list. An
    // answer that relied on a remembered position would show up as a wrong value here.
    const Case after[] = {
        {0x00080005, MC_NORMAL_COMPLETION, "ISO_IR 100"},
        {0x00080016, MC_NORMAL_COMPLETION, "1.2.840.10008.5.1.4.1.1.7"},
        {0x00080020, MC_NORMAL_COMPLETION, "20260101"},
        {0x00080060, MC_NORMAL_COMPLETION, "OT"},
        {0x00880140, MC_NORMAL_COMPLETION, "1.2.9"},
        {0x00880904, MC_NORMAL_COMPLETION, "topic"},
        {0x00880910, MC_TAG_NOT_FOUND, ""},
    };
    for (const Case& c : after) {
        EXPECT_EQ(MC_Get_Value_To_String(id, c.tag, sizeof buffer, buffer), c.status) << std::hex << c.tag;
        if (c.status == MC_NORMAL_COMPLETION) {
            EXPECT_STREQ(buffer, c.value) << std::hex << c.tag;
        }
    }
    EXPECT_EQ(MC_Delete_Attribute(id, 0x00080020), MC_NORMAL_COMPLETION);
    EXPECT_EQ(MC_Get_Value_To_String(id, 0x00080020, sizeof buffer, buffer), MC_TAG_NOT_FOUND);
    // The neighbour of the deleted element is still found, although its position has moved once
    // more.
    EXPECT_EQ(MC_Get_Value_To_String(id, 0x00080060, sizeof buffer, buffer), MC_NORMAL_COMPLETION);
    EXPECT_EQ(MC_Free_File(&id), MC_NORMAL_COMPLETION);
}

// Every look-up answers what the toolkit's own search answers on the same dataset: present
// and absent tags at both ends and between, repeating groups, private tags and the items of
// a sequence, before and after elements are added and removed. Each table is asked twice, the
// second time from what the first left (cursors, the dictionary answers kept).
TEST_F(Kit, LookupsAnswerAsTheToolkitsSearchDoes)
{
    auto owned = std::make_unique<DcmDataset>();
    // Taken before the ownership moves to the registry. It points to the same dataset the id
    // stands for, so both searches see each change, and it is valid until the message is freed at
    // the end of the checks.
    DcmDataset* const data = owned.get();
    // Inserted out of order: the toolkit's insert places them.
    ASSERT_TRUE(data->putAndInsertString(DCM_PatientName, "Doe^Jane").good());
    // Group 6000 is a repeating one: the dictionary has a single entry for the whole range of
    // overlay groups. Group 5000 below is of the same kind.
    ASSERT_TRUE(data->putAndInsertString(DcmTagKey(0x6000, 0x0022), "overlay").good());
    ASSERT_TRUE(data->putAndInsertString(DCM_SOPInstanceUID, "1.2.3.4").good());
    ASSERT_TRUE(data->putAndInsertString(DcmTagKey(0x0029, 0x0010), "ACME 1.0").good());
    // A private element is not in the dictionary under this creator, so the tag carries its
    // representation with it.
    ASSERT_TRUE(data->putAndInsertString(DcmTag(DcmTagKey(0x0029, 0x1001), EVR_LO), "private").good());
    ASSERT_TRUE(data->putAndInsertString(DcmTagKey(0x5000, 0x0022), "curve").good());
    ASSERT_TRUE(data->putAndInsertString(DCM_Modality, "CT").good());
    ASSERT_TRUE(data->putAndInsertString(DCM_SpecificCharacterSet, "ISO_IR 100").good());
    ASSERT_TRUE(data->putAndInsertUint16(DCM_LargestImagePixelValue, 7).good());
    // Points into the dataset, which owns the item; it needs no freeing and must not be used after
    // the message is gone.
    DcmItem* shared = nullptr;
    ASSERT_TRUE(data->findOrCreateSequenceItem(DCM_SharedFunctionalGroupsSequence, shared).good());
    ASSERT_TRUE(shared->putAndInsertString(DCM_SliceThickness, "1.25").good());
    // The dataset itself says CT. The different value in the item shows at once when a search
    // answers from the wrong level.
    ASSERT_TRUE(shared->putAndInsertString(DCM_Modality, "MR").good());
    const Uint16 pixels[4] = {1, 2, 3, 4};
    ASSERT_TRUE(data->putAndInsertUint16Array(DCM_PixelData, pixels, 4).good());
    int id = 0;
    {
        auto lock = dicomkit::Registry::lock();
        id = dicomkit::Registry::instance().addMessage(std::move(owned));
    }
    // Includes tags that the dictionary knows but the dataset lacks, tags neither has, private
    // ones with and without an element, and other members of the repeating groups, such as 6002
    // and 601E beside 6000.
    const unsigned long probes[] = {
        0x00000000, 0x00080001, 0x00080005, 0x00080016, 0x00080018, 0x00080020, 0x00080060, 0x00080061,
        0x00100010, 0x00100020, 0x00180050, 0x00280030, 0x00281201, 0x00281101, 0x00291001,
        0x00291002, 0x00290010, 0x50000022, 0x50000005, 0x50020022, 0x52009229, 0x52009230,
        0x60000010, 0x60000022, 0x60003000, 0x60020022, 0x601E3000, 0x7FE00010, 0x7FE00008,
        0x00090010, 0x00120001, 0x00440001, 0xFFFAFFFA, 0x7FE10010,
    };
    // Works out the status that the kit should give from DCMTK alone. A found element is a
    // success. An absent one is "not found" when its group is odd or the dictionary knows the tag,
    // and an invalid tag otherwise.
    auto expected = [](DcmItem& item, unsigned long tag, std::string& value) {
        const DcmTagKey key(static_cast<Uint16>(tag >> 16), static_cast<Uint16>(tag & 0xFFFF));
        DcmElement* element = nullptr;
        // OFFalse keeps the search at this level, without going into the items of sequences.
        if (item.findAndGetElement(key, element, OFFalse).good() && element) {
            OFString text;
            // Elements that are not text leave the value empty, and for those the check compares
            // the status only.
            value = element->isaString() && element->getOFStringArray(text).good() ? text.c_str() : "";
            return MC_NORMAL_COMPLETION;
        }
        // The entry belongs to the dictionary and is protected by the read lock, so it is reduced
        // to a yes or no before the lock is given back.
        const bool known = dcmDataDict.rdlock().findEntry(key, nullptr) != nullptr;
        dcmDataDict.rdunlock();
        return (key.getGroup() & 1) || known ? MC_TAG_NOT_FOUND : MC_INVALID_TAG;
    };
    // Compares both searches on one object, given once by its id and once as the DCMTK item behind
    // that id. The two must be the same object, or the comparison says nothing.
    auto check = [&](int object, DcmItem& item, const char* when) {
        for (int pass = 0; pass < 2; ++pass)
            for (const unsigned long tag : probes) {
                std::string value;
                const MC_STATUS status = expected(item, tag, value);
                MC_VR vr = UNKNOWN_VR;
                int count = 0;
                EXPECT_EQ(MC_Get_Attribute_Info(object, tag, &vr, &count), status) << when << std::hex << " " << tag;
                if (status != MC_NORMAL_COMPLETION || value.empty())
                    continue;
                char buffer[64] = {};
                EXPECT_EQ(MC_Get_Value_To_String(object, tag, sizeof buffer, buffer), MC_NORMAL_COMPLETION) << std::hex << tag;
                // DCMTK returns the values joined together while the kit returns the first, so the
                // kit's text has to be the beginning of the other. For "A\B" the kit's answer
                // would be "A".
                EXPECT_EQ(value.rfind(buffer, 0), 0u) << when << std::hex << " " << tag;
            }
    };
    check(id, *data, "as built");
    char buffer[64] = {};
    EXPECT_EQ(MC_Get_pValue_To_String(id, "ACME 1.0", 0x0029, 0x01, sizeof buffer, buffer), MC_NORMAL_COMPLETION);
    EXPECT_STREQ(buffer, "private");
    int item = 0;
    ASSERT_EQ(MC_Get_Value_To_Int(id, 0x52009229, &item), MC_NORMAL_COMPLETION);
    // The id and the pointer reach the same item, so the same table of tags can be put to it.
    check(item, *shared, "in the item");
    // Added before the first, between, in a repeating group and after the pixel data; then the
    // first and last removed.
    EXPECT_EQ(MC_Set_Value_From_String(id, 0x00080005, "ISO_IR 192"), MC_NORMAL_COMPLETION);
    // The character set above was already there and gets a new value in its place. This element
    // and the next two are new and shift the ones behind them.
    EXPECT_EQ(MC_Set_Value_From_String(id, 0x00080020, "20260101"), MC_NORMAL_COMPLETION);
    EXPECT_EQ(MC_Set_Value_From_String(id, 0x60020022, "second overlay"), MC_NORMAL_COMPLETION);
    EXPECT_EQ(MC_Set_Value_From_String(id, 0x00100020, "PID"), MC_NORMAL_COMPLETION);
    // The pointer still leads to the live dataset, so the expected answers are worked out anew and
    // follow the additions.
    check(id, *data, "after adding");
    EXPECT_EQ(MC_Delete_Attribute(id, 0x00080005), MC_NORMAL_COMPLETION);
    EXPECT_EQ(MC_Delete_Attribute(id, 0x7FE00010), MC_NORMAL_COMPLETION);
    EXPECT_EQ(MC_Delete_Attribute(id, 0x60000022), MC_NORMAL_COMPLETION);
    check(id, *data, "after removing");
    EXPECT_EQ(MC_Free_Message(&id), MC_NORMAL_COMPLETION);
    // Absent tags known and unknown to the dictionary, more of them than any answers kept, of a
    // group of both kinds and of a repeating one.
    DcmItem empty;
    // Three groups of 1024 elements make 3072 tags in a pass, so the second pass also meets tags
    // whose earlier answers may have been displaced.
    for (int pass = 0; pass < 2; ++pass)
        for (const unsigned long group : {0x0018ul, 0x6000ul, 0x0028ul})
            for (unsigned long element = 0; element < 0x400; ++element) {
                std::string value;
                const unsigned long tag = group << 16 | element;
                MC_VR vr = UNKNOWN_VR;
                int count = 0;
                // The message of the fixture is empty like the item beside it, so the answer
                // depends on the dictionary alone.
                EXPECT_EQ(MC_Get_Attribute_Info(msg, tag, &vr, &count), expected(empty, tag, value)) << std::hex << tag;
            }
}

// Within a reading scope every read answers as the object does without one: present and absent
// tags of the meta header and the data set, tags the dictionary does not know, first and next
// values, counts; what is added or removed within the scope is seen at once.
TEST_F(Kit, AReadingScopeAnswersAsTheObjectDoes)
{
    const std::string dump = std::string(PELIDOR_TEST_TMP) + "/scope.dump";
    const std::string out = std::string(PELIDOR_TEST_TMP) + "/scope.dcm";
    // Has attributes with several values, with one value and of binary type, so that first, next
    // and count have something to differ in.
    std::ofstream(dump) << "(0002,0012) UI [1.2.3.9]\n"
                           "(0008,0008) CS [ORIGINAL\\PRIMARY\\AXIAL]\n"
                           "(0008,0016) UI [1.2.840.10008.5.1.4.1.1.2]\n"
                           "(0008,0060) CS [CT]\n"
                           "(0020,0013) IS [12]\n"
                           "(0020,0032) DS [0\\0\\1.5]\n"
                           "(0029,0010) LO [ACME 1.0]\n"
                           "(0029,1001) LT [private text]\n"
                           "(0028,0010) US 512\n"
                           "(6000,0010) US 16\n";
    ASSERT_EQ(std::system(("dump2dcm -q " + dump + " " + out).c_str()), 0);
    int file = 0;
    auto loaded = std::make_unique<DcmFileFormat>();
    ASSERT_TRUE(loaded->loadFile(out.c_str()).good());
    {
        auto lock = dicomkit::Registry::lock();
        file = dicomkit::Registry::instance().addFile(std::move(loaded));
    }
    // Ends with a number beyond 32 bits, since a scope must refuse an invalid tag just as the
    // object does.
    const unsigned long probes[] = {
        0x00020010, 0x00020012, 0x00020013, 0x00080005, 0x00080008, 0x00080016, 0x00080060, 0x00080061,
        0x00181030, 0x00200013, 0x00200032, 0x00200037, 0x00280010, 0x00280011, 0x00291001, 0x00291002,
        0x00120001, 0x00440001, 0x60000010, 0x60020010, 0x50000005, 0x7FE00010, 0xFFFAFFFA, 0x100000000ul,
    };
    // Holds the statuses and results of four reads of one tag. Comparing whole answers also covers
    // what a failed call leaves in the caller's variables.
    struct Answer {
        MC_STATUS text, number, next, count;
        std::string value, nextValue;
        // The value -7 is not in the file, so it stays visible when a call fails without writing.
        int integer = -7, values = -7;
        bool operator==(const Answer& o) const
        {
            return text == o.text && number == o.number && next == o.next && count == o.count && value == o.value &&
                   nextValue == o.nextValue && integer == o.integer && values == o.values;
        }
    };
    // The order of the calls matters: the plain read sets the place to the first value, so the
    // next read gives the second. For (0008,0008) this is "ORIGINAL" and then "PRIMARY".
    auto ask = [&](unsigned long tag) {
        Answer a{};
        // The text is a marker: if a failing call leaves the buffer alone inside a scope, it must
        // do so outside one too.
        char buffer[64] = "untouched";
        a.text = MC_Get_Value_To_String(file, tag, sizeof buffer, buffer);
        a.value = buffer;
        // Renews the marker, which the first read may have overwritten.
        std::strcpy(buffer, "untouched");
        a.next = MC_Get_Next_Value_To_String(file, tag, sizeof buffer, buffer);
        a.nextValue = buffer;
        a.number = MC_Get_Value_To_Int(file, tag, &a.integer);
        a.count = MC_Get_Value_Count(file, tag, &a.values);
        return a;
    };
    // Asks for the answers of the plain object first and then compares those given inside a scope.
    // The scope ends with the function, so what follows works on the object without one.
    auto compare = [&](const char* when) {
        // Collected before the scope is opened; inside it these answers would come from the scope
        // itself.
        std::vector<Answer> plain;
        for (const unsigned long tag : probes)
            plain.push_back(ask(tag));
        const dicomkit::ReadingScope scope(file);
        EXPECT_TRUE(scope.active()) << when;
        // Two passes, so that an answer given again is compared as well as the one worked out
        // first.
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < std::size(probes); ++i)
                EXPECT_TRUE(ask(probes[i]) == plain[i]) << when << std::hex << " " << probes[i];
    };
    compare("as read");
    {
        const dicomkit::ReadingScope scope(file);
        char buffer[64] = {};
        // Asks for the absent tag first, so that an answer "absent" kept by the scope would be
        // wrong after the write.
        EXPECT_EQ(MC_Get_Value_To_String(file, 0x00080061, sizeof buffer, buffer), MC_TAG_NOT_FOUND);
        ASSERT_EQ(MC_Set_Value_From_String(file, 0x00080061, "CT"), MC_NORMAL_COMPLETION);
        EXPECT_EQ(MC_Get_Value_To_String(file, 0x00080061, sizeof buffer, buffer), MC_NORMAL_COMPLETION);
        EXPECT_STREQ(buffer, "CT");
        // The write ended the scope's activity. Reads go on working and see the new element, but
        // no longer through the scope.
        EXPECT_FALSE(scope.active());
    }
    {
        const dicomkit::ReadingScope scope(file);
        char buffer[64] = {};
        ASSERT_EQ(MC_Delete_Attribute(file, 0x00080060), MC_NORMAL_COMPLETION);
        EXPECT_EQ(MC_Get_Value_To_String(file, 0x00080060, sizeof buffer, buffer), MC_TAG_NOT_FOUND);
        // A second deletion has to look at the changed object; an element remembered from before
        // would be deleted twice.
        EXPECT_EQ(MC_Delete_Attribute(file, 0x00080060), MC_TAG_NOT_FOUND);
    }
    // The tag added and the tag removed are both in the table, so the new answers are compared
    // too.
    compare("after adding and removing");
    {
        // An unknown id gives an inactive scope and no error of its own. The read below then
        // reports the id in the usual way.
        const dicomkit::ReadingScope gone(file + 1000);
        EXPECT_FALSE(gone.active());
        char buffer[64] = {};
        EXPECT_EQ(MC_Get_Value_To_String(file + 1000, 0x00080060, sizeof buffer, buffer), MC_INVALID_MESSAGE_ID);
    }
    EXPECT_EQ(MC_Free_File(&file), MC_NORMAL_COMPLETION);
    // Opening a scope after the file has been freed is allowed and gives an inactive one.
    const dicomkit::ReadingScope freed(file);
    EXPECT_FALSE(freed.active());
}

} // namespace

#include <thread>

namespace {

// Objects of different threads are used at the same time (the loader reads headers on
// its worker thread while the user-interface thread reads others).
TEST_F(Kit, ObjectsOfSeveralThreads)
{
    // The work of one thread, which uses objects of its own while the registry behind the ids is
    // shared. Faults are counted instead of asserted, so the checks can be made in the main thread
    // after the others have ended.
    auto work = [](int seed, int* failures) {
        for (int round = 0; round < 200; ++round) {
            int id = 0, item = 0;
            if (MC_Open_Empty_Message(&id) != MC_NORMAL_COMPLETION || MC_Open_Item(&item, "") != MC_NORMAL_COMPLETION) {
                ++*failures;
                continue;
            }
            // Each round writes a different number, so a value left from an earlier round or taken
            // from another thread's item is noticed.
            MC_Set_Value_From_Int(item, 0x00200013, seed + round);
            MC_Set_Value_From_Int(id, 0x00082218, item);
            // Both start at 0, so a call that fails without writing is noticed by the comparison.
            // The one exception is the round in which the expected number is itself 0.
            int read = 0, value = 0;
            MC_Get_Value_To_Int(id, 0x00082218, &read);
            MC_Get_Value_To_Int(read, 0x00200013, &value);
            if (value != seed + round)
                ++*failures;
            MC_Free_Message(&id);
            // Freeing the message ends the id of its item. As ids are not given out again, this
            // holds even while other threads are opening new objects.
            if (MC_Get_Value_To_Int(read, 0x00200013, &value) != MC_INVALID_MESSAGE_ID)
                ++*failures;
        }
    };
    // Each thread has a counter of its own, so counting needs no lock. The array must outlive the
    // threads, which the joins below make sure of.
    int failures[4] = {};
    std::vector<std::thread> threads;
    // The numbers start at 0, 1000, 2000 and 3000 and run over 200 rounds, so the ranges of the
    // threads do not overlap.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(work, t * 1000, &failures[t]);
    // The counters may be read only after the threads have ended.
    for (std::thread& thread : threads)
        thread.join();
    for (int f : failures)
        EXPECT_EQ(f, 0);
}

} // namespace

namespace {

// Has the form of a function that supplies a file's bytes, but throws on its first call, so the
// exception starts inside the toolkit's own reading.
MC_STATUS ThrowingRead(char*, void*, int*, void**, int, int*)
{
    throw std::out_of_range("damaged value");
}

// What is thrown inside a call (by the toolkit on a damaged file, or by a function the call
// runs) comes back as a status; it never ends the program.
TEST_F(Kit, ThrownExceptionsBecomeAStatus)
{
    int app = 0;
    ASSERT_EQ(MC_Register_Application(&app, "GUARDED"), MC_NORMAL_COMPLETION);
    int file = 0;
    // Makes the file object and its id; the bytes come from the function given at the opening, not
    // from a file of that name.
    ASSERT_EQ(MC_Create_Empty_File(&file, "thrown.dcm"), MC_NORMAL_COMPLETION);
    // The exception is caught at the edge of the call and turned into a general error, so that
    // callers need to check statuses only.
    EXPECT_EQ(MC_Open_File(app, file, nullptr, ThrowingRead), MC_SYSTEM_ERROR);
    // The failed opening leaves the file object and its id in place, and the caller still has to
    // free it.
    EXPECT_EQ(MC_Free_File(&file), MC_NORMAL_COMPLETION);
    EXPECT_EQ(MC_Release_Application(&app), MC_NORMAL_COMPLETION);
}

} // namespace
