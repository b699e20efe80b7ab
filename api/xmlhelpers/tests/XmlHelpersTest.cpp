#include "api/xmlhelpers/XmlHelpers.h"

#include "api/xmlhelpers/XmlComError.h"
#include "base/CodePage.h"
#include "base/FileSystem.h"
#include "xml/MsXml.h"

#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace xmlhelperstest {

namespace fs = std::filesystem;

fs::path ScratchFolder()
{
    const fs::path folder = fs::path(PELIDOR_TEST_TMP) / "xmlhelpers";
    fs::create_directories(folder);
    return folder;
}

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

IXMLDOMNodePtr Parse(const wchar_t* text)
{
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    EXPECT_EQ(document->loadXML(text), VARIANT_TRUE);
    return document->GetdocumentElement();
}

TEST(XmlHelpersTest, CreatedDocumentSavesWithTheDeclarationAndNoAddedWhiteSpace)
{
    IXMLDOMNodePtr root = CreateXMLDocument(L"request", TRUE);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetnodeName(), L"request");
    AppendChildElement(root, L"series", L"x", 4, L"id", L"3", L"kind", L"CT");
    const fs::path file = ScratchFolder() / "created.xml";
    ASSERT_TRUE(SaveOwnerDocument(root, CString(file.wstring())));
    EXPECT_EQ(ReadBytes(file),
              "<?xml version='1.0' encoding='utf-8'?><request><series id=\"3\" kind=\"CT\">x</series></request>");
    EXPECT_EQ(testkit::RunTool("xmllint --noout " + testkit::Quote(file)), 0);

    EXPECT_FALSE(CreateXMLDocument(L"", TRUE));
    IXMLDOMDocumentPtr bare = CreateEmptyXMLDocument(FALSE);
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->GetfirstChild());
}

TEST(XmlHelpersTest, AttributesReadWithoutCaseAndWriteWithExactNames)
{
    IXMLDOMNodePtr node = Parse(L"<a Name=\"v\" empty=\"\"/>");
    CString value = L"old";
    EXPECT_TRUE(GetAttribute(node, L"name", value));
    EXPECT_EQ(value, L"v");
    value = L"old";
    EXPECT_FALSE(GetAttribute(node, L"empty", value));
    EXPECT_EQ(value, L"");
    EXPECT_FALSE(GetAttribute(node, L"missing", value));
    EXPECT_FALSE(GetAttribute(nullptr, L"name", value));
    EXPECT_EQ(GetXmlLastError().Find(L"error code = "), 0);

    EXPECT_FALSE(SetAttributeValue(node, L"name", L"w"));
    EXPECT_TRUE(SetAttributeValue(node, L"Name", L"w"));
    EXPECT_FALSE(SetAttributeValue(node, L"", L"w"));
    EXPECT_TRUE(SetAttribute(node, L"name", L"second"));
    EXPECT_EQ(node->Getxml(), L"<a Name=\"w\" empty=\"\" name=\"second\"/>");
    EXPECT_FALSE(SetAttribute(node->GetownerDocument(), L"x", L"1"));
    EXPECT_FALSE(SetAttribute(nullptr, L"x", L"1"));
}

TEST(XmlHelpersTest, ChildNodeStepsOverOneNonElementChild)
{
    IXMLDOMNodePtr root = CreateXMLDocument(L"root", TRUE);
    EXPECT_EQ(GetChildNode(root->GetownerDocument()), root);
    IXMLDOMNodePtr mixed = Parse(L"<a>text<!--note--><b/></a>");
    IXMLDOMNodePtr child = GetChildNode(mixed);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->GetnodeType(), NODE_COMMENT);
    EXPECT_EQ(GetChildNode(Parse(L"<a><b/>t</a>"))->GetnodeName(), L"b");
    EXPECT_FALSE(GetChildNode(Parse(L"<a/>")));
    EXPECT_FALSE(GetChildNode(nullptr));
    EXPECT_EQ(GetParentNode(child), mixed);
    EXPECT_FALSE(GetParentNode(nullptr));
}

