/*
 * DICOM objects are taken through XML and back, and the results are checked with tools outside the
 * library: dump2dcm builds the input, dcmdump shows the data sets and xmllint checks the XML. The
 * fixture starts the DICOM library once for the suite and shares one application object, which
 * reading and writing files need. Tests without an input file build their object or XML in memory.
 * Files go to a scratch directory under fixed names, so a later run writes over them.
 */
#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmItem.h"
#include "Ambrel/DcmObject.h"
#include "Zarvik/DcmXMLDOMDocument.h"
#include "xml/MsXml.h"

#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace {

const fs::path kData = PELIDOR_TEST_DATA;

// The directory is made on demand, so a test may write to the returned path at once. The file
// itself is not created or cleared.
fs::path Scratch(const char* name)
{
    const fs::path dir = fs::path(PELIDOR_TEST_TMP);
    fs::create_directories(dir);
    return dir / name;
}

using testkit::Quote;
using testkit::RunTool;

// The data set of a file as dcmdump shows it, without the meta header lines and without
// the lengths, which depend on the transfer syntax.
std::string DumpDataSet(const fs::path& file)
{
    // The exit code is not looked at; a failed dump shows as missing text in the comparison that
    // follows.
    std::string out;
    RunTool("dcmdump -q +L " + Quote(file), &out);
    std::string kept;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos)
            end = out.size();
        const std::string line = out.substr(start, end - start);
        if (line.rfind("(0002,", 0) != 0 && line.rfind("#", 0) != 0 && !line.empty()) {
            // The last "#" starts dcmdump's trailing note with length and name. Searching from the
            // end keeps a "#" inside the value. The next line then trims the column padding.
            std::string value = line.substr(0, line.rfind('#'));
            value = value.substr(0, value.find_last_not_of(' ') + 1);
            // A sequence line tells whether its length is explicit or undefined, which may differ
            // between two equal data sets. The text from the bracket before " length #=" on
            // becomes "(sequence)", so both forms compare equal.
            const size_t length = value.find(" length #=");
            if (length != std::string::npos)
                value.replace(value.rfind('(', length), std::string::npos, "(sequence)");
            // Item lines carry the same kind of length text; only the part before it is kept.
            const size_t item = value.find("(Item with");
            if (item != std::string::npos)
                value.erase(item);
            kept += value + "\n";
        }
        start = end + 1;
    }
    return kept;
}

// Shared setup for the tests below. The static helpers return a path or a bool, so a test decides
// itself whether a failed read or write ends it.
class Zarvik : public ::testing::Test {
protected:
    // DcmInit comes before the application object is made, and TearDownTestSuite undoes the two in
    // reverse order, so the object never outlives the library's running state.
    static void SetUpTestSuite()
    {
        CDcmApp::DcmInit();
        s_app = new CDcmApp;
        s_app->Register(L"ZARVIK_TEST");
    }
    static void TearDownTestSuite()
    {
        delete s_app;
        s_app = nullptr;
        CDcmApp::DcmExit();
    }

    // EXPECT_EQ is used because a fatal assertion can stand only in a function returning void. If
    // dump2dcm fails, the path is still returned and the test stops when it reads the file.
    static fs::path MakeFile(const char* dump, const char* name)
    {
        const fs::path out = Scratch(name);
        EXPECT_EQ(RunTool("dump2dcm " + Quote(kData / dump) + " " + Quote(out)), 0);
        return out;
    }

    // Open gives the object its path and ReadFile then loads through the shared application. The
    // second call is skipped when the first fails.
    static bool ReadFile(CDcmObject& object, const fs::path& path)
    {
        return object.Open(CString(path.c_str())) == DCM_SUCCESS &&
               object.ReadFile(*s_app, nullptr, nullptr) == DCM_SUCCESS;
    }

    // The transfer syntax is set on the caller's object before the file is opened for writing, so
    // the object stays changed after the call.
    static bool WriteFile(CDcmObject& object, const fs::path& path)
    {
        object.SetTransferSyntax(EXPLICIT_LITTLE_ENDIAN);
        return object.ToFile(CString(path.c_str())) == DCM_SUCCESS &&
               object.WriteFile(*s_app, 0, nullptr, nullptr) == DCM_SUCCESS;
    }

    static CDcmApp* s_app;
};

CDcmApp* Zarvik::s_app = nullptr;

} // namespace

