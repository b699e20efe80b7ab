/*
 * Checks VyxXml through its public calls and, by way of OpenXml, through the DOM document it
 * holds. Each test works in a scratch folder of its own name or purely in memory, and reads saved
 * files back with outside tools so that the wrapper is not judged by its own reading. Results are
 * 1 or 0, and after a failure the log data of the same object tells which step failed, so those
 * checks must follow the failing call directly.
 */
#include "utility/VyxXml.h"

#include "SaltrekTestSupport.h"

#include "common/VyxLogger.h"
#include "common/VyxResult.h"

#include "testkit/TestKit.h"

#include "base/CodePage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The document itself, to look at what the wrapper made.
class OpenXml : public VyxXml {
public:
    using VyxXml::m_pDoc;
};

using saltrektest::Narrow;
using saltrektest::ReadAll;
using saltrektest::Scratch;
using saltrektest::Wide;
using saltrektest::XPath;

} // namespace

TEST(VyxXml, NewRootAndSaveGiveADeclaredEmptyRoot)
{
    const auto dir = Scratch("root");
    OpenXml xml;
    // CreateRoot2 needs a document made by New or a load; without one it returns 0 and leaves a
    // warning instead of throwing.
    EXPECT_EQ(xml.CreateRoot2(L"R"), 0);  // not opened yet
    EXPECT_EQ(xml.GetLogType(), Vyx_LOG_WARNING);
    EXPECT_EQ(xml.GetLogData().strComment, CString(L"XML is not opened"));
    EXPECT_EQ(xml.GetLogData().strLog, VyxResult::GetResultString(-103));
    ASSERT_EQ(xml.New(), 1);
    ASSERT_EQ(xml.CreateRoot(_bstr_t(L"R")), 1);
    // The two children are the XML declaration and the root element.
    EXPECT_EQ(xml.m_pDoc->GetchildNodes()->Getlength(), 2);
    ASSERT_EQ(xml.SaveAs(Wide(dir / "r.xml")), 1);
    const std::string text = ReadAll(dir / "r.xml");
    // Searching backwards from position 0 can match only at the start, so this tests that the file
    // begins with the declaration.
    EXPECT_EQ(text.rfind("<?xml version='1.0' encoding='UTF-8'?>", 0), 0u) << text;
    int status = 0;
    std::string out;
    status = testkit::RunTool("xmllint --noout " + testkit::Quote(dir / "r.xml"), &out);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(XPath(dir / "r.xml", "count(/R/node())"), "0");
    EXPECT_EQ(XPath(dir / "r.xml", "name(/*)"), "R");
    // A second declaration on a document with content is refused by the DOM.
    EXPECT_EQ(xml.CreateRoot2(L"S"), 0);
    EXPECT_EQ(xml.GetLogData().strComment, CString(L"CreateRoot"));
    EXPECT_EQ(xml.GetLogData().nCategory, Vyx_LOGCAT_MSXML);
}

TEST(VyxXml, KoreanTextsAndCharacterDataComeBackUnchanged)
{
    const auto dir = Scratch("texts");
    // A \x escape takes every hexadecimal digit after it, so each one here is followed by a
    // backslash, a space or the closing quote.
    const std::wstring korean = L"\xd55c\xad6d\xc5b4 \xd14c\xc2a4\xd2b8";
    // The "]]>" would end a CDATA section early; having it in the middle and at the very end
    // covers both places GetXMLString must handle.
    const std::wstring tricky = L"a]]>b<c>&d]]>";
    VyxXml xml;
    const CString text = L"<R><K>" + CString(korean.c_str()) + L"</K><C>" + VyxXml::GetXMLString(tricky.c_str()) + L"</C></R>";
    ASSERT_EQ(xml.Load2(text), 1) << Narrow(xml.GetLogData().strLog);
    EXPECT_EQ(xml.IsOpened(), 1);
    ASSERT_EQ(xml.SaveAs(Wide(dir / "t.xml")), 1);
    EXPECT_EQ(XPath(dir / "t.xml", "string(/R/K)"), base::ToNarrow(korean, CP_UTF8));
    EXPECT_EQ(XPath(dir / "t.xml", "string(/R/C)"), base::ToNarrow(tricky, CP_UTF8));
    EXPECT_EQ(VyxXml::GetXMLString(L"abc"), CString(L"<![CDATA[abc]]>"));
    // The old text is there to show that a null _bstr_t empties the target rather than leaving it
    // as it was.
    CString target(L"old");
    VyxXml::BSTRtoCString(_bstr_t(), target);
    EXPECT_TRUE(target.IsEmpty());
    VyxXml::BSTRtoCString(_bstr_t(L"xyz"), target);
    EXPECT_EQ(target, CString(L"xyz"));
}

