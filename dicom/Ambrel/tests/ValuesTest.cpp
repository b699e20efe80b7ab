// Attribute values read from files dump2dcm made and written values read back by dcmdump.
#include "TestSupport.h"

#include "Ambrel/DcmItem.h"
#include "base/CodePage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using test::TestObject;

class Values : public test::ToolkitTest {
protected:
    void SetUp() override
    {
        test::ToolkitTest::SetUp();
        ASSERT_EQ(ct.LoadDump("ct.dump"), DCM_SUCCESS);
        listing = test::dcmdump(test::tmpPath("ct.dump.dcm"), true);
    }
    static std::string tagText(unsigned long tag)
    {
        char text[16];
        std::snprintf(text, sizeof text, "(%04lx,%04lx)", tag >> 16, tag & 0xFFFF);
        return text;
    }
    TestObject ct;
    std::string listing;
};

// Every text attribute of the fixture reads as dcmdump shows it.
TEST_F(Values, TextsMatchDcmdump)
{
    const unsigned long tags[] = {0x00080008, 0x00080016, 0x00080018, 0x00080020, 0x00080030, 0x00080050,
                                  0x00080060, 0x00080070, 0x00080090, 0x00081030, 0x0008103E, 0x00100010,
                                  0x00100020, 0x00100030, 0x00100040, 0x00180050, 0x00180060, 0x00181151,
                                  0x0020000D, 0x0020000E, 0x00200011, 0x00200013, 0x00200032, 0x00200037,
                                  0x00201041, 0x00280004, 0x00280030, 0x00281050, 0x00281051, 0x00281052};
    for (unsigned long tag : tags) {
        SCOPED_TRACE(tagText(tag));
        const std::string dumped = test::dumpedValue(listing, tagText(tag));
        // The first value, then the rest one by one with GetNextValue.
        std::string joined;
        CString value;
        bool first = true;
        for (DCMRESULT r = ct.GetValue(tag, value); r == DCM_SUCCESS; r = ct.GetNextValue(tag, value)) {
            joined += (first ? "" : "\\") + test::utf8(value);
            first = false;
        }
        EXPECT_EQ(ct.GetStatus(), MC_NO_MORE_VALUES);
        EXPECT_EQ(joined, dumped);
    }
    CString name;
    ASSERT_EQ(ct.GetValue(0x00100010, name), DCM_SUCCESS);
    EXPECT_EQ(name, L"Müller^Jürgen");
}