TEST_F(Zarvik, RoundTripKeepsEveryVRSequencesPrivateAndBinaryValues)
{
    const fs::path source = MakeFile("everyvr.dump", "everyvr.dcm");
    CDcmObject original;
    ASSERT_TRUE(ReadFile(original, source));

    IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
    CDcmXMLDOMDocument converter;
    // The same converter serves both exports and the import below, so this also shows that it can
    // be used again.
    ASSERT_EQ(converter.Export(&original, document, L"utf-8"), DCM_SUCCESS);
    const fs::path xmlFile = Scratch("everyvr.xml");
    document->save(CString(xmlFile.c_str()));
    EXPECT_EQ(RunTool("xmllint --noout " + Quote(xmlFile)), 0);

    // The private attributes are written too, binary ones in base64.
    EXPECT_TRUE(document->selectSingleNode(L"DICOM/Element[@tag='#x00091001']/Value"));
    IXMLDOMElementPtr ob = document->selectSingleNode(L"DICOM/Element[@tag='#x00091003']/Value");
    ASSERT_TRUE(ob);
    EXPECT_EQ(ob->getAttribute(L"encode"), CString(L"base64"));
    EXPECT_EQ(IXMLDOMElementPtr(document->selectSingleNode(L"DICOM/Element[@tag='#x00100010']"))
                  ->getAttribute(L"name"),
              CString(L"PatientName"));

    // The XML is loaded back from the file, not taken from the document in memory, so saving,
    // encoding and parsing are part of the round trip.
    IXMLDOMDocumentPtr loaded = IXMLDOMDocumentPtr::Create();
    ASSERT_EQ(loaded->load(CString(xmlFile.c_str())), VARIANT_TRUE);
    CDcmObject copy;
    ASSERT_EQ(copy.Create(), DCM_SUCCESS);
    ASSERT_EQ(converter.Import(&copy, loaded), DCM_SUCCESS);
    // Exporting the import gives the same XML.
    IXMLDOMDocumentPtr again = IXMLDOMDocumentPtr::Create();
    ASSERT_EQ(converter.Export(&copy, again, L"utf-8"), DCM_SUCCESS);
    // This catches what Import loses or changes. A value that Export itself leaves out would be
    // absent from both texts, which is why the data sets are compared with the source below.
    EXPECT_TRUE(again->Getxml() == document->Getxml());

    const fs::path copyFile = Scratch("everyvr-copy.dcm");
    ASSERT_TRUE(WriteFile(copy, copyFile));
    EXPECT_EQ(DumpDataSet(copyFile), DumpDataSet(source));
}

TEST_F(Zarvik, TextsInOtherCharacterSetsSurviveTheRoundTrip)
{
    // The names need one Western, one multi-byte and one Cyrillic character set. The second also
    // has "=" between its component groups, which has to come through as plain text.
    const struct {
        const wchar_t* charset;
        const wchar_t* name;
    } cases[] = {
        {L"ISO_IR 100", L"M\u00FCller^Ren\u00E9"},
        {L"ISO_IR 192", L"\u5C71\u7530^\u592A\u90CE=\u0416\u0443\u043A"},
        {L"ISO_IR 144", L"\u0418\u0432\u0430\u043D\u043E\u0432^\u041F\u0451\u0442\u0440"},
    };
    for (const auto& c : cases) {
        CDcmObject object;
        ASSERT_EQ(object.Create(), DCM_SUCCESS);
        // The character set goes in first, because GetNLS is asked for the object's code next and
        // that code is handed to SetAutoNLS before the name is set.
        object.SetValue(0x00080005, CString(c.charset), 0);
        int code = 0;
        object.GetNLS(&code);
        object.SetAutoNLS(code);
        ASSERT_EQ(object.SetValue(0x00100010, CString(c.name)), DCM_SUCCESS);
        object.SetValue(0x00081030, CString(c.name).Left(3));

        IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
        CDcmXMLDOMDocument converter(0);
        ASSERT_EQ(converter.Export(&object, document, L"utf-8"), DCM_SUCCESS);
        EXPECT_FALSE(document->selectSingleNode(L"//@name"));  // no names without the flag
        const fs::path xmlFile = Scratch("charset.xml");
        document->save(CString(xmlFile.c_str()));
        EXPECT_EQ(RunTool("xmllint --noout " + Quote(xmlFile)), 0);

        IXMLDOMDocumentPtr loaded = IXMLDOMDocumentPtr::Create();
        ASSERT_EQ(loaded->load(CString(xmlFile.c_str())), VARIANT_TRUE);
        // Checking the loaded XML before the import separates a fault in writing the text from a
        // fault in reading it.
        EXPECT_EQ(loaded->selectSingleNode(L"DICOM/Element[@tag='#x00100010']/Value")->Gettext(),
                  CString(c.name));
        CDcmObject copy;
        ASSERT_EQ(copy.Create(), DCM_SUCCESS);
        ASSERT_EQ(converter.Import(&copy, loaded), DCM_SUCCESS);
        CString name;
        copy.GetValue(0x00100010, name);
        EXPECT_EQ(name, CString(c.name)) << CStringA(c.charset).GetString();
        CString charset;
        copy.GetValue(0x00080005, charset, 0);
        EXPECT_EQ(charset, CString(c.charset));
    }
}

