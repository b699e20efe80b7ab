/*
 * Exercises the MSXML-style DOM through its handles: building and serialising trees, XPath
 * selection, importing, cloning, loading, saving and reading child elements directly. The tests
 * build a tree or parse a literal, act on it, and compare serialised text, node texts or errors
 * with what is expected. Where two routes should agree, both are run and compared, such as a text
 * against a file of its bytes, a walk against an XPath query, or one step against several. The
 * xmllint tool is the outside judge of saved files and of the line of an error. Test files share
 * one directory, under a different name for each test.
 */
#include "base/CodePage.h"
#include "xml/MsXml.h"
#include "xml/XmlChildren.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

namespace {

std::filesystem::path TempDir()
{
    std::filesystem::path dir = std::filesystem::path(PELIDOR_TEST_TMP) / "xml";
    // Does nothing when the directory is already there, so each test can ask for the path without
    // any order between them.
    std::filesystem::create_directories(dir);
    return dir;
}

std::string ReadBytes(const std::filesystem::path& path)
{
    // Binary mode keeps byte order marks and zero bytes as they are. A file that cannot be opened
    // gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool XmllintAccepts(const std::filesystem::path& path)
{
    const std::string command = "xmllint --noout '" + path.string() + "' 2>/dev/null";
    // Only exit status 0 counts as accepted, so a system without the tool fails the test instead
    // of passing it unnoticed.
    return std::system(command.c_str()) == 0;
}

IXMLDOMDocumentPtr BuildSample()
{
    IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
    doc->appendChild(doc->createProcessingInstruction(L"xml", L"version='1.0' encoding='utf-8'"));
    IXMLDOMElementPtr root = doc->createElement(L"DICOM");
    root->setAttribute(L"schema", L"1");
    doc->appendChild(root);
    for (int i = 0; i < 3; ++i) {
        IXMLDOMElementPtr element = doc->createElement(L"Element");
        CString tag;
        // Padded to eight digits: for i = 2 the tag is #x00100012, and the Value below reads
        // v#x00100012. Tests look elements up by these exact strings.
        tag.Format(L"#x%08X", 0x00100010 + i);
        element->setAttribute(L"tag", tag);
        root->appendChild(element);
        IXMLDOMElementPtr value = doc->createElement(L"Value");
        element->appendChild(value);
        value->Puttext(L"v" + tag);
    }
    return doc;
}

} // namespace

// The handles are used through -> like the MSXML smart pointers.
TEST(XmlDom, BuildsAndSerialisesWithoutAddedWhiteSpace)
{
    IXMLDOMDocumentPtr doc = BuildSample();
    // The instruction keeps its text as given, single quotes included, while attributes are
    // written with double quotes. A line break or indent added between elements would fail the
    // comparison.
    EXPECT_EQ(doc->Getxml(),
              CString(L"<?xml version='1.0' encoding='utf-8'?><DICOM schema=\"1\">"
                      L"<Element tag=\"#x00100010\"><Value>v#x00100010</Value></Element>"
                      L"<Element tag=\"#x00100011\"><Value>v#x00100011</Value></Element>"
                      L"<Element tag=\"#x00100012\"><Value>v#x00100012</Value></Element></DICOM>"));
    EXPECT_EQ(doc->GetdocumentElement()->GettagName(), CString(L"DICOM"));
}

TEST(XmlDom, XPathSelectsByAttributeAndExcludesDetachedNodes)
{
    IXMLDOMDocumentPtr doc = BuildSample();
    IXMLDOMElementPtr loose = doc->createElement(L"Element");  // never appended
    loose->setAttribute(L"tag", L"#x00100011");
    IXMLDOMNodePtr root = doc->selectSingleNode(L"DICOM");
    ASSERT_TRUE(root);
    IXMLDOMNodePtr hit = root->selectSingleNode(L"Element[@tag='#x00100011']");
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Gettext(), CString(L"v#x00100011"));
    // The loose element carries the same tag value, so a count of 2 would mean that nodes outside
    // the tree are searched.
    EXPECT_EQ(doc->selectNodes(L"//Element[@tag='#x00100011']")->Getlength(), 1);
    IXMLDOMNodeListPtr others = root->selectNodes(L"Element[@tag!='#x00100011']");
    ASSERT_EQ(others->Getlength(), 2);
    // nextNode moves the list's own position, so these calls depend on their order: document order
    // first, then null once both items are taken.
    EXPECT_EQ(IXMLDOMElementPtr(others->nextNode())->getAttribute(L"tag"), CString(L"#x00100010"));
    EXPECT_EQ(IXMLDOMElementPtr(others->nextNode())->getAttribute(L"tag"), CString(L"#x00100012"));
    EXPECT_FALSE(others->nextNode());
    // A query without a match gives a null handle and does not throw, unlike the malformed query
    // in FailuresThrowComErrors.
    EXPECT_FALSE(doc->selectSingleNode(L"Missing"));
    EXPECT_FALSE(loose->GetparentNode());
    EXPECT_TRUE(doc->selectSingleNode(L"//@schema"));
    EXPECT_EQ(doc->selectSingleNode(L"//@schema")->GetnodeType(), NODE_ATTRIBUTE);
}