TEST_F(Values, NumbersMatchDcmdump)
{
    struct Case {
        unsigned long tag;
        double expected;
    };
    for (const Case& c : {Case{0x00280010, 4}, Case{0x00280011, 5}, Case{0x00280100, 16}, Case{0x00280101, 12},
                          Case{0x00181151, 250}, Case{0x00200013, 42}, Case{0x00281052, -1024}}) {
        SCOPED_TRACE(tagText(c.tag));
        int i = 0;
        ASSERT_EQ(ct.GetValue(c.tag, &i), DCM_SUCCESS);
        EXPECT_EQ(i, c.expected);
        EXPECT_EQ(std::atof(test::dumpedValue(listing, tagText(c.tag)).c_str()), c.expected);
        long l = 0;
        ASSERT_EQ(ct.GetValue(c.tag, &l), DCM_SUCCESS);
        EXPECT_EQ(l, c.expected);
        double d = 0;
        ASSERT_EQ(ct.GetValue(c.tag, &d), DCM_SUCCESS);
        EXPECT_EQ(d, c.expected);
    }
    double position[3] = {};
    ASSERT_EQ(ct.GetValue(0x00200032, &position[0]), DCM_SUCCESS);
    ASSERT_EQ(ct.GetNextValue(0x00200032, &position[1]), DCM_SUCCESS);
    ASSERT_EQ(ct.GetNextValue(0x00200032, &position[2]), DCM_SUCCESS);
    EXPECT_EQ(position[0], -250.5);
    EXPECT_EQ(position[1], -180.25);
    EXPECT_EQ(position[2], -100);
    EXPECT_EQ(ct.GetNextValue(0x00200032, &position[2]), DCM_FAILURE);
    EXPECT_EQ(ct.GetStatus(), MC_NO_MORE_VALUES);
    unsigned short rows = 0;
    EXPECT_EQ(ct.GetValue(0x00280010, &rows), DCM_SUCCESS);
    float spacing = 0;
    EXPECT_EQ(ct.GetValue(0x00280030, &spacing), DCM_SUCCESS);
    EXPECT_FLOAT_EQ(spacing, 0.7f);
    int count = 0;
    EXPECT_EQ(ct.GetValueCount(0x00200037, &count), DCM_SUCCESS);
    EXPECT_EQ(count, 6);
    MC_VR vr = AE;
    EXPECT_EQ(ct.GetAttributeInfo(0x00100010, &vr, &count), DCM_SUCCESS);
    EXPECT_EQ(vr, PN);
    EXPECT_EQ(static_cast<int>(vr), 9);
    unsigned long length = 0;
    EXPECT_EQ(ct.GetValueLength(0x00080008, 2, &length), DCM_SUCCESS);
    EXPECT_EQ(length, 7u);
    // Raw bytes of the pixel data: 20 little-endian words 0..19.
    unsigned char pixels[64] = {};
    int bytes = 0;
    ASSERT_EQ(ct.GetValue(0x7FE00010, static_cast<int>(sizeof pixels), pixels, &bytes), DCM_SUCCESS);
    EXPECT_EQ(bytes, 40);
    EXPECT_EQ(pixels[2 * 19], 19);
    EXPECT_EQ(ct.GetValue(0x7FE00010, 10, pixels, &bytes), DCM_FAILURE);
    EXPECT_EQ(ct.GetStatus(), MC_BUFFER_TOO_SMALL);
}

TEST_F(Values, BadInputFailsWithTheToolkitsStatus)
{
    int i = 0;
    CString text(L"left over");
    EXPECT_EQ(ct.GetValue(0x00081235, text), DCM_FAILURE);   // not in the dictionary
    EXPECT_EQ(ct.GetStatus(), MC_INVALID_TAG);
    EXPECT_TRUE(text.IsEmpty());
    text = L"left over";
    EXPECT_EQ(ct.GetValue(0x00100021, text), DCM_FAILURE);   // known but absent
    EXPECT_EQ(ct.GetStatus(), MC_TAG_NOT_FOUND);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(ct.GetValue(0x00100010, &i), DCM_FAILURE);     // a name is no number
    EXPECT_EQ(ct.GetStatus(), MC_INVALID_VALUE_FOR_VR);
    EXPECT_EQ(ct.GetValue(0x7FE00010, &i), DCM_FAILURE);     // nor is pixel data
    EXPECT_EQ(ct.GetStatus(), MC_INCOMPATIBLE_VR);
    unsigned short us = 0;
    EXPECT_EQ(ct.GetValue(0x00281052, &us), DCM_FAILURE);    // -1024 does not fit
    EXPECT_EQ(ct.GetStatus(), MC_INCOMPATIBLE_VALUE);
    char small[4];
    EXPECT_EQ(ct.GetValue(0x00100010, static_cast<int>(sizeof small), small), DCM_FAILURE);
    EXPECT_EQ(ct.GetStatus(), MC_BUFFER_TOO_SMALL);
    EXPECT_EQ(ct.SetValue(0x00280010, 70000), DCM_FAILURE);
    EXPECT_EQ(ct.GetStatus(), MC_INVALID_VALUE_FOR_VR);
    EXPECT_EQ(ct.SetValue(0x00200013, L"twelve"), DCM_FAILURE);
    EXPECT_EQ(ct.SetValue(0x00280010, L"4x"), DCM_FAILURE);
    ct.GetValue(0x00280010, &i);
    EXPECT_EQ(i, 4);
    // An object that was closed refuses everything, with a status.
    TestObject closed;
    closed.CreateMessage();
    const int stale = closed.GetId();
    closed.Close();
    TestObject again;
    again.Attach(stale, DCMOBJECT_MESSAGE);
    EXPECT_EQ(again.GetValue(0x00100010, text), DCM_FAILURE);
    EXPECT_EQ(again.GetStatus(), MC_INVALID_MESSAGE_ID);
    EXPECT_EQ(again.SetValue(0x00100010, L"x"), DCM_FAILURE);
    EXPECT_EQ(again.Close(), DCM_FAILURE);
    EXPECT_EQ(again.GetId(), 0);
}