TEST(XmlHelpersTest, SelectionsCountsAndTexts)
{
    IXMLDOMNodePtr root = Parse(L"<r><s>one</s><s>two</s><t>three</t></r>");
    EXPECT_EQ(GetNodeCountByName(root, L""), 3);
    EXPECT_EQ(GetNodeCountByName(root, L"s"), 2);
    EXPECT_EQ(GetNodeCountByName(root, L"none"), 0);
    EXPECT_EQ(GetNodeCountByName(nullptr, L"s"), 0);
    EXPECT_EQ(GetNodeCountByName(root, L"s[["), -1);
    EXPECT_TRUE(ExistNode(root, L"t"));
    EXPECT_FALSE(ExistNode(root, L"u"));
    EXPECT_FALSE(ExistNode(nullptr, L"t"));
    EXPECT_FALSE(SelectSingleNode(root, L"//["));
    EXPECT_FALSE(SelectNodes(nullptr, L"s"));
    EXPECT_EQ(SelectNodes(root, L"s")->Getlength(), 2);

    CString text = L"kept";
    EXPECT_FALSE(GetNodeTextByXPath(nullptr, L"s", text));
    EXPECT_EQ(text, L"kept");
    EXPECT_FALSE(GetNodeTextByXPath(root, L"u", text));
    EXPECT_EQ(text, L"");
    EXPECT_TRUE(GetNodeTextByXPath(root, L"s[2]", text));
    EXPECT_EQ(text, L"two");
    EXPECT_EQ(GetNodeText(root), L"onetwothree");
    EXPECT_EQ(GetNodeText(nullptr), L"");

    EXPECT_EQ(FindNodeByText(root, L"s", L"two"), root->selectSingleNode(L"s[2]"));
    EXPECT_FALSE(FindNodeByText(root, L"s", L"Two"));
    EXPECT_FALSE(FindNodeByText(root, L"u", L"two"));
}

TEST(XmlHelpersTest, PatientNamesInAnyScriptSurviveTheTextHelpers)
{
    // Greek and Japanese names, which no single ANSI code page holds together.
    const wchar_t* greek = L"\u03a0\u03b1\u03c0\u03b1\u03b4\u03cc\u03c0\u03bf\u03c5\u03bb\u03bf\u03c2^\u0393\u03b9\u03ce\u03c1\u03b3\u03bf\u03c2";
    const wchar_t* japanese = L"\u5c71\u7530^\u592a\u90ce=\u3084\u307e\u3060^\u305f\u308d\u3046";
    IXMLDOMNodePtr root = CreateXMLDocument(L"patients", TRUE);
    ASSERT_TRUE(AppendChildElement(root, L"name", greek, 0));
    ASSERT_TRUE(AppendChildElement(root, L"name", japanese, 0));
    base::SetSystemAnsiCodePage(1252);
    EXPECT_EQ(GetNodeText(root->selectSingleNode(L"name[1]")), CString(greek));
    CString text;
    EXPECT_TRUE(GetNodeTextByXPath(root, L"name[2]", text));
    EXPECT_EQ(text, CString(japanese));
    EXPECT_EQ(FindNodeByText(root, L"name", japanese), root->selectSingleNode(L"name[2]"));

    // The saved file holds them as UTF-8, and reads back the same.
    const fs::path file = ScratchFolder() / "names.xml";
    ASSERT_TRUE(SaveOwnerDocument(root, CString(file.wstring())));
    EXPECT_EQ(testkit::RunTool("xmllint --noout " + testkit::Quote(file)), 0);
    std::string out;
    testkit::RunTool("xmllint --xpath 'string(/patients/name[2])' " + testkit::Quote(file), &out);
    EXPECT_EQ(out.substr(0, 6), "\xe5\xb1\xb1\xe7\x94\xb0");
    IXMLDOMDocumentPtr again = CreateEmptyXMLDocument(FALSE);
    ASSERT_TRUE(LoadXMLFile(again, CString(file.wstring())));
    EXPECT_TRUE(FindNodeByText(again->GetdocumentElement(), L"name", greek));
}

TEST(XmlHelpersTest, NoDomErrorEscapesFromEmptyHandlesOrBadPaths)
{
    IXMLDOMNodePtr none;
    IXMLDOMNodePtr root = Parse(L"<r><a/></r>");
    CString text = L"kept";
    EXPECT_NO_THROW({
        EXPECT_FALSE(GetParentNode(none));
        EXPECT_FALSE(GetChildNode(none));
        EXPECT_FALSE(SelectSingleNode(root, L"//["));
        EXPECT_FALSE(SelectNodes(root, L"//["));
        EXPECT_FALSE(ExistNode(root, L"//["));
        EXPECT_EQ(GetNodeCountByName(root, L"//["), -1);
        EXPECT_EQ(GetNodeCountByName(none, L""), 0);
        EXPECT_FALSE(GetNodeTextByXPath(none, L"a", text));
        EXPECT_FALSE(SetNodeTextByXPath(none, L"a", L"x", TRUE));
        EXPECT_FALSE(FindNodeByText(root, L"//[", L"x"));
        EXPECT_FALSE(GetAttribute(none, L"a", text));
        EXPECT_FALSE(SetAttribute(none, L"a", L"b"));
        EXPECT_FALSE(SetAttributeValue(root, L"missing", L"b"));
        EXPECT_FALSE(AppendChildElement(none, L"a", L"b", 0));
        EXPECT_FALSE(AppendChildElement(root, L"bad name", L"b", 0));
        EXPECT_FALSE(RemoveNode(none));
        EXPECT_FALSE(RemoveChildElements(none));
        EXPECT_FALSE(MergeChildElements(none, root, TRUE, TRUE));
        EXPECT_FALSE(CopyNodeInto(root, none, FALSE));
        EXPECT_FALSE(AddXMLDeclaration(nullptr));
        EXPECT_FALSE(GetOwnerDocument(none));
        EXPECT_FALSE(ReleaseOwnerDocument(none));
        EXPECT_TRUE(ReleaseXMLNode(none));
        EXPECT_FALSE(SaveOwnerDocument(none, L"/tmp/never.xml"));
    });
    EXPECT_EQ(text, CString());
    EXPECT_EQ(GetXmlLastError().Find(L"error code = "), 0);
}

