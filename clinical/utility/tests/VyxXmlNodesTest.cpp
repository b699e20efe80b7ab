#include "utility/VyxXml.h"

#include "common/VyxResult.h"

#include <gtest/gtest.h>

namespace {

CString Comment(const VyxXml& xml) { return xml.GetLogData().strComment; }

}  // namespace

TEST(VyxXmlNodes, ClosedObjectWarnsAndGivesEmptyResults)
{
    VyxXml xml;
    EXPECT_FALSE(xml.GetNode2(L"R", 0));
    EXPECT_EQ(Comment(xml), CString(L"XML is not opened"));
    EXPECT_EQ(xml.GetNodeCount2(nullptr, L"R"), -1);
    EXPECT_FALSE(xml.AddNode2(L"R", L"x", 0));
    CString text(L"old");
    xml.GetChildNodeText2(nullptr, L"R", text, 0);
    EXPECT_TRUE(text.IsEmpty());
}

TEST(VyxXmlNodes, PathsAreWalkedAndCreatedOncePerStep)
{
    VyxXml xml;
    ASSERT_EQ(xml.New(), 1);
    ASSERT_EQ(xml.CreateRoot2(L"R"), 1);
    IXMLDOMNodePtr root = xml.GetNode2(L"R", 0);
    ASSERT_TRUE(root);
    EXPECT_FALSE(xml.GetNode2(L"R", 1));
    EXPECT_EQ(Comment(xml), CString(L"Order is not valid"));
    EXPECT_EQ(xml.GetLogData().strLog, VyxResult::GetResultString(-102));

    IXMLDOMNodePtr b = xml.AddChildNode2(root, L"A/B", L"x", 0);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->GetnodeName(), CString(L"B"));
    EXPECT_EQ(xml.GetNodeCount2(root, L"A"), 1);
    // The same path again finds the elements instead of adding.
    xml.AddChildNode2(root, L"A/B", L"y", 0);
    EXPECT_EQ(xml.GetNodeCount2(root, L"A/B"), 1);
    // A running index adds one sibling per number, in order.
    xml.AddChildNode2(root, L"A/B", L"z", 1);
    EXPECT_EQ(xml.GetNodeCount2(root, L"A/B"), 2);
    CString text;
    xml.GetChildNodeText2(root, L"A/B", text, 0);
    EXPECT_EQ(text, CString(L"y"));
    xml.GetChildNodeText2(root, L"A/B", text, 1);
    EXPECT_EQ(text, CString(L"z"));
    // A null text empties the element.
    xml.AddChildNode2(root, L"A/B", nullptr, 0);
    xml.GetChildNodeText2(root, L"A/B", text, 0);
    EXPECT_TRUE(text.IsEmpty());
    // Paths from the document.
    EXPECT_TRUE(xml.AddNode2(L"R/C", L"c", 0));
    xml.GetChildNodeText2(nullptr, L"R/C", text, 0);
    EXPECT_EQ(text, CString(L"c"));
    // An empty step is neither found nor made.
    EXPECT_FALSE(xml.AddChildNode2(root, L"/D", L"d", 0));
    EXPECT_EQ(xml.GetLogType(), Vyx_LOG_ERROR);
    EXPECT_EQ(Comment(xml), CString(L"AddChildNode"));
    EXPECT_FALSE(xml.AddNode2(L"", L"d", 0));
    EXPECT_EQ(Comment(xml), CString(L"AddNode"));
    VyxXml::SafeRelease(root);
    EXPECT_FALSE(root);
}

TEST(VyxXmlNodes, TextsAndAttributesAreSetFoundOrCreated)
{
    VyxXml xml;
    ASSERT_EQ(xml.Load2(L"<R><P a='1'>t</P></R>"), 1);
    IXMLDOMNodePtr root = xml.GetNode2(L"R", 0);
    CString value;
    xml.GetChildNodeAttribute2(root, L"P", L"a", value, 0);
    EXPECT_EQ(value, CString(L"1"));
    xml.GetChildNodeAttribute2(root, L"P", L"missing", value, 0);
    EXPECT_TRUE(value.IsEmpty());
    xml.SetChildNodeAttribute2(root, L"P", L"a", L"2", 0);
    xml.SetChildNodeAttribute2(root, L"Q", L"b", L"3", 0);
    xml.GetChildNodeAttribute2(root, L"P", L"a", value, 0);
    EXPECT_EQ(value, CString(L"2"));
    xml.GetChildNodeAttribute2(root, L"Q", L"b", value, 0);
    EXPECT_EQ(value, CString(L"3"));
    xml.SetChildNodeText2(root, L"P", L"u", 0);
    xml.SetChildNodeText2(root, L"S", L"s", 0);
    _bstr_t out;
    xml.GetChildNodeText(root, _bstr_t(L"P"), out, 0);
    EXPECT_EQ(CString(static_cast<const wchar_t*>(out)), CString(L"u"));
    xml.GetChildNodeText2(root, L"S", value, 0);
    EXPECT_EQ(value, CString(L"s"));
    // A text node holds no attributes: an error entry and an empty text.
    IXMLDOMNodePtr text = xml.GetChildNode2(root, L"S/text()", 0);
    ASSERT_TRUE(text);
    value = L"old";
    xml.GetNodeAttribute2(text, L"a", value);
    EXPECT_TRUE(value.IsEmpty());
    EXPECT_EQ(Comment(xml), CString(L"GetNodeAttribute"));
}

TEST(VyxXmlNodes, RemovalTakesMatchesOrAllChildren)
{
    VyxXml xml;
    ASSERT_EQ(xml.Load2(L"<R><A/><A/><A/><B><C/><C/></B></R>"), 1);
    IXMLDOMNodePtr root = xml.GetNode2(L"R", 0);
    xml.RemoveChildNodeAll2(root, L"A");
    EXPECT_EQ(xml.GetNodeCount2(root, L"A"), 0);
    EXPECT_EQ(xml.GetNodeCount2(root, L"B/C"), 2);
    xml.RemoveChildNodeAll(xml.GetChildNode2(root, L"B", 0));
    EXPECT_EQ(xml.GetNodeCount2(root, L"B/C"), 0);
    EXPECT_EQ(xml.GetNodeCount2(root, L"B"), 1);
    xml.RemoveChildNodeAll(IXMLDOMNodePtr());
    EXPECT_EQ(Comment(xml), CString(L"RemoveChildNodeAll"));
}