TEST(XmlDom, RemovedNodesStayUsableAndCanBeAppendedAgain)
{
    IXMLDOMDocumentPtr doc = BuildSample();
    IXMLDOMNodePtr root = doc->GetdocumentElement();
    IXMLDOMNodePtr first = root->GetfirstChild();
    // From here on only the handle refers to the removed node. Its parent and sibling links must
    // be gone, yet its own content must still be readable.
    root->removeChild(first);
    EXPECT_EQ(root->GetchildNodes()->Getlength(), 2);
    EXPECT_FALSE(first->GetparentNode());
    EXPECT_FALSE(first->GetnextSibling());
    EXPECT_EQ(first->Gettext(), CString(L"v#x00100010"));
    root->appendChild(first);
    // Handles compare by the node they refer to: the element that was first is now last, and it is
    // the same node, not a copy.
    EXPECT_EQ(root->GetlastChild(), first);
    EXPECT_EQ(doc->GetchildNodes()->Getlength(), 2);  // the instruction and DICOM only
}

TEST(XmlDom, ImportedNodesAreDetachedCopiesInTheImportingDocument)
{
    IXMLDOMDocumentPtr source = IXMLDOMDocumentPtr::Create();
    ASSERT_EQ(source->loadXML(L"<a k=\"1\"><b>t</b></a>"), VARIANT_TRUE);
    IXMLDOMDocumentPtr target = IXMLDOMDocumentPtr::Create();
    target->appendChild(target->createElement(L"r"));
    IXMLDOMNodePtr deep = target->importNode(source->GetdocumentElement(), VARIANT_TRUE);
    EXPECT_FALSE(deep->GetparentNode());
    // A node of another document is refused, which is why importNode has to make a copy owned by
    // the target first.
    EXPECT_THROW(target->GetdocumentElement()->appendChild(source->GetdocumentElement()), _com_error);
    target->GetdocumentElement()->appendChild(deep);
    // VARIANT_FALSE copies the element with its attributes but without its children, which gives
    // the second, empty a with k still set.
    target->GetdocumentElement()->appendChild(target->importNode(source->GetdocumentElement(), VARIANT_FALSE));
    EXPECT_EQ(target->GetdocumentElement()->Getxml(), CString(L"<r><a k=\"1\"><b>t</b></a><a k=\"1\"/></r>"));
    // Neither the refused append nor the two imports may have moved anything out of the source.
    EXPECT_EQ(source->GetdocumentElement()->Getxml(), CString(L"<a k=\"1\"><b>t</b></a>"));
    // A document is not a node that can be imported, and neither is null; both throw.
    EXPECT_THROW(target->importNode(source, VARIANT_TRUE), _com_error);
    EXPECT_THROW(target->importNode(nullptr, VARIANT_TRUE), _com_error);
}