TEST_F(Zarvik, CharacterSetIsReadFirstWhereverItStands)
{
    IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
    // The name stands before the character set it depends on, so reading in document order would
    // handle it too early. The other elements are a "." text with two values, a sequence without
    // items, and pixel data under an unlisted VR, which is read as base64 with line breaks inside.
    ASSERT_EQ(document->loadXML(
                  L"<?xml version='1.0'?><DICOM schema='1'>"
                  L"<Element tag='#x00100010' VR='PN'><Value>\u00C5ngstr\u00F6m^\u00D8</Value></Element>"
                  L"<Element tag='#x00081030' VR='.'><Value>a</Value><Value>b</Value></Element>"
                  L"<Element tag='#x00180015' VR='SQ'/>"
                  L"<Element tag='#x7FE00010' VR='XX'><Value>\r\nAAEC\r\nAwQ=\r\n</Value></Element>"
                  L"<Element tag='#x00080005' VR='CS'><Value>ISO_IR 100</Value></Element>"
                  L"</DICOM>"),
              VARIANT_TRUE);
    CDcmObject object;
    ASSERT_EQ(object.Create(), DCM_SUCCESS);
    ASSERT_EQ(CDcmXMLDOMDocument().Import(&object, document), DCM_SUCCESS);
    const fs::path file = Scratch("order.dcm");
    ASSERT_TRUE(WriteFile(object, file));
    const std::string dump = DumpDataSet(file);
    EXPECT_NE(dump.find("(0008,0005) CS [ISO_IR 100]"), std::string::npos) << dump;
    // Two Value elements become one attribute with two values, which dcmdump joins with a
    // backslash.
    EXPECT_NE(dump.find("(0008,1030) LO [a\\b]"), std::string::npos) << dump;
    EXPECT_NE(dump.find("(0018,0015) "), std::string::npos) << dump;  // present, empty
    // "AAEC" gives 00 01 02 and "AwQ=" gives 03 04. The searched text ends there, so a padding
    // byte that makes the length even does not matter.
    EXPECT_NE(dump.find("(7fe0,0010) OB 00\\01\\02\\03\\04"), std::string::npos) << dump;
    CString name;
    object.GetValue(0x00100010, name);
    EXPECT_EQ(name, CString(L"\u00C5ngstr\u00F6m^\u00D8"));
    std::string bytes;
    {
        // The inner block closes the file as soon as its bytes are read.
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Each accented letter must be one byte in the file; UTF-8 would use two, and reading the
    // value back through the object could not show the difference.
    EXPECT_NE(bytes.find("\xC5ngstr\xF6m^\xD8"), std::string::npos);  // stored in Latin-1
}

TEST_F(Zarvik, HundredByteValueIsLaidOutInLinesOfEighty)
{
    CDcmObject object;
    ASSERT_EQ(object.Create(), DCM_SUCCESS);
    std::vector<unsigned char> bytes(100);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i);
    // The callback hands over the whole vector in one call and marks it as the last. The toolkit
    // gets a pointer into the vector, not a copy, so the vector must stay alive and unchanged
    // while SetValue runs.
    struct Supply {
        static MC_STATUS Give(int, unsigned long, int, void* user, int* size, void** data, int* last)
        {
            auto* v = static_cast<std::vector<unsigned char>*>(user);
            *size = static_cast<int>(v->size());
            *data = v->data();
            *last = 1;
            return MC_NORMAL_COMPLETION;
        }
    };
    // The tag is private, so its representation is given here before a value is set.
    object.AddNonStandardAttribute(0x00091010, OB);
    ASSERT_EQ(object.SetValue(0x00091010, &bytes, Supply::Give), DCM_SUCCESS);
    IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
    ASSERT_EQ(CDcmXMLDOMDocument().Export(&object, document, L""), DCM_SUCCESS);
    // An empty encoding name leaves the encoding out of the XML declaration.
    EXPECT_EQ(document->GetfirstChild()->GetnodeValue(), CString(L"version='1.0'"));
    const CString text = document->selectSingleNode(L"DICOM/Element/Value")->Gettext();
    // 100 bytes make 136 base64 characters, split into 80 and 56, with a two-character break
    // before, between and after them: 142 in all. The middle break starts at 2 + 80 = 82.
    ASSERT_EQ(text.GetLength(), 2 + 80 + 2 + 56 + 2);
    EXPECT_EQ(text.Left(2), CString(L"\r\n"));
    EXPECT_EQ(text.Mid(82, 2), CString(L"\r\n"));
    EXPECT_EQ(text.Right(2), CString(L"\r\n"));
}