TEST(XmlHelpersTest, SetNodeTextCreatesAnElementNamedByTheXPathOnlyWhenAsked)
{
    IXMLDOMNodePtr root = Parse(L"<r><a>1</a></r>");
    EXPECT_TRUE(SetNodeTextByXPath(root, L"a", L"2", FALSE));
    EXPECT_FALSE(SetNodeTextByXPath(root, L"b", L"3", FALSE));
    EXPECT_TRUE(SetNodeTextByXPath(root, L"b", L"3", TRUE));
    EXPECT_FALSE(SetNodeTextByXPath(nullptr, L"b", L"3", TRUE));
    EXPECT_EQ(root->Getxml(), L"<r><a>2</a><b>3</b></r>");
}

TEST(XmlHelpersTest, AppendChildElementTakesNamesAndValuesInPairs)
{
    struct Case {
        const char* what;
        int count;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {"no attributes, empty text", 0, L"<e/>"},
        {"one pair", 2, L"<e a=\"1\"/>"},
        {"a last name without value is ignored", 3, L"<e a=\"1\"/>"},
        {"a pair with an empty name is skipped", 4, L"<e a=\"1\"/>"},
        {"five pairs take ten strings", 10, L"<e a=\"1\" c=\"3\" d=\"4\" f=\"5\"/>"},
    };
    for (const Case& c : cases) {
        IXMLDOMNodePtr root = CreateXMLDocument(L"r", FALSE);
        IXMLDOMNodePtr element = AppendChildElement(root, L"e", L"", c.count, L"a", L"1", L"", L"2", L"c", L"3",
                                                    L"d", L"4", L"f", L"5");
        ASSERT_TRUE(element) << c.what;
        EXPECT_EQ(element->Getxml(), c.expected) << c.what;
        EXPECT_EQ(root->GetlastChild(), element) << c.what;
    }
    IXMLDOMNodePtr root = CreateXMLDocument(L"r", FALSE);
    EXPECT_EQ(AppendChildElement(root, L"n", -42, 0)->Getxml(), L"<n>-42</n>");
    EXPECT_EQ(AppendChildElement(root->GetownerDocument()->selectSingleNode(L"r"), L"t", L"a<b", 0)->Getxml(),
              L"<t>a&lt;b</t>");
    EXPECT_FALSE(AppendChildElement(nullptr, L"e", L"", 0));
    EXPECT_FALSE(AppendChildElement(root, L"bad name", L"", 0));
    EXPECT_EQ(GetXmlLastError().Find(L"error code = "), 0);
}

TEST(XmlHelpersTest, RemovingNodesAndChildElements)
{
    IXMLDOMNodePtr root = Parse(L"<r>t<a/><b/><!--c--></r>");
    EXPECT_TRUE(RemoveNode(root->selectSingleNode(L"a")));
    EXPECT_EQ(root->Getxml(), L"<r>t<b/><!--c--></r>");
    IXMLDOMNodePtr detached = root->GetownerDocument()->createElement(L"x");
    EXPECT_TRUE(RemoveNode(detached));
    EXPECT_FALSE(RemoveNode(nullptr));
    IXMLDOMNodePtr more = Parse(L"<r>t<a/><b><c/></b><!--c--></r>");
    EXPECT_TRUE(RemoveChildElements(more));
    EXPECT_EQ(more->Getxml(), L"<r>t<!--c--></r>");
    EXPECT_FALSE(RemoveChildElements(nullptr));
}