TEST(XmlDom, ADocumentsCloneIsACopyOfItsTreeAsItStands)
{
    IXMLDOMDocumentPtr source = IXMLDOMDocumentPtr::Create();
    // Holds a comment and an instruction before the root and a comment after it, as well as text
    // and CDATA, so a copy that takes only the root element is noticed.
    ASSERT_EQ(source->loadXML(L"<?xml version=\"1.0\" encoding=\"UTF-8\"?><!--c--><?app x?>"
                              L"<a k=\"1\">t<![CDATA[<c>]]><b/></a><!--after-->"),
              VARIANT_TRUE);
    // Set after the parse, so the copy has to take it from the document's setting; it cannot be
    // derived from the text.
    source->PutpreserveWhiteSpace(VARIANT_TRUE);
    // A detached node and one removed from the tree stay out of the copy.
    IXMLDOMNodePtr detached = source->createElement(L"detached");
    // The last child is the empty b, so the element keeps its text and its CDATA section.
    source->GetdocumentElement()->removeChild(source->GetdocumentElement()->GetlastChild());
    const IXMLDOMDocumentPtr clone = source->cloneNode(VARIANT_TRUE);
    ASSERT_TRUE(clone);
    EXPECT_NE(clone, source);
    EXPECT_EQ(clone->Getxml(), source->Getxml());
    EXPECT_EQ(clone->GetpreserveWhiteSpace(), VARIANT_TRUE);
    EXPECT_EQ(clone->GetchildNodes()->Getlength(), source->GetchildNodes()->Getlength());
    // Equal serialised text does not prove equal structure, so the nodes are also counted by kind.
    for (const wchar_t* xpath : {L"//@*", L"//node()", L"//comment()", L"//processing-instruction()"})
        EXPECT_EQ(clone->selectNodes(xpath)->Getlength(), source->selectNodes(xpath)->Getlength())
            << CStringA(xpath).GetString();
    EXPECT_EQ(clone->GetfirstChild()->GetnodeValue(), source->GetfirstChild()->GetnodeValue());
    // The copied nodes must name the clone as their owner, or appending to them would mix two
    // documents.
    EXPECT_EQ(clone->GetdocumentElement()->GetownerDocument(), clone);
    // Each goes its own way after.
    clone->GetdocumentElement()->Puttext(L"changed");
    source->GetdocumentElement()->appendChild(detached);
    EXPECT_EQ(clone->GetdocumentElement()->Getxml(), CString(L"<a k=\"1\">changed</a>"));
    EXPECT_EQ(source->GetdocumentElement()->Getxml(), CString(L"<a k=\"1\">t<![CDATA[<c>]]><detached/></a>"));
    const IXMLDOMDocumentPtr shallow = source->cloneNode(VARIANT_FALSE);
    ASSERT_TRUE(shallow);
    // A shallow clone of a document has no nodes at all, but it still carries the setting.
    EXPECT_FALSE(shallow->GetfirstChild());
    EXPECT_EQ(shallow->GetpreserveWhiteSpace(), VARIANT_TRUE);
}

TEST(XmlDom, InterfaceQueriesGiveNullForOtherNodeTypes)
{
    IXMLDOMDocumentPtr doc = BuildSample();
    IXMLDOMNodePtr pi = doc->GetfirstChild();
    EXPECT_EQ(pi->GetnodeType(), NODE_PROCESSING_INSTRUCTION);
    // Building a handle of another interface asks the node for it. A mismatch gives null and no
    // exception, so callers test the handle to learn the kind of node.
    EXPECT_FALSE(IXMLDOMElementPtr(pi));
    EXPECT_TRUE(IXMLDOMProcessingInstructionPtr(pi));
    // The parent of a top-level node is the document itself, so this query succeeds.
    EXPECT_TRUE(IXMLDOMDocumentPtr(pi->GetparentNode()));
    EXPECT_TRUE(IXMLDOMElementPtr(doc->GetdocumentElement()->GetfirstChild()));
    EXPECT_EQ(doc->GetdocumentElement()->GetownerDocument(), doc);
}

TEST(XmlDom, FailuresThrowComErrors)
{
    IXMLDOMDocumentPtr doc = BuildSample();
    IXMLDOMNodePtr null;
    // Using a null handle must raise an error the caller can catch, not end the process.
    EXPECT_THROW(null->Gettext(), _com_error);
    EXPECT_THROW(doc->GetdocumentElement()->appendChild(null), _com_error);
    EXPECT_THROW(doc->createElement(L"1bad"), _com_error);
    // U+0001 is not allowed in XML 1.0. The literal is split because \x takes as many hex digits
    // as follow, and \x01b would be the single character U+001B.
    EXPECT_THROW(doc->createTextNode(CString(L"a\x01" L"b")), _com_error);
    EXPECT_THROW(IXMLDOMElementPtr(doc->GetdocumentElement())->setAttribute(L"a", CString(L"\xFFFE")), _com_error);
    // The sample already has its root element DICOM, and a document can hold only one.
    EXPECT_THROW(doc->appendChild(doc->createElement(L"Second")), _com_error);
    EXPECT_THROW(doc->selectNodes(L"Element[@tag="), _com_error);
    try {
        // A valid expression, but its result is a number and not a set of nodes, so it must fail
        // as the malformed one above does.
        doc->selectNodes(L"count(/*)");
        FAIL();
    } catch (const _com_error& error) {
        EXPECT_EQ(error.Error(), E_FAIL);
        EXPECT_FALSE(error.Description().IsEmpty());
    }
    // An XML declaration may stand only once and only at the very start. The sample already begins
    // with one, so neither a second one nor a comment in front of it is accepted.
    EXPECT_THROW(doc->appendChild(doc->createProcessingInstruction(L"xml", L"version='1.0'")), _com_error);
    EXPECT_THROW(doc->insertBefore(doc->createComment(L"c"), doc->GetfirstChild()), _com_error);
    // The name xml is reserved in any mix of upper and lower case, so the capitals do not get
    // round the rule.
    EXPECT_THROW(doc->GetdocumentElement()->appendChild(doc->createProcessingInstruction(L"XML", L"")),
                 _com_error);
    IXMLDOMDocumentPtr other = IXMLDOMDocumentPtr::Create();
    EXPECT_THROW(other->appendChild(doc->createElement(L"x")), _com_error);
}