TEST_F(Zarvik, DomFailuresAndMissingElementsGiveFailureAndLeaveTheObject)
{
    // The patient name is a marker: after all the refused imports it must still be there, which
    // shows that Import checks the document before it touches the object.
    CDcmObject object;
    ASSERT_EQ(object.Create(), DCM_SUCCESS);
    object.SetValue(0x00100010, CString(L"Keep^Me"));
    CDcmXMLDOMDocument converter;

    // Malformed XML never becomes a document; a document without "DICOM" is refused.
    IXMLDOMDocumentPtr bad = IXMLDOMDocumentPtr::Create();
    EXPECT_EQ(bad->loadXML(L"<DICOM><Element tag='#x00100010'><Value>x</Element></DICOM>"), VARIANT_FALSE);
    EXPECT_EQ(converter.Import(&object, bad), DCM_FAILURE);
    IXMLDOMDocumentPtr other = IXMLDOMDocumentPtr::Create();
    ASSERT_EQ(other->loadXML(L"<Other><Element tag='#x00100010'><Value>x</Value></Element></Other>"), VARIANT_TRUE);
    EXPECT_EQ(converter.Import(&object, other), DCM_FAILURE);
    EXPECT_EQ(converter.Import(&object, IXMLDOMDocumentPtr()), DCM_FAILURE);
    EXPECT_EQ(converter.Import(nullptr, other), DCM_FAILURE);
    CString name;
    object.GetValue(0x00100010, name);
    EXPECT_EQ(name, CString(L"Keep^Me"));

    // A document that has its top element already cannot take a second: failure, no throw.
    IXMLDOMDocumentPtr used = IXMLDOMDocumentPtr::Create();
    // The first export fills the document and must succeed, or the refusal in the next line would
    // prove nothing.
    ASSERT_EQ(converter.Export(&object, used, L"utf-8"), DCM_SUCCESS);
    EXPECT_EQ(converter.Export(&object, used, L"utf-8"), DCM_FAILURE);
    EXPECT_EQ(converter.Export(&object, IXMLDOMDocumentPtr(), L"utf-8"), DCM_FAILURE);
}

TEST_F(Zarvik, ValueThatXmlCannotCarryIsWrittenEmpty)
{
    CDcmObject object;
    ASSERT_EQ(object.Create(), DCM_SUCCESS);
    // U+0001 is not allowed in XML 1.0, not even as a character reference, so this value has no
    // form in the document.
    object.SetValue(0x00081030, CString(L"bad\x01text"));
    object.SetValue(0x00100010, CString(L"Fine"));
    IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
    ASSERT_EQ(CDcmXMLDOMDocument().Export(&object, document, L"utf-8"), DCM_SUCCESS);
    IXMLDOMNodePtr value = document->selectSingleNode(L"DICOM/Element[@tag='#x00081030']/Value");
    // The element and its Value stay in place with empty text, and the export goes on to the
    // attributes after it, as the patient name shows.
    ASSERT_TRUE(value);
    EXPECT_TRUE(value->Gettext().IsEmpty());
    EXPECT_EQ(document->selectSingleNode(L"DICOM/Element[@tag='#x00100010']/Value")->Gettext(),
              CString(L"Fine"));
}
