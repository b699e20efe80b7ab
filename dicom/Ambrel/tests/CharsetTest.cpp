// Character sets: (0008,0005) codes, the published examples of PS3.5 annexes H, I and
// K byte for byte, and every repertoire of the table against DCMTK's own conversion.
#include "TestSupport.h"

#include "base/CodePage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

using test::TestObject;

constexpr unsigned long kCharset = 0x00080005;
constexpr unsigned long kPatientName = 0x00100010;

class Charset : public test::ToolkitTest {
protected:
    void TearDown() override
    {
        base::SetSystemAnsiCodePage(1252);
        base::SetSystemOemCodePage(437);
        test::ToolkitTest::TearDown();
    }
    // The stored bytes of an attribute, without any conversion.
    static std::string raw(TestObject& object, unsigned long tag)
    {
        char buffer[1024] = {};
        object.GetValue(tag, static_cast<int>(sizeof buffer) - 1, buffer, 0);
        return buffer;
    }
};

TEST_F(Charset, SpecificCharacterSetGivesPackedCodes)
{
    struct Case {
        std::vector<const char*> values;
        int code;
    };
    const Case cases[] = {
        {{"ISO 2022 IR 6", "ISO 2022 IR 87"}, 0x0D00},
        {{"", "ISO 2022 IR 149"}, 0x0E00},
        {{"ISO_IR 192"}, 17},
        {{"ISO_IR 100"}, 1},
        {{"ISO 2022 IR 13", "ISO 2022 IR 87"}, 0x0D0A},
        {{"", "ISO 2022 IR 87", "ISO 2022 IR 13"}, 0x0A0D00},
        {{"ISO_IR 6"}, 0},
        {{"iso_ir 100"}, 0},        // exact, case-sensitive
    };
    for (const Case& c : cases) {
        TestObject object;
        object.CreateMessage();
        object.SetValue(kCharset, c.values[0], 0);
        for (size_t i = 1; i < c.values.size(); ++i)
            object.SetNextValue(kCharset, c.values[i], 0);
        int code = -1;
        EXPECT_EQ(object.GetNLS(&code), c.code != 0 ? DCM_SUCCESS : DCM_FAILURE) << c.values[0];
        EXPECT_EQ(code, c.code) << c.values[0];
    }
    TestObject none;
    none.CreateMessage();
    int code = -1;
    EXPECT_EQ(none.GetNLS(&code), DCM_FAILURE);
    EXPECT_EQ(code, 0);
}

TEST_F(Charset, SetNlsWritesWhatDcmdumpReads)
{
    TestObject object;
    object.CreateMessage();
    ASSERT_EQ(object.SetNLS(3328), DCM_SUCCESS);
    int count = 0;
    object.GetValueCount(kCharset, &count);
    EXPECT_EQ(count, 2);
    const std::string file = test::tmpPath("setnls.dcm");
    ASSERT_TRUE(object.Save(file));
    EXPECT_EQ(test::dumpedValue(test::dcmdump(file), "(0008,0005)"), "\\ISO 2022 IR 87");
    ASSERT_EQ(object.SetNLS(1), DCM_SUCCESS);
    ASSERT_TRUE(object.Save(file));
    EXPECT_EQ(test::dumpedValue(test::dcmdump(file), "(0008,0005)"), "ISO_IR 100");
    EXPECT_EQ(object.SetNLS(0), DCM_FAILURE);
    EXPECT_EQ(object.SetNLS(10649), DCM_FAILURE);   // no defined term of its own
    int code = 0;
    object.GetNLS(&code);
    EXPECT_EQ(code, 1);   // unchanged
}

struct Published {
    const char* dump;
    int code;        // from its (0008,0005)
    int encodeCode;  // code that writes these bytes
    const char* bytes;
    const wchar_t* text;
};