TEST(XmlHelpersTest, MergeChildElementsByTheirFlags)
{
    struct Case {
        BOOL removeExisting;
        BOOL appendWhenExisting;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {FALSE, FALSE, L"<t><a>old</a><c/><b>new</b></t>"},
        {TRUE, FALSE, L"<t><c/><b>new</b></t>"},
        {FALSE, TRUE, L"<t><a>old</a><c/><a k=\"1\">new</a><b>new</b></t>"},
        {TRUE, TRUE, L"<t><c/><a k=\"1\">new</a><b>new</b></t>"},
    };
    for (const Case& c : cases) {
        IXMLDOMNodePtr target = Parse(L"<t><a>old</a><c/></t>");
        IXMLDOMNodePtr source = Parse(L"<s><a k=\"1\">new</a>text<b>new</b></s>");
        EXPECT_TRUE(MergeChildElements(target, source, c.removeExisting, c.appendWhenExisting));
        EXPECT_EQ(target->Getxml(), c.expected) << c.removeExisting << c.appendWhenExisting;
        EXPECT_EQ(source->Getxml(), L"<s><a k=\"1\">new</a>text<b>new</b></s>");
    }
    EXPECT_FALSE(MergeChildElements(nullptr, Parse(L"<s/>"), TRUE, TRUE));
    EXPECT_FALSE(MergeChildElements(Parse(L"<t/>"), nullptr, TRUE, TRUE));
}

TEST(XmlHelpersTest, CopyNodeIntoReplacesTheFirstOfItsNameUnlessKept)
{
    IXMLDOMNodePtr source = Parse(L"<a k=\"2\"><x/></a>");
    IXMLDOMNodePtr target = Parse(L"<t><a k=\"1\"/><a k=\"0\"/></t>");
    IXMLDOMNodePtr copy = CopyNodeInto(target, source, FALSE);
    ASSERT_TRUE(copy);
    EXPECT_EQ(target->Getxml(), L"<t><a k=\"0\"/><a k=\"2\"><x/></a></t>");
    EXPECT_EQ(target->GetlastChild(), copy);
    EXPECT_TRUE(CopyNodeInto(target, source, TRUE));
    EXPECT_EQ(GetNodeCountByName(target, L"a"), 3);
    EXPECT_FALSE(CopyNodeInto(nullptr, source, TRUE));
    EXPECT_FALSE(CopyNodeInto(target, nullptr, TRUE));
}

TEST(XmlHelpersTest, OwnerDocumentReleasesLeaveHandlesUsable)
{
    IXMLDOMNodePtr root = CreateXMLDocument(L"r", FALSE);
    EXPECT_TRUE(ReleaseOwnerDocument(root));
    EXPECT_TRUE(ReleaseXMLNode(root));
    EXPECT_TRUE(ReleaseXMLNode(nullptr));
    EXPECT_FALSE(ReleaseOwnerDocument(nullptr));
    ASSERT_TRUE(root);
    EXPECT_TRUE(AppendChildElement(root, L"still", L"here", 0));
    EXPECT_EQ(GetOwnerDocument(root)->GetdocumentElement(), root);
    EXPECT_FALSE(GetOwnerDocument(nullptr));
}

TEST(XmlHelpersTest, LoadAndSaveFiles)
{
    const fs::path folder = ScratchFolder();
    const fs::path good = folder / "good.xml";
    std::ofstream(good) << "<r><a>1</a></r>";
    const fs::path bad = folder / "bad.xml";
    std::ofstream(bad) << "<r><a>1</r>";

    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    EXPECT_TRUE(LoadXMLFile(document, CString(good.wstring())));
    EXPECT_EQ(document->GetdocumentElement()->Getxml(), L"<r><a>1</a></r>");
    EXPECT_FALSE(LoadXMLFile(document, CString((folder / "missing.xml").wstring())));
    EXPECT_FALSE(LoadXMLFile(nullptr, CString(good.wstring())));
    EXPECT_FALSE(LoadXMLFile(document, CString(bad.wstring())));
    EXPECT_NE(document->GetparseError().GeterrorCode(), S_OK);

    // A read-only file is saved over and stays read-only.
    const fs::path locked = folder / "locked.xml";
    std::ofstream(locked) << "<old/>";
    ASSERT_TRUE(SetFileAttributes(CString(locked.wstring()), FILE_ATTRIBUTE_READONLY));
    IXMLDOMNodePtr root = CreateXMLDocument(L"new", FALSE);
    EXPECT_TRUE(SaveOwnerDocument(root, CString(locked.wstring())));
    EXPECT_EQ(ReadBytes(locked), "<new/>");
    EXPECT_TRUE(GetFileAttributes(CString(locked.wstring())) & FILE_ATTRIBUTE_READONLY);

    EXPECT_FALSE(SaveXMLFile(nullptr, CString(locked.wstring())));
    EXPECT_FALSE(SaveOwnerDocument(root, CString((folder / "no such folder" / "x.xml").wstring())));
    EXPECT_EQ(GetXmlLastError().Find(L"error code = "), 0);
}

} // namespace xmlhelperstest