TEST(VyxXml, AFailedLoadKeepsTheDocumentItHeld)
{
    const auto dir = Scratch("malformed");
    VyxLogger logger;
    logger.StartLogger(Wide(dir / "logs"), nullptr, 1);
    VyxLog owner;
    owner.SetLogger(&logger);
    OpenXml xml;
    xml.InheritanceLog(&owner, 1, L"OpenFDA");
    // This first good document is what must survive the failed load on the next line.
    ASSERT_EQ(xml.Load2(L"<R><A/></R>"), 1);
    EXPECT_EQ(xml.Load2(L"<R><unclosed></R>"), 0);
    EXPECT_EQ(xml.GetLogType(), Vyx_LOG_ERROR);
    EXPECT_EQ(xml.GetLogData().strComment, CString(L"loadXML"));
    EXPECT_EQ(xml.GetLogData().strFunction, CString(L"VyxXml::Load2"));
    EXPECT_NE(xml.GetLogData().strLog.Find(L"offset"), -1) << Narrow(xml.GetLogData().strLog);
    EXPECT_NE(xml.GetLogData().nCode, 0);
    EXPECT_EQ(xml.IsOpened(), 1);
    // Comparing the whole text proves that the held document is neither replaced nor emptied by
    // the parse error.
    EXPECT_EQ(xml.m_pDoc->Getxml(), CString(L"<R><A/></R>"));
    // The error went to the log file at once, with the object's prefix.
    const std::string log = ReadAll(Narrow(logger.GetLogFileName()));
    EXPECT_NE(log.find("<PF>OpenFDA</PF>"), std::string::npos) << log;
    EXPECT_NE(log.find("<CM>loadXML</CM>"), std::string::npos) << log;
    EXPECT_EQ(xml.Load(_bstr_t(L"")), 0);
    EXPECT_EQ(xml.Open(Wide(dir / "missing.xml")), 0);
    EXPECT_EQ(xml.GetLogData().strComment, CString(L"load"));
}

TEST(VyxXml, CopiesAndAssignments)
{
    VyxXml closed;
    OpenXml target;
    ASSERT_EQ(target.Load2(L"<T/>"), 1);
    // Copying from an object without a document fails with the code -103 and must leave the
    // target's own <T/> in place.
    EXPECT_EQ(target.Copy(closed), 0);
    EXPECT_EQ(target.GetLogData().nCode, -103);
    EXPECT_EQ(target.GetLogData().strComment, CString(L"NOT OPENED"));
    EXPECT_EQ(target.GetLogData().nCategory, Vyx_LOGCAT_APP);
    EXPECT_EQ(target.m_pDoc->Getxml(), CString(L"<T/>"));

    OpenXml a;
    ASSERT_EQ(a.Load2(L"<R/>"), 1);
    OpenXml shared;
    // Assignment shares one DOM document while Copy makes a separate one. The node appended
    // through a below therefore shows up in shared but not in copy.
    shared = a;
    OpenXml copy;
    ASSERT_EQ(copy.Copy(a), 1);
    a.m_pDoc->GetdocumentElement()->appendChild(a.m_pDoc->createElement(L"Added"));
    EXPECT_TRUE(static_cast<bool>(shared.m_pDoc->selectSingleNode(L"R/Added")));
    EXPECT_FALSE(static_cast<bool>(copy.m_pDoc->selectSingleNode(L"R/Added")));
    // Close drops only the reference held by a; the document lives on as long as shared refers to
    // it.
    a.Close();
    EXPECT_EQ(a.IsOpened(), 0);
    EXPECT_TRUE(static_cast<bool>(shared.m_pDoc->selectSingleNode(L"R/Added")));
    IXMLDOMNodePtr node = shared.m_pDoc->selectSingleNode(L"R");
    VyxXml::SafeRelease(node);
    EXPECT_FALSE(static_cast<bool>(node));
    // The pointer is already null here, so this second call shows that SafeRelease accepts that.
    VyxXml::SafeRelease(node);
}

TEST(VyxXml, OpenAndSaveFiles)
{
    const auto dir = Scratch("files");
    {
        // The inner block closes the stream, so the text is on disk before Open reads it.
        std::ofstream out(dir / "in.xml");
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Tessarin_Vyx><PatientInfo>x</PatientInfo></Tessarin_Vyx>";
    }
    OpenXml xml;
    ASSERT_EQ(xml.Open(Wide(dir / "in.xml")), 1);
    EXPECT_EQ(xml.IsOpened(), 1);
    EXPECT_TRUE(static_cast<bool>(xml.m_pDoc->selectSingleNode(L"Tessarin_Vyx/PatientInfo")));
    ASSERT_EQ(xml.Save(), 1);
    // The parent folders do not exist, and the save reports this as 0 instead of creating them.
    EXPECT_EQ(xml.SaveAs(Wide(dir / "no" / "such" / "folder.xml")), 0);
    EXPECT_EQ(xml.GetLogData().strComment, CString(L"save"));
    {
        std::ofstream out(dir / "bad.xml");
        out << "<a><b></a>";
    }
    OpenXml bad;
    EXPECT_EQ(bad.Open(Wide(dir / "bad.xml")), 0);
    // With no earlier document to keep, a failed Open leaves the object closed.
    EXPECT_EQ(bad.IsOpened(), 0);
    EXPECT_EQ(bad.CreateRoot2(L"R"), 0);
    EXPECT_EQ(bad.GetLogData().strComment, CString(L"XML is not opened"));
    VyxXml empty;
    // Unlike CreateRoot2, SaveAs on an object that never had a document throws instead of
    // returning 0.
    EXPECT_THROW(empty.SaveAs(Wide(dir / "x.xml")), _com_error);
}