TEST(XmlDom, SaveAndLoadRoundTripNonAsciiText)
{
    const std::filesystem::path file = TempDir() / "round.xml";
    IXMLDOMDocumentPtr doc = BuildSample();
    // Mixes characters of two, three and four bytes in UTF-8 with the signs that need escaping in
    // attributes or text. It is stored in both places below, since the two are escaped
    // differently.
    const CString text = L"Gr\u00FC\u00DFe \u65E5\u672C \u0416 & <tag> \"q\" \U0001F600";
    IXMLDOMElementPtr(doc->GetdocumentElement())->setAttribute(L"note", text);
    doc->GetdocumentElement()->GetfirstChild()->GetfirstChild()->Puttext(text);
    doc->save(file.wstring().c_str());
    EXPECT_TRUE(XmllintAccepts(file));

    IXMLDOMDocumentPtr back = IXMLDOMDocumentPtr::Create();
    ASSERT_EQ(back->load(file.wstring().c_str()), VARIANT_TRUE);
    EXPECT_EQ(IXMLDOMElementPtr(back->GetdocumentElement())->getAttribute(L"note"), text);
    EXPECT_EQ(back->selectSingleNode(L"DICOM/Element/Value")->Gettext(), text);
    // The declaration must come back as a node, or a document loaded and saved again would lose
    // its encoding.
    EXPECT_EQ(back->GetfirstChild()->GetnodeName(), CString(L"xml"));
}

TEST(XmlDom, LongTextsKeepEveryCharacterAndEndAtTheirFirstZero)
{
    // Characters beyond ASCII and zeros on either side of the blocks the conversion copies
    // whole; each text is the element's text.
    IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
    // The character lies three places further on in the parsed text, because <r> comes first: at =
    // 64 is index 67 there.
    for (const size_t at : {0, 1, 27, 31, 32, 33, 63, 64, 65, 100}) {
        // The first two take two and three bytes in UTF-8, so the narrowed text grows; the sign
        // '=' is ASCII and keeps its length.
        for (const wchar_t odd : {L'\u00e9', L'\u4e2d', L'='}) {
            std::wstring body(120, L'k');
            body[at] = odd;
            ASSERT_EQ(doc->loadXML(CString((L"<r>" + body + L"</r>").c_str())), VARIANT_TRUE) << at;
            EXPECT_EQ(doc->GetdocumentElement()->Gettext(), CString(body.c_str())) << at;
        }
        // A zero ends the text: after the element it leaves out what follows, inside the
        // element it leaves the element open.
        const std::wstring whole = L"<r>" + std::wstring(at, L'k') + L"</r>";
        const std::wstring tail(100, L'x');
        const std::wstring after = whole + L'\0' + L"<bad" + tail;
        const std::wstring inside = L"<r>" + std::wstring(at, L'k') + L'\0' + L"</r>" + tail;
        // The length is passed because a CString made from the pointer alone would end at the
        // zero. With at = 1 the parser should see <r>k</r> here, and only <r>k in the next line,
        // which is not closed.
        EXPECT_EQ(doc->loadXML(CString(after.c_str(), static_cast<int>(after.size()))), VARIANT_TRUE) << at;
        EXPECT_EQ(doc->loadXML(CString(inside.c_str(), static_cast<int>(inside.size()))), VARIANT_FALSE) << at;
    }
}

TEST(XmlDom, SavesUtf16WhenTheDeclarationSaysSo)
{
    const std::filesystem::path file = TempDir() / "utf16.xml";
    IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
    doc->appendChild(doc->createProcessingInstruction(L"xml", L"version='1.0' encoding='UTF-16'"));
    // appendChild returns the appended node, so the text can be set in the same statement.
    doc->appendChild(doc->createElement(L"r"))->Puttext(L"\u00E9");
    doc->save(file.wstring().c_str());
    const std::string bytes = ReadBytes(file);
    ASSERT_GE(bytes.size(), 4u);
    // FF FE is the byte order mark of little-endian UTF-16, and '<' follows as 3C 00. The explicit
    // length 4 keeps the zero byte in the expected string.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFE<\0", 4));
    EXPECT_TRUE(XmllintAccepts(file));
    IXMLDOMDocumentPtr back = IXMLDOMDocumentPtr::Create();
    ASSERT_EQ(back->load(file.wstring().c_str()), VARIANT_TRUE);
    EXPECT_EQ(back->GetdocumentElement()->Gettext(), CString(L"\u00E9"));
}