TEST_F(Values, LongTextsFitUpTo10240Bytes)
{
    TestObject object;
    object.CreateMessage();
    const std::wstring fits(10240, L'x');
    ASSERT_EQ(object.SetValue(0x00324000, fits.c_str()), DCM_SUCCESS);   // Study Comments, LT
    CString back;
    EXPECT_EQ(object.GetValue(0x00324000, back), DCM_SUCCESS);
    EXPECT_EQ(back.GetLength(), 10240);
    const std::wstring tooLong(10241, L'x');
    ASSERT_EQ(object.SetValue(0x00324000, tooLong.c_str()), DCM_SUCCESS);
    EXPECT_EQ(object.GetValue(0x00324000, back), DCM_FAILURE);
    EXPECT_EQ(object.GetStatus(), MC_BUFFER_TOO_SMALL);
    EXPECT_TRUE(back.IsEmpty());
}

TEST_F(Values, WrittenValuesReadBackByDcmdump)
{
    TestObject::SetDefaultNLS(17);
    TestObject object;
    object.CreateMessage();
    EXPECT_EQ(object.SetValue(0x00100010, L"Wang^XiaoDong=王^小东="), DCM_SUCCESS);
    EXPECT_EQ(object.SetValue(0x00100020, "PID-7"), DCM_SUCCESS);
    EXPECT_EQ(object.SetValue(0x00280010, 512), DCM_SUCCESS);
    EXPECT_EQ(object.SetValue(0x00281050, 40.5), DCM_SUCCESS);
    EXPECT_EQ(object.SetNextValue(0x00281050, -600), DCM_SUCCESS);
    EXPECT_EQ(object.SetValue(0x00180088, 1.25f), DCM_SUCCESS);   // Spacing Between Slices, DS
    EXPECT_EQ(object.SetValue(0x00080008, CString(L"DERIVED")), DCM_SUCCESS);
    EXPECT_EQ(object.SetNextValue(0x00080008, L"SECONDARY"), DCM_SUCCESS);
    EXPECT_EQ(object.SetValue(0x00181310, 256u), DCM_SUCCESS);      // Acquisition Matrix, US 4 values
    EXPECT_EQ(object.SetNextValue(0x00181310, static_cast<unsigned short>(0)), DCM_SUCCESS);
    EXPECT_EQ(object.Private().SetValue(L"ACME 1.0", 0x0029, 0x01, L"private"), DCM_FAILURE); // VR unknown
    EXPECT_EQ(object.AddPrivateAttribute(L"ACME 1.0", 0x0029, 0x01, LO), DCM_SUCCESS);
    EXPECT_EQ(object.Private().SetValue(L"ACME 1.0", 0x0029, 0x01, L"Größe"), DCM_SUCCESS);
    const std::string file = test::tmpPath("written-values.dcm");
    ASSERT_TRUE(object.Save(file));
    const std::string raw = test::dcmdump(file);
    const std::string converted = test::dcmdump(file, true);
    EXPECT_EQ(test::dumpedValue(raw, "(0008,0005)"), "ISO_IR 192");
    EXPECT_EQ(test::dumpedValue(raw, "(0010,0010)"), "Wang^XiaoDong=\xe7\x8e\x8b^\xe5\xb0\x8f\xe4\xb8\x9c=");
    EXPECT_EQ(test::dumpedValue(raw, "(0010,0020)"), "PID-7");
    EXPECT_EQ(test::dumpedValue(raw, "(0028,0010)"), "512");
    EXPECT_EQ(test::dumpedValue(raw, "(0028,1050)"), "40.5\\-600");
    EXPECT_EQ(test::dumpedValue(raw, "(0018,0088)"), "1.25");
    EXPECT_EQ(test::dumpedValue(raw, "(0008,0008)"), "DERIVED\\SECONDARY");
    EXPECT_EQ(test::dumpedValue(raw, "(0018,1310)"), "256\\0");
    EXPECT_EQ(test::dumpedValue(raw, "(0029,0010)"), "ACME 1.0");
    EXPECT_EQ(test::dumpedValue(converted, "(0029,1001)"), "Größe");
}

