// XSLT over the DOM, checked against xsltproc on the same files: XML and HTML results, text
// escaped on its way into the page, and the failures MSXML raises.
#include "xml/XSLTransform.h"

#include "base/CodePage.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The first text holds escaped markup and the second a character of two bytes in UTF-8, so one
// source checks both escaping and encoding.
const char kSource[] = "<?xml version='1.0' encoding='utf-8'?><r><t>a &lt;script&gt;b</t><t>\xc3\xa9</t></r>";
const char kToXml[] = "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
                      "<xsl:output method='xml' encoding='utf-8'/>"
                      "<xsl:template match='/'><out n='{count(r/t)}'><xsl:copy-of select='r/t'/></out></xsl:template>"
                      "</xsl:stylesheet>";
const char kToHtml[] = "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
                       "<xsl:output method='html' encoding='utf-8'/>"
                       "<xsl:template match='/'><div><xsl:for-each select='r/t'><p><xsl:value-of select='.'/></p>"
                       "</xsl:for-each></div></xsl:template></xsl:stylesheet>";

IXMLDOMDocumentPtr Load(const std::string& text)
{
    // A text that does not parse is reported as a failure, but the document is still returned and
    // the test goes on.
    IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
    EXPECT_TRUE(doc->loadXML(CString(base::ToWide(text, CP_UTF8).c_str())));
    return doc;
}

std::string Xsltproc(const std::string& sheet, const std::string& source)
{
    const fs::path dir = fs::path(PELIDOR_TEST_TMP) / "xslt";
    fs::create_directories(dir);
    // Each stream is a temporary that closes at the end of its statement, so both files are
    // complete before the tool reads them.
    std::ofstream(dir / "s.xsl") << sheet;
    std::ofstream(dir / "d.xml") << source;
    std::string out;
    testkit::RunTool("xsltproc " + testkit::Quote(dir / "s.xsl") + " " + testkit::Quote(dir / "d.xml"), &out);
    return out;
}

std::string Utf8(const CString& text)
{
    return base::ToNarrow(text.GetString(), CP_UTF8);
}

TEST(XSLTransform, ResultsMatchXsltproc)
{
    const IXMLDOMDocumentPtr source = Load(kSource);
    const std::string html = Utf8(transformNode(source, Load(kToHtml)));
    EXPECT_EQ(html, Xsltproc(kToHtml, kSource));
    // Checked on its own as well, so that agreement with the tool is not the only evidence that
    // the markup stays escaped.
    EXPECT_NE(html.find("a &lt;script&gt;b"), std::string::npos);
    IXMLDOMDocumentPtr out;
    // The source here is the root element, not the document. The sheet matches '/' and counts r/t
    // from there, so the 2 expected below shows that the transformation still starts at the
    // document.
    transformNodeToObject(source->GetdocumentElement(), Load(kToXml), out);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(Utf8(out->GetdocumentElement()->getAttribute(L"n")), "2");
    EXPECT_EQ(Utf8(out->selectSingleNode(L"/out/t[2]")->Gettext()), "\xc3\xa9");
    // Ties the values expected above to what the tool itself writes for the same input.
    EXPECT_NE(Xsltproc(kToXml, kSource).find("<out n=\"2\"><t>a &lt;script&gt;b</t><t>\xc3\xa9</t></out>"), std::string::npos);
}

TEST(XSLTransform, FailuresRaiseComErrors)
{
    const IXMLDOMDocumentPtr source = Load(kSource);
    EXPECT_THROW(transformNode(IXMLDOMNodePtr(), Load(kToHtml)), _com_error);
    // Well-formed XML, but its root is no style sheet.
    EXPECT_THROW(transformNode(source, Load("<not-a-stylesheet/>")), _com_error);
    IXMLDOMDocumentPtr out;
    const char toText[] = "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
                          "<xsl:output method='text'/><xsl:template match='/'>&lt;&lt;</xsl:template></xsl:stylesheet>";
    // The text method writes the two signs unescaped. That is a good string result, but it is not
    // XML, so the same sheet has to fail below when a document is asked for.
    EXPECT_EQ(Utf8(transformNode(source, Load(toText))), "<<");
    EXPECT_THROW(transformNodeToObject(source, Load(toText), out), _com_error);
    // A style sheet may not write files.
    const std::string writer = "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform' "
                               "xmlns:exsl='http://exslt.org/common' extension-element-prefixes='exsl'>"
                               "<xsl:template match='/'><exsl:document href='" +
                               (fs::path(PELIDOR_TEST_TMP) / "written.txt").string() +
                               "'>x</exsl:document></xsl:template></xsl:stylesheet>";
    EXPECT_THROW(transformNode(source, Load(writer)), _com_error);
    // The exception alone would not show that the file was left unwritten.
    EXPECT_FALSE(fs::exists(fs::path(PELIDOR_TEST_TMP) / "written.txt"));
}

} // namespace