TEST(XmlDom, MalformedInputReportsTheReasonAndEmptiesTheDocument)
{
    IXMLDOMDocumentPtr doc = BuildSample();
    // Taken before the first failing load, to show that a handle outlives the tree it came from.
    IXMLDOMNodePtr oldRoot = doc->GetdocumentElement();
    const struct { const wchar_t* text; } cases[] = {
        {L"<a><b></a>"}, {L""}, {L"<a x='1' x='2'/>"}, {L"<a/><b/>"},
        {L"<a><b y='1' y='2'/></a>"}, {L"text only"},
        // Repeats after and among characters beyond ASCII.
        {L"<\u00e9 x='1' x='2'/>"}, {L"<a \u4e2d='1' \u4e2d='\u00e9'/>"}, {L"<a>\u00e9<b x='' y='' x=''/></a>"},
        // Repeats in and beyond the first blocks of a long text.
        {L"<a x='1' y='2' pad='a value long enough to fill more than one block' x='3'/>"},
        {L"<r><a pad='a value long enough to fill more than one block of the text' y='1' y='2'/></r>"},
    };
    // One document serves all the cases. The first failure has to clear the sample tree, and each
    // later one has to leave the document empty again.
    for (const auto& c : cases) {
        EXPECT_EQ(doc->loadXML(c.text), VARIANT_FALSE) << CStringA(c.text).GetString();
        EXPECT_NE(doc->GetparseError().GeterrorCode(), S_OK);
        EXPECT_FALSE(doc->GetparseError().Getreason().IsEmpty());
        EXPECT_FALSE(doc->GetdocumentElement());
    }
    EXPECT_EQ(oldRoot->GetnodeName(), CString(L"DICOM"));  // still a valid handle
    // A missing file or a folder is reported through the return value and the parse error, as
    // malformed text is, and not by an exception.
    EXPECT_EQ(doc->load(L"/nonexistent/file.xml"), VARIANT_FALSE);
    EXPECT_EQ(doc->load(TempDir().wstring().c_str()), VARIANT_FALSE) << "a folder";
    EXPECT_NE(doc->GetparseError().GeterrorCode(), S_OK);
    // Signs in texts, and one attribute per element, are no repeat.
    for (const wchar_t* fine : {L"<a>x=1</a>", L"<a x='='/>", L"<a x='1'><b x='2'>=</b></a>", L"<\u00e9 x='1' y='1'>=</\u00e9>"})
        EXPECT_EQ(doc->loadXML(fine), VARIANT_TRUE) << CStringA(fine).GetString();
    EXPECT_EQ(doc->loadXML(L"<a>\n<b>x</b>\n</a>"), VARIANT_TRUE);
    // A successful load must also clear the error left by the failures before it.
    EXPECT_EQ(doc->GetparseError().GeterrorCode(), S_OK);
    // The line breaks on both sides of b would make three children if they were kept.
    EXPECT_EQ(doc->GetdocumentElement()->GetchildNodes()->Getlength(), 1);  // blank text dropped
}

// The line xmllint names for the first error in the file; 0 when it names none.
long XmllintErrorLine(const std::filesystem::path& path)
{
    // Messages go to the error stream, and popen reads only standard output, so the two are
    // joined.
    const std::string command = "xmllint --noout '" + path.string() + "' 2>&1";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char chunk[256];
        while (std::fgets(chunk, sizeof chunk, pipe) != nullptr)
            output += chunk;
        pclose(pipe);
    }
    // The tool writes the path, a colon, the line and another colon. For "failed.xml:3: ..." the
    // number after the first colon is 3, and strtol stops at the next one. The path itself must
    // therefore hold no colon.
    const size_t colon = output.find(':');
    return colon == std::string::npos ? 0 : std::strtol(output.c_str() + colon + 1, nullptr, 10);
}