// PS3.5 H.3.1, H.3.2, I.2 and K.2, byte for byte.
const Published kPublished[] = {
    {"charset_annexH1.dump", 0x0D00, 0x0D00,
     "Yamada^Tarou=\x1b$B;3ED\x1b(B^\x1b$BB@O:\x1b(B=\x1b$B$d$^$@\x1b(B^\x1b$B$?$m$&\x1b(B",
     L"Yamada^Tarou=山田^太郎=やまだ^たろう"},
    {"charset_annexH2.dump", 0x0D0A, 0x0D0A,
     "\xd4\xcf\xc0\xde^\xc0\xdb\xb3=\x1b$B;3ED\x1b(J^\x1b$BB@O:\x1b(J=\x1b$B$d$^$@\x1b(J^\x1b$B$?$m$&\x1b(J",
     L"ﾔﾏﾀﾞ^ﾀﾛｳ=山田^太郎=やまだ^たろう"},
    {"charset_annexI1.dump", 0x0E00, 0x0E00,
     "Hong^Gildong=\x1b$)C\xfb\xf3^\x1b$)C\xd1\xce\xd4\xd7=\x1b$)C\xc8\xab^\x1b$)C\xb1\xe6\xb5\xbf",
     L"Hong^Gildong=洪^吉洞=홍^길동"},
    {"charset_annexK2.dump", 0x0F00, 15, "Zhang^XiaoDong=\x1b$)A\xd5\xc5^\x1b$)A\xd0\xa1\xb6\xab=",
     L"Zhang^XiaoDong=张^小东="},
};

TEST_F(Charset, PublishedExamplesEncodeAndDecodeByteForByte)
{
    for (const Published& p : kPublished) {
        SCOPED_TRACE(p.dump);
        EXPECT_EQ(CDcmObjectCommon::EncodeNLS(p.text, p.encodeCode).str(), p.bytes);
        EXPECT_EQ(CDcmObjectCommon::EncodeNLS(p.text, p.code).str(), p.bytes);
        EXPECT_EQ(CDcmObjectCommon::DecodeNLS(p.bytes, p.code), p.text);
        // Read from the file dump2dcm made: the object takes the code of its (0008,0005).
        TestObject object;
        ASSERT_EQ(object.LoadDump(p.dump), DCM_SUCCESS);
        int code = 0;
        object.GetAutoNLS(&code);
        EXPECT_EQ(code, p.code);
        CString name;
        EXPECT_EQ(object.GetValue(kPatientName, name), DCM_SUCCESS);
        EXPECT_EQ(name, p.text);
        EXPECT_EQ(raw(object, kPatientName), p.bytes);
    }
}

TEST_F(Charset, WrittenNamesReadBackByDcmdumpAsPublished)
{
    for (const Published& p : kPublished) {
        SCOPED_TRACE(p.dump);
        TestObject::SetDefaultNLS(p.code);
        TestObject object;
        object.CreateMessage();   // writes (0008,0005) from the default code
        ASSERT_EQ(object.SetValue(kPatientName, CString(p.text)), DCM_SUCCESS);
        const std::string file = test::tmpPath("written.dcm");
        ASSERT_TRUE(object.Save(file));
        EXPECT_EQ(test::dumpedValue(test::dcmdump(file), "(0010,0010)"), p.bytes);
    }
}

struct Repertoire {
    const char* dump;
    int code;
    const wchar_t* text;
};

const Repertoire kRepertoires[] = {
    {"charset_latin1.dump", 1, L"Buc^Jérôme"},
    {"charset_latin2.dump", 2, L"Dvořák^Antonín"},
    {"charset_latin3.dump", 3, L"Ħamrun^Ġorġ"},
    {"charset_latin4.dump", 4, L"Ģirts^Ķēniņš"},
    {"charset_cyrillic.dump", 5, L"Люксембург^Иван"},
    {"charset_arabic.dump", 6, L"قباني^لنزار"},
    {"charset_greek.dump", 7, L"Διονυσιος"},
    {"charset_hebrew.dump", 8, L"שרון^דבורה"},
    {"charset_latin5.dump", 9, L"Çelik^Şükrü"},
    {"charset_katakana.dump", 10, L"ﾔﾏﾀﾞ^ﾀﾛｳ"},
    {"charset_thai.dump", 11, L"ประเทศไทย^สมชาย"},
    {"charset_utf8.dump", 17, L"Wang^XiaoDong=王^小东="},
    {"charset_annexI1.dump", 0x0E00, L"Hong^Gildong=洪^吉洞=홍^길동"},
    {"charset_annexK2.dump", 0x0F00, L"Zhang^XiaoDong=张^小东="},
};