TEST_F(Values, TextEncodingFollowsTheObjectsCode)
{
    TestObject object;
    object.CreateMessage();
    // Code 0: the system ANSI code page, no escapes.
    ASSERT_EQ(object.SetValue(0x00100010, L"Müller"), DCM_SUCCESS);
    char raw[64] = {};
    object.GetValue(0x00100010, static_cast<int>(sizeof raw) - 1, raw, 0);
    EXPECT_STREQ(raw, "M\xfcller");
    // Code 17 (UTF-8) by argument.
    ASSERT_EQ(object.SetValue(0x00100010, L"Müller", 17), DCM_SUCCESS);
    object.GetValue(0x00100010, static_cast<int>(sizeof raw) - 1, raw, 0);
    EXPECT_STREQ(raw, "M\xc3\xbcller");
    // Reading with code 0 never decodes, whatever the object's own code.
    object.SetAutoNLS(17);
    CString name;
    object.GetValue(0x00100010, name, 0);
    EXPECT_EQ(name, L"MÃ¼ller");
    object.GetValue(0x00100010, name);
    EXPECT_EQ(name, L"Müller");
    // Non-sensitive attributes (CS, UI, ...) go through the thread's ANSI code page.
    ASSERT_EQ(object.SetValue(0x00080060, L"CT"), DCM_SUCCESS);
    // A narrow text for a sensitive attribute is taken as the thread's code page.
    ASSERT_EQ(object.SetValue(0x00100020, "J\xe9r\xf4me"), DCM_SUCCESS);   // LO
    object.GetValue(0x00100020, static_cast<int>(sizeof raw) - 1, raw, 0);
    EXPECT_STREQ(raw, "J\xc3\xa9r\xc3\xb4me");
    // The caller's narrow buffer gets the local narrow (OEM) text.
    base::SetSystemOemCodePage(1252);
    object.GetValue(0x00100020, static_cast<int>(sizeof raw), raw);
    EXPECT_STREQ(raw, "J\xe9r\xf4me");
    base::SetSystemOemCodePage(437);
    EXPECT_EQ(object.SetAutoNLS(-3), DCM_FAILURE);
    int code = 0;
    object.GetAutoNLS(&code);
    EXPECT_EQ(code, 17);
    EXPECT_EQ(object.GetAutoNLS(nullptr), DCM_FAILURE);
}