TEST(XmlDom, AFailedTextNamesThePlaceAFileOfItsBytesNames)
{
    // A text is parsed where it was narrowed; the place of a failure is still counted in the
    // text as it was given, as it is for a file of the same bytes.
    const struct {
        const char* utf8;
    } cases[] = {
        {"<a>\r\n<b>\r\n  </a>"},
        {"<a>\n\n  <b x='1' x='2'/></a>"},
        {"<r>\xc3\xa9\r\n<b>\n</r>"},
        {"<series>\r\n<instance a=1/>\r\n</series>"},
    };
    const std::filesystem::path file = TempDir() / "failed.xml";
    for (const auto& c : cases) {
        { std::ofstream(file, std::ios::binary) << c.utf8; }
        IXMLDOMDocumentPtr fromFile = IXMLDOMDocumentPtr::Create();
        ASSERT_EQ(fromFile->load(file.wstring().c_str()), VARIANT_FALSE) << c.utf8;
        IXMLDOMDocumentPtr fromText = IXMLDOMDocumentPtr::Create();
        ASSERT_EQ(fromText->loadXML(CString(base::ToWide(c.utf8, CP_UTF8).c_str())), VARIANT_FALSE) << c.utf8;
        const IXMLDOMParseError text = fromText->GetparseError();
        const IXMLDOMParseError bytes = fromFile->GetparseError();
        EXPECT_EQ(text.Getline(), bytes.Getline()) << c.utf8;
        EXPECT_EQ(text.Getlinepos(), bytes.Getlinepos()) << c.utf8;
        // The offset is the most sensitive of these values: a line end counted as one character,
        // or é counted differently on the two routes, would shift it.
        EXPECT_EQ(text.Getfilepos(), bytes.Getfilepos()) << c.utf8;
        EXPECT_EQ(text.Getreason(), bytes.Getreason()) << c.utf8;
        // The line is also compared with the tool's, since both loads could agree on a wrong one.
        EXPECT_EQ(text.Getline(), XmllintErrorLine(file)) << c.utf8;
    }
}

TEST(XmlDom, FailedSaveLeavesTheOldFile)
{
    const std::filesystem::path file = TempDir() / "keep.xml";
    { std::ofstream(file) << "<old/>"; }
    IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
    // The encoding name is one that save must refuse, so the failure comes from writing and not
    // from the path.
    doc->appendChild(doc->createProcessingInstruction(L"xml", L"version='1.0' encoding='ebcdic'"));
    doc->appendChild(doc->createElement(L"new"));
    EXPECT_THROW(doc->save(file.wstring().c_str()), _com_error);
    // The old content has to be intact, so save must not empty the target before it knows that the
    // new text can be written.
    EXPECT_EQ(ReadBytes(file), "<old/>");
    EXPECT_THROW(doc->save(L"/nonexistent-dir/x.xml"), _com_error);
}

TEST(XmlDom, TextOfMixedContentAndAdjacentTextNodes)
{
    IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
    IXMLDOMNodePtr value = doc->appendChild(doc->createElement(L"Value"));
    value->appendChild(doc->createTextNode(L"\r\n"));
    value->appendChild(doc->createTextNode(L"QUJD"));
    value->appendChild(doc->createTextNode(L"\r\n"));
    EXPECT_EQ(value->Gettext(), CString(L"\r\nQUJD\r\n"));
    // Adjacent text nodes stay separate in the tree, although Gettext joins them. Serialised and
    // parsed again, they run together.
    EXPECT_EQ(value->GetchildNodes()->Getlength(), 3);
    IXMLDOMDocumentPtr back = IXMLDOMDocumentPtr::Create();
    ASSERT_EQ(back->loadXML(doc->Getxml()), VARIANT_TRUE);
    CString text = back->GetdocumentElement()->Gettext();
    // A parser turns a literal \r\n into \n but keeps a \r written as a character reference.
    // Removing it lets the comparison accept either form.
    text.Remove(L'\r');
    EXPECT_EQ(text, CString(L"\nQUJD\n"));
}