TEST_F(Charset, EveryRepertoireDecodesAsDcmtkDoesAndRoundTrips)
{
    for (const Repertoire& r : kRepertoires) {
        SCOPED_TRACE(r.dump);
        TestObject object;
        ASSERT_EQ(object.LoadDump(r.dump), DCM_SUCCESS);
        int code = 0;
        object.GetAutoNLS(&code);
        EXPECT_EQ(code, r.code);
        CString name;
        ASSERT_EQ(object.GetValue(kPatientName, name), DCM_SUCCESS);
        EXPECT_EQ(name, r.text);
        // DCMTK's own conversion of the same file.
        const std::string listing = test::dcmdump(test::tmpPath(std::string(r.dump) + ".dcm"), true);
        EXPECT_EQ(test::utf8(name), test::dumpedValue(listing, "(0010,0010)"));
        // Encoding the text again gives the stored bytes.
        EXPECT_EQ(CDcmObjectCommon::EncodeNLS(name, code).str(), raw(object, kPatientName));
    }
}

// GB18030 and GBK (PS3.3 C.12.1.1.2) encode the whole text: the names as iconv encodes them
// read back as the names, and are written back to the same bytes.
TEST_F(Charset, ChineseWholeTextSetsReadAndWriteAsIconvEncodes)
{
    struct Case {
        const char* term;
        int code;
        const wchar_t* text;
    };
    const Case cases[] = {
        {"GB18030", 18, L"Wang^XiaoDong=王^小东="},
        // Outside GBK: four-byte sequences of GB18030.
        {"GB18030", 18, L"Zhao^Yi=赵^𠀾€="},
        {"GBK", 19, L"Zhang^Wei=張^偉="},
        {"GBK", 19, L"Li^Na=李^娜="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        const std::string utf8Name = test::tmpPath("name.utf8");
        {
            std::ofstream out(utf8Name, std::ios::binary);
            out << test::utf8(CString(c.text));
        }
        const std::string bytes = test::run(std::string("iconv -f UTF-8 -t ") + c.term + " " + utf8Name);
        ASSERT_FALSE(bytes.empty());
        // The bytes go into the file as they are; none of these names has a byte that a dump
        // would read as a delimiter.
        ASSERT_EQ(bytes.find_first_of("\\]"), std::string::npos);
        const std::string dump = test::tmpPath("chinese.dump");
        {
            std::ofstream out(dump, std::ios::binary);
            out << "(0008,0005) CS [" << c.term << "]\n(0010,0010) PN [" << bytes << "]\n";
        }
        const std::string file = test::tmpPath("chinese.dcm");
        ASSERT_EQ(std::system(("dump2dcm -q " + dump + " " + file).c_str()), 0);

        TestObject read;
        ASSERT_EQ(read.LoadFile(file), DCM_SUCCESS);
        int code = 0;
        read.GetAutoNLS(&code);
        EXPECT_EQ(code, c.code);
        CString name;
        ASSERT_EQ(read.GetValue(kPatientName, name), DCM_SUCCESS);
        EXPECT_EQ(name, CString(c.text));
        ASSERT_EQ(read.SetValue(kPatientName, name), DCM_SUCCESS);
        EXPECT_EQ(raw(read, kPatientName), bytes);
    }
}

TEST_F(Charset, EdgeCasesOfTheEscapeWalk)
{
    // "A", a kanji, "B" with \ISO 2022 IR 87.
    const std::string kanji = CDcmObjectCommon::EncodeNLS(L"A山B", 3328).str();
    EXPECT_EQ(kanji, "A\x1b$B;3\x1b(BB");
    EXPECT_EQ(CDcmObjectCommon::DecodeNLS(kanji.c_str(), 3328), L"A山B");
    // Half-width katakana: code 10 is a single-byte code, 0x0A00 a packed one.
    EXPECT_EQ(CDcmObjectCommon::EncodeNLS(L"ｱ", 10).str(), "\xb1");
    EXPECT_EQ(CDcmObjectCommon::EncodeNLS(L"ｱ", 0x0A00).str(), "\x1b)I\xb1\x1b(B");
    // Korean: the G1 designation comes again after every run of ASCII.
    EXPECT_EQ(CDcmObjectCommon::EncodeNLS(L"가 나", 0x0E00).str(), "\x1b$)C\xb0\xa1 \x1b$)C\xb3\xaa");
    // A horizontal tab has no place in the Japanese or Korean walk.
    EXPECT_EQ(CDcmObjectCommon::EncodeNLS(L"A\tB", 0x0D00).str(), "AB");
    EXPECT_EQ(CDcmObjectCommon::EncodeNLS(L"A\tB", 0x0E00).str(), "AB");
    // An unknown escape sequence is skipped; single bytes go on after it.
    EXPECT_EQ(CDcmObjectCommon::DecodeNLS("A\x1b%GBC", 0x0D00), L"ABC");
    // A text that ends inside an escape sequence or a kanji pair.
    EXPECT_EQ(CDcmObjectCommon::DecodeNLS("A\x1b$", 0x0D00), L"A");
    EXPECT_EQ(CDcmObjectCommon::DecodeNLS(CDcmString("\x1b$B;3;"), 0x0D00).Left(1), L"山");
    // Code 0 stays with the system ANSI code page.
    EXPECT_EQ(CDcmObjectCommon::EncodeNLS(L"Müller", 0).str(), "M\xfcller");
    base::SetSystemAnsiCodePage(1251);
    EXPECT_EQ(CDcmObjectCommon::EncodeNLS(L"Иван", 0).str(), "\xc8\xe2\xe0\xed");
    // ...while ISO_IR 144 means ISO 8859-5 whatever the local code page is.
    EXPECT_EQ(CDcmObjectCommon::EncodeNLS(L"Иван", 5).str(), "\xb8\xd2\xd0\xdd");
}

TEST_F(Charset, LocalNarrowConversions)
{
    base::SetSystemOemCodePage(932);
    const std::string sjis = base::ToNarrow(L"A山B", 932);
    EXPECT_EQ(CDcmObjectCommon::_EncodeNLS(sjis.c_str(), 3328).str(), "A\x1b$B;3\x1b(BB");
    EXPECT_EQ(CDcmObjectCommon::_DecodeNLS("A\x1b$B;3\x1b(BB", 3328).str(), sjis);
    // Whole-text codes go through the OEM code page.
    EXPECT_EQ(CDcmObjectCommon::_EncodeNLS(sjis.c_str(), 17).str(), "A\xe5\xb1\xb1" "B");
    EXPECT_EQ(CDcmObjectCommon::_DecodeNLS("A\xe5\xb1\xb1" "B", 17).str(), sjis);
    EXPECT_EQ(CDcmObjectCommon::_EncodeNLS("plain", 5).str(), "plain");
}

TEST_F(Charset, CdcmStringForms)
{
    CDcmString empty;
    EXPECT_TRUE(empty.IsEmpty());
    CDcmString one('x');
    EXPECT_EQ(one.GetLength(), 1);
    CDcmString fromWide(CString(L"Jérôme"));
    EXPECT_EQ(fromWide.str(), "J\xe9r\xf4me");
    EXPECT_EQ(static_cast<CString>(fromWide), L"Jérôme");
    fromWide = "abc";
    EXPECT_STREQ(static_cast<const char*>(fromWide), "abc");
    fromWide.Empty();
    EXPECT_EQ(fromWide.GetLength(), 0);
    CDcmString nullText(static_cast<const char*>(nullptr));
    EXPECT_TRUE(nullText.IsEmpty());
}

} // namespace

#include <random>

namespace {

// Stored bytes come from outside: any bytes, under any code, decode without harm.
TEST_F(Charset, ArbitraryBytesDecodeUnderEveryCode)
{
    std::mt19937 random(1234);
    const int codes[] = {0, 1, 5, 10, 11, 13, 15, 17, 0x0D00, 0x0D0A, 0x0A0D00, 0x0E00, 0x0F00, 0x1000,
                         10646, 10647, 10649, 0x7F7F7F7F, -5};
    for (int round = 0; round < 300; ++round) {
        std::string bytes(random() % 40, '\0');
        for (char& c : bytes) {
            c = static_cast<char>(random() % 256);
            if (random() % 8 == 0)
                c = '\x1b';
        }
        for (int code : codes) {
            const CDcmString stored(bytes);
            CDcmObjectCommon::DecodeNLS(stored, code);
            CDcmObjectCommon::_DecodeNLS(stored, code);
            CDcmObjectCommon::_EncodeNLS(stored, code);
            const CString wide = CDcmObjectCommon::DecodeNLS(stored, code);
            CDcmObjectCommon::EncodeNLS(wide, code);
        }
    }
}

} // namespace