TEST_F(Values, SettingAnAbsentTextLeavesNoProbeBehind)
{
    TestObject object;
    object.CreateMessage();
    EXPECT_TRUE(object.Texts().IsNLSAttribute(0x00100010));
    MC_VR vr = AE;
    int count = -1;
    // The probe left the attribute present without a value.
    ASSERT_EQ(object.GetAttributeInfo(0x00100010, &vr, &count), DCM_SUCCESS);
    EXPECT_EQ(count, 0);
    CString value;
    EXPECT_EQ(object.GetValue(0x00100010, value), DCM_FAILURE);
    EXPECT_EQ(object.GetStatus(), MC_EMPTY_VALUE);
    ASSERT_EQ(object.SetValue(0x00100030, L"19700101"), DCM_SUCCESS);   // DA, not sensitive
    ASSERT_EQ(object.SetValue(0x00100040, L"F"), DCM_SUCCESS);
    ASSERT_EQ(object.SetNextValue(0x00081040, L"Radiology"), DCM_SUCCESS);   // appended to nothing
    EXPECT_EQ(object.GetValueCount(0x00081040, &count), DCM_SUCCESS);
    EXPECT_EQ(count, 1);
    // A tag that is neither present nor known goes to the toolkit unconverted and is refused.
    EXPECT_EQ(object.SetValue(0x00081235, L"x"), DCM_FAILURE);
    EXPECT_EQ(object.GetStatus(), MC_INVALID_TAG);
    EXPECT_FALSE(object.Texts().IsNLSAttribute(0x00081235));
    EXPECT_EQ(object.GetAttributeInfo(0x00081235, &vr, &count), DCM_FAILURE);
    // Zero-length versus no value.
    EXPECT_EQ(object.SetNullValue(0x00100040), DCM_SUCCESS);
    EXPECT_EQ(object.GetValue(0x00100040, value), DCM_FAILURE);
    EXPECT_EQ(object.GetStatus(), MC_NULL_VALUE);
    EXPECT_EQ(object.RemoveValue(0x00100040), DCM_SUCCESS);
    EXPECT_EQ(object.GetValue(0x00100040, value), DCM_FAILURE);
    EXPECT_EQ(object.GetStatus(), MC_EMPTY_VALUE);
}

struct WalkCount {
    int visited = 0;
    int stopAt = 0;
};

DCMRESULT countAttributes(CDcmObjectCommon*, unsigned long, MC_VR, int, void* user)
{
    WalkCount* walk = static_cast<WalkCount*>(user);
    return ++walk->visited == walk->stopAt ? DCM_FAILURE : DCM_SUCCESS;
}

class WalkingObject : public TestObject {
public:
    DCMRESULT OnGetAttribute(unsigned long tag, MC_VR, int, void*) override
    {
        tags.push_back(tag);
        return DCM_SUCCESS;
    }
    std::vector<unsigned long> tags;
};

TEST_F(Values, AttributeWalkStopsWhereTheCallbackSays)
{
    WalkCount walk;
    walk.stopAt = 3;
    EXPECT_EQ(ct.GetAttribute(&walk, countAttributes), DCM_SUCCESS);
    EXPECT_EQ(walk.visited, 3);
    WalkingObject object;
    ASSERT_EQ(object.LoadDump("ct.dump"), DCM_SUCCESS);
    EXPECT_EQ(object.GetAttribute(nullptr, nullptr), DCM_SUCCESS);
    ASSERT_GT(object.tags.size(), 40u);
    EXPECT_EQ(object.tags.front() >> 16, 0x0002u);   // meta information first
    EXPECT_EQ(object.tags.back(), 0x7FE00010u);
    for (size_t i = 1; i < object.tags.size(); ++i)
        EXPECT_LT(object.tags[i - 1], object.tags[i]);
}