TEST(XmlDom, ChildElementWalksAgreeWithTheXPathQueries)
{
    IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
    ASSERT_EQ(doc->loadXML(L"<i>t<frame_info>a</frame_info><!--c--><x:frame_info xmlns:x='u'>n</x:frame_info>"
                           L"<frame_info_ex/><frame_info>\u00e9\u4e2d</frame_info><frame_info>b<![CDATA[<c>]]></frame_info></i>"),
              VARIANT_TRUE);
    IXMLDOMNodePtr root = doc->GetdocumentElement();
    const auto elements = root->GetchildElements();
    // The text and the comment are skipped. An element with a prefix counts, under its full name
    // x:frame_info.
    ASSERT_EQ(elements.size(), 5u);
    EXPECT_EQ(elements[1].first, "x:frame_info");
    EXPECT_EQ(elements[2].first, "frame_info_ex");
    const std::pair<const char*, const wchar_t*> names[] = {
        {"frame_info", L"frame_info"}, {"frame_info_ex", L"frame_info_ex"}, {"none", L"none"}};
    for (const auto& [narrow, wide] : names) {
        const IXMLDOMNodeListPtr walked = root->selectChildren(narrow);
        // Without a prefix, XPath selects only elements in no namespace. Both routes should thus
        // find three frame_info elements, leaving out x:frame_info and the longer frame_info_ex.
        const IXMLDOMNodeListPtr queried = root->selectNodes(CString(L"./") + wide);
        ASSERT_EQ(walked->Getlength(), queried->Getlength()) << narrow;
        for (long i = 0; i < walked->Getlength(); ++i) {
            // Compares the nodes themselves, because two different elements could have the same
            // text.
            EXPECT_TRUE(walked->Getitem(i) == queried->Getitem(i));
            EXPECT_EQ(walked->Getitem(i)->Gettext(), queried->Getitem(i)->Gettext());
        }
    }
    // One text child, non-ASCII text, text and CDATA together, no text at all.
    const IXMLDOMNodeListPtr frames = root->selectChildren("frame_info");
    EXPECT_EQ(frames->Getitem(0)->Gettext(), CString(L"a"));
    EXPECT_EQ(frames->Getitem(1)->Gettext(), CString(L"\u00e9\u4e2d"));
    EXPECT_EQ(frames->Getitem(2)->Gettext(), CString(L"b<c>"));
    EXPECT_EQ(elements[2].second->Gettext(), CString());
    // The root's text joins that of all its descendants in document order, CDATA included, and
    // leaves out the comment.
    EXPECT_EQ(root->Gettext(), CString(L"tan\u00e9\u4e2db<c>"));
}

TEST(XmlDom, ChildrenReadInPlaceAgreeWithTheQueries)
{
    IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
    ASSERT_EQ(doc->loadXML(L"<i>t<a>one</a><!--c--><b><![CDATA[<c>]]></b><a>second a</a><x:a xmlns:x='u'>n</x:a>"
                           L"<e/><m>1<n>2<o>3</o></n>4<![CDATA[5]]><!--6--></m><u>\u00e9\u4e2d\U0001F600</u>"
                           L"<q>&amp;&lt;&#x41;</q><w>  w  </w><long>" +
                           CString(std::wstring(5000, L'z').c_str()) + L"</long></i>"),
              VARIANT_TRUE);
    const IXMLDOMNodePtr root = doc->GetdocumentElement();
    const CXmlChildren children(root);
    // Only elements are counted, and only direct children: the n and o inside m are not among the
    // ten, and the second a has its own place.
    ASSERT_EQ(children.GetCount(), 10);
    EXPECT_EQ(children.GetName(3), "x:a");
    // Asked out of document order, and names that are absent or only a prefix.
    const char* const names[] = {"w", "a", "long", "b", "e", "m", "u", "q", "x:a", "none", "lon", "", "i"};
    // Starts with content, so that ReadText has to replace it, also where the new text is shorter
    // or empty.
    CString text = L"an old text longer than some of the new ones";
    for (const char* name : names) {
        const int index = children.Find(name);
        // An empty name is no valid XPath expression, so a name known to be absent is queried in
        // its place; Find still gets the empty one.
        const IXMLDOMNodePtr queried = root->selectSingleNode(CString(name).IsEmpty() ? CString(L"none") : CString(name));
        ASSERT_EQ(index >= 0, queried != nullptr) << name;
        if (index < 0)
            continue;
        EXPECT_TRUE(children.GetNode(index) == queried) << name;
        children.ReadText(index, text);
        EXPECT_EQ(text, queried->Gettext()) << name;
    }
    // The first of two children of one name, whichever was found last.
    EXPECT_EQ(children.Find("a"), 0);
    EXPECT_EQ(children.Find("a"), 0);
    for (const IXMLDOMNodePtr& none : {IXMLDOMNodePtr(), IXMLDOMNodePtr(root->selectSingleNode(L"x:a/@xmlns:x")),
                                       IXMLDOMNodePtr(root->GetfirstChild())}) {
        // Without an element or a document to read from, the list is simply empty: the count is 0
        // and each look-up gives -1.
        const CXmlChildren empty(none);
        EXPECT_EQ(empty.GetCount(), 0);
        EXPECT_EQ(empty.Find("a"), -1);
    }
}

TEST(XmlDom, ChildrenOfAnElementWithManyAreAllKept)
{
    // Around the count a walk keeps in place, and far beyond it.
    for (const int count : {47, 48, 49, 300}) {
        std::wstring text = L"<r>";
        for (int i = 0; i < count; ++i) {
            const std::wstring number = std::to_wstring(i);
            // A comment follows each element. If comments were counted, the number in a name would
            // no longer equal its index.
            text += L"<c" + number + L">" + number + L"</c" + number + L"><!--x-->";
        }
        IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
        ASSERT_EQ(doc->loadXML(CString(text + L"</r>")), VARIANT_TRUE) << count;
        const IXMLDOMNodePtr root = doc->GetdocumentElement();
        const CXmlChildren children(root);
        ASSERT_EQ(children.GetCount(), count);
        CString read;
        // First, middle and last: for 300 these are c0, c150 and c299, so elements on both sides
        // of the in-place limit are read.
        for (const int i : {0, count / 2, count - 1}) {
            const std::string name = "c" + std::to_string(i);
            ASSERT_EQ(children.Find(name), i) << count;
            EXPECT_TRUE(children.GetNode(i) == root->selectSingleNode(CString(name.c_str()))) << name;
            children.ReadText(i, read);
            EXPECT_EQ(read, CString(std::to_wstring(i).c_str())) << name;
        }
    }
}

TEST(XmlDom, ChildrenLeaveOutNodesTakenFromTheTree)
{
    IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
    ASSERT_EQ(doc->loadXML(L"<i><a>1</a><b>2</b></i>"), VARIANT_TRUE);
    IXMLDOMNodePtr root = doc->GetdocumentElement();
    root->removeChild(root->selectSingleNode(L"a"));
    // This element was created through the DOM and not parsed, and it must be found like the
    // others: b is now at 0 and c at 1.
    root->appendChild(doc->createElement(L"c"));
    const CXmlChildren children(root);
    ASSERT_EQ(children.GetCount(), 2);
    EXPECT_EQ(children.Find("a"), -1);
    EXPECT_EQ(children.GetName(1), "c");
    // A document can be read as well; its one child element is the root.
    const CXmlChildren top(doc);
    ASSERT_EQ(top.GetCount(), 1);
    EXPECT_EQ(top.GetName(0), "i");
}

// A new element appended in one step leaves the document as createElement, Puttext and
// appendChild leave it, and refuses what they refuse: each case runs both ways on twin
// documents and compares the text of the document and whether it threw.
TEST(XmlDom, AppendingANewElementMatchesCreatingAndAppendingIt)
{
    // Where the new element goes: into the tree, into an element outside it, directly under the
    // document, into an element from before a second load, or into a text node.
    enum class Parent { Attached, Detached, Document, OlderLoad, Text };
    struct Case {
        Parent parent;
        const wchar_t* name;
        CString text;
    };
    const Case cases[] = {
        {Parent::Attached, L"child", L"some text"}, {Parent::Attached, L"child", L""},
        {Parent::Attached, L"child", L"a < b & c > \"d\""}, {Parent::Attached, L"child", L"\x00e9\x4e2d"},
        {Parent::Attached, L"1bad", L"x"}, {Parent::Attached, L"child", CString(L"a\x01" L"b")},
        {Parent::Detached, L"child", L"x"}, {Parent::Document, L"second", L"x"},
        {Parent::OlderLoad, L"child", L"x"}, {Parent::Text, L"child", L"x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.parent));
        SCOPED_TRACE(c.name);
        // Each run starts from a fresh document, so the two ways cannot influence each other. The
        // loose element is created in every case, which keeps the steps the same.
        auto run = [&c](bool oneStep) {
            IXMLDOMDocumentPtr doc = IXMLDOMDocumentPtr::Create();
            doc->loadXML(L"<root><first>1</first><second/></root>");
            IXMLDOMNodePtr parent = doc->selectSingleNode(L"/root/second");
            IXMLDOMNodePtr detached = doc->createElement(L"loose");
            if (c.parent == Parent::Detached)
                parent = detached;
            else if (c.parent == Parent::Document)
                parent = doc;
            else if (c.parent == Parent::Text)
                parent = doc->selectSingleNode(L"/root/first/text()");
            else if (c.parent == Parent::OlderLoad)
                doc->loadXML(L"<other/>");
            bool threw = false;
            try {
                if (oneStep) {
                    parent->appendNewElement(c.name, c.text);
                } else {
                    IXMLDOMElementPtr element = doc->createElement(c.name);
                    // An empty text is not set at all, so the expected form is an element without
                    // any text node.
                    if (!c.text.IsEmpty())
                        element->Puttext(c.text);
                    parent->appendChild(element);
                }
            } catch (const _com_error&) {
                threw = true;
            }
            // Without this the new child of a detached parent would not show in the document's
            // text, and the comparison would prove nothing.
            if (c.parent == Parent::Detached)
                doc->GetdocumentElement()->appendChild(detached);
            // Both values are needed: equal text alone would not show that one way threw and the
            // other silently did nothing.
            return std::make_pair(threw, doc->Getxml());
        };
        EXPECT_EQ(run(true), run(false));
    }
}