TEST_F(Values, AttributeManagementDictionaryAndListing)
{
    CString name;
    MC_STATUS status = MC_NORMAL_COMPLETION;
    EXPECT_EQ(CDcmObjectCommon::GetTagInfo(0x00100010, name, &status), DCM_SUCCESS);
    EXPECT_EQ(name, L"PatientName");
    EXPECT_EQ(CDcmObjectCommon::GetTagInfo(0x00081235, name, &status), DCM_FAILURE);
    EXPECT_EQ(status, MC_INVALID_TAG);
    EXPECT_EQ(ct.DeleteAttribute(0x00100010), DCM_SUCCESS);
    EXPECT_EQ(ct.DeleteAttribute(0x00100010), DCM_FAILURE);
    EXPECT_EQ(ct.DeleteRange(0x00280000, 0x0028FFFF), DCM_SUCCESS);
    int count = 0;
    EXPECT_EQ(ct.GetValueCount(0x00280010, &count), DCM_FAILURE);
    EXPECT_EQ(ct.AddPrivateBlock(L"ACME", 0x0011), DCM_SUCCESS);
    EXPECT_EQ(ct.AddPrivateAttribute(L"ACME", 0x0011, 0x05, US), DCM_SUCCESS);
    EXPECT_EQ(ct.Private().SetValue(L"ACME", 0x0011, 0x05, 7), DCM_SUCCESS);
    EXPECT_EQ(ct.DeletePrivateAttribute(L"ACME", 0x0011, 0x05), DCM_SUCCESS);
    EXPECT_EQ(ct.DeletePrivateBlock(L"ACME", 0x0011), DCM_SUCCESS);
    EXPECT_EQ(ct.AddNonStandardAttribute(0x00091001, SH), DCM_SUCCESS);
    const std::string path = test::tmpPath("listing.txt");
    ct.List(CString(path.c_str()));
    const std::string listed = test::run("cat '" + path + "'");
    EXPECT_NE(listed.find("(0008,0060) CS [CT]"), std::string::npos);
    EXPECT_EQ(listed.find("(0010,0010)"), std::string::npos);
    EXPECT_EQ(ct.Clear(), DCM_SUCCESS);
    EXPECT_EQ(ct.GetValueCount(0x00080060, &count), DCM_FAILURE);
    TestObject none;
    EXPECT_EQ(none.Close(), DCM_SUCCESS);
    EXPECT_EQ(none.GetId(), 0);
    EXPECT_EQ(none.GetType(), DCMOBJECT_NONE);
}

// Numbers of any arithmetic type, and enumerators, are stored as the language converts them to
// one of the toolkit's types; a part's call keeps its status on the object it was made from.
TEST_F(Values, OtherNumberTypesAndPartsKeepTheObjectsStatus)
{
    enum Rows { kRows = 3 };
    struct Case {
        const char* what;
        std::function<DCMRESULT()> set;
        int expected;
    };
    const Case cases[] = {
        {"byte", [this] { return ct.SetValue(0x00280010, static_cast<BYTE>(7)); }, 7},
        {"bool", [this] { return ct.SetValue(0x00280010, true); }, 1},
        {"enumerator", [this] { return ct.SetValue(0x00280010, kRows); }, 3},
        {"64-bit", [this] { return ct.SetValue(0x00280010, static_cast<int64_t>(640)); }, 640},
        {"char", [this] { return ct.SetValue(0x00280010, 'A'); }, 65},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.set(), DCM_SUCCESS);
        long read = 0;
        ASSERT_EQ(ct.GetValue(0x00280010, &read), DCM_SUCCESS);
        EXPECT_EQ(read, c.expected);
    }
    uint16_t rows = 0;
    EXPECT_EQ(ct.GetValue(0x00280010, &rows), DCM_SUCCESS);
    EXPECT_EQ(rows, 65);
    int value = 0;
    EXPECT_EQ(ct.Private().GetValue(L"NOBODY", 0x0029, 0x01, &value), DCM_FAILURE);
    EXPECT_NE(ct.GetStatus(), MC_NORMAL_COMPLETION);
    EXPECT_EQ(ct.Numbers().GetValue(0x00280011, &value), DCM_SUCCESS);
    EXPECT_EQ(ct.GetStatus(), MC_NORMAL_COMPLETION);
    EXPECT_EQ(value, 5);
    ASSERT_EQ(ct.AddPrivateAttribute(L"ACME", 0x0011, 0x05, US), DCM_SUCCESS);
    ASSERT_EQ(ct.Private().SetValue(L"ACME", 0x0011, 0x05, 9), DCM_SUCCESS);
    unsigned short back = 0;
    EXPECT_EQ(ct.Private().GetValue(L"ACME", 0x0011, 0x05, &back), DCM_SUCCESS);
    EXPECT_EQ(back, 9);
    int valueCount = 0;
    EXPECT_EQ(ct.Private().GetValueCount(L"ACME", 0x0011, 0x05, &valueCount), DCM_SUCCESS);
    EXPECT_EQ(valueCount, 1);
}

} // namespace
