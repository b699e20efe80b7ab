// The node operations of the XML document as one table: each case starts from a document,
// acts, and is checked by its result, the last log entry and, once saved, by xmllint (the
// document well formed, XPath counts and texts as the case expects).
#include "utility/VyxXml.h"

#include "SaltrekTestSupport.h"

#include "common/VyxResult.h"

#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using saltrektest::Narrow;

std::string Name(const IXMLDOMNodePtr& node) { return node ? Narrow(node->GetnodeName()) : "(none)"; }

std::string Text2(const IXMLDOMNodePtr& node)
{
    CString text;
    VyxXml::GetNodeText2(node, text);
    return Narrow(text);
}

struct Case {
    const char* what;
    // The document: loaded from this text; "root" is New and CreateRoot R; "new" is New only;
    // "closed" is an object never opened.
    const wchar_t* start;
    std::function<std::string(VyxXml&)> act;
    std::string result;
    // The last log entry's comment ("" for none), when checked.
    const char* lastComment;
    // xmllint answers on the saved document.
    std::vector<std::pair<std::string, std::string>> xpaths;
};

const char* kNone = "";
const char* kAnyEntry = nullptr;

void Prepare(VyxXml& xml, const wchar_t* start)
{
    const std::wstring kind = start;
    if (kind == L"closed")
        return;
    if (kind == L"root") {
        ASSERT_EQ(xml.New(), 1);
        ASSERT_EQ(xml.CreateRoot2(L"R"), 1);
    } else if (kind == L"new") {
        ASSERT_EQ(xml.New(), 1);
    } else {
        ASSERT_EQ(xml.Load2(start), 1);
    }
}

IXMLDOMNodePtr Root(VyxXml& xml) { return xml.GetNode2(L"*", 0); }

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        // Navigation and reading.
        {"document node and its children by position", L"root",
         [](VyxXml& x) {
             IXMLDOMNodePtr document = x.GetRootNode();
             return Name(document) + " " + std::to_string(x.GetChildCount(document)) + " " + Name(x.GetNode(0)) +
                    " " + Name(x.GetNode(1)) + " " + Name(x.GetNode2(L"R", 0));
         },
         "#document 2 xml R R", kNone, {{"count(/R)", "1"}}},
        {"a query matching nothing", L"<R><A>a</A></R>",
         [](VyxXml& x) {
             CString text(L"old");
             x.GetChildNodeText2(Root(x), L"Missing", text, 0);
             return Name(x.GetChildNode2(Root(x), L"Missing", 0)) + " [" + Narrow(text) + "]";
         },
         "(none) []", "Order is not valid", {}},
        {"children by position: one past the end, the last", L"<R><A/><B/>tail</R>",
         [](VyxXml& x) {
             IXMLDOMNodePtr root = Root(x);
             const std::string past = Name(x.GetChildNode(root, 3L));
             return past + " " + Name(x.GetChildNode(root, 2L)) + " " + Name(x.GetChildNode(root, -1L));
         },
         "(none) #text (none)", "Order is not valid", {}},
        {"counts and parents", L"<R><A><B/><B/></A><A/></R>",
         [](VyxXml& x) {
             IXMLDOMNodePtr a = x.GetChildNode2(Root(x), L"A", 0);
             return std::to_string(x.GetNodeCount2(L"R/A")) + " " + std::to_string(x.GetNodeCount2(a, L"B")) + " " +
                    std::to_string(x.GetNodeCount(nullptr, _bstr_t(L"R/A/B"))) + " " +
                    std::to_string(x.GetChildCount(a)) + " " + std::to_string(x.IsHasChildren(a)) + " " +
                    std::to_string(x.IsHasChildren(x.GetChildNode2(Root(x), L"A", 1))) + " " +
                    Name(x.GetParentNode(a)) + " " + Name(x.GetParentNode(nullptr)) + " " +
                    std::to_string(x.GetNodeCount2(L"R[")) ;
         },
         "2 2 2 2 -1 0 R (none) -1", "GetNodeCount", {}},
        {"markup, names and texts found by query", L"<R><A k='v'>a<B>b</B></A></R>",
         [](VyxXml& x) {
             CString markup, text, name, value;
             x.GetNodeXML2(L"R/A/B", markup, 0);
             x.GetNodeText2(L"R/A", text, 0);
             VyxXml::GetNodeName2(x.GetNode2(L"R/A", 0), name);
             x.GetNodeAttribute2(L"R/A", L"k", value, 0);
             _bstr_t plain;
             x.GetChildNodeXML(Root(x), _bstr_t(L"A/B/text()"), plain, 0);
             return Narrow(markup) + " " + Narrow(text) + " " + Narrow(name) + " " + Narrow(value) + " " +
                    Narrow(CString(static_cast<const wchar_t*>(plain)));
         },
         "<B>b</B> ab A v b", kNone, {}},
        {"attributes: missing, then asked of a text node", L"<R><A>t</A></R>",
         [](VyxXml& x) {
             IXMLDOMNodePtr a = x.GetChildNode2(Root(x), L"A", 0);
             CString missing(L"old");
             x.GetNodeAttribute2(a, L"k", missing);
             const std::string quiet = x.IsLogValid() ? "entry" : "quiet";
             IXMLDOMNodePtr text = x.GetChildNode2(a, L"text()", 0);
             _bstr_t plain(L"kept");
             x.GetNodeAttribute(text, _bstr_t(L"k"), plain);
             CString two(L"old");
             x.GetNodeAttribute2(text, L"k", two);
             return "[" + Narrow(missing) + "] " + quiet + " " + Narrow(CString(static_cast<const wchar_t*>(plain))) +
                    " [" + Narrow(two) + "]";
         },
         "[] quiet kept []", "GetNodeAttribute", {}},
        {"reading an empty node", L"<R/>",
         [](VyxXml& x) {
             CString a(L"x"), b(L"x"), c(L"x"), d(L"x");
             VyxXml::GetNodeName2(nullptr, a);
             VyxXml::GetNodeText2(nullptr, b);
             VyxXml::GetNodeXML2(nullptr, c);
             x.GetNodeAttribute2(nullptr, L"k", d);
             return "[" + Narrow(a + b + c + d) + "]" + (x.IsLogValid() ? " entry" : "");
         },
         "[]", kNone, {}},
        {"a closed object", L"closed",
         [](VyxXml& x) {
             VyxXml other;
             other.Load2(L"<R/>");
             IXMLDOMNodePtr foreign = other.GetNode2(L"R", 0);
             return std::to_string(x.GetNodeCount2(L"R")) + " " + std::to_string(x.GetNodeCount2(foreign, L"R")) +
                    " " + std::to_string(x.GetNodeCount2(nullptr, L"R")) + " " +
                    std::to_string(x.GetChildCount(foreign)) + " " + Name(x.GetRootNode()) + " " +
                    Name(x.GetNode(0L)) + " " + Name(x.AddNode2(L"R", L"x", 0));
         },
         "-1 0 -1 0 (none) (none) (none)", "XML is not opened", {}},

        // Writing and paths.
        {"a missing child made under the root", L"root",
         [](VyxXml& x) {
             IXMLDOMNodePtr added = x.AddChildNode2(Root(x), L"Display", nullptr, 0);
             return Name(added) + " [" + Text2(added) + "]";
         },
         "Display []", "Order is not valid", {{"count(/R/Display)", "1"}, {"name(/R/*[last()])", "Display"}}},
        {"a two-step path under a node without children", L"<R><N/></R>",
         [](VyxXml& x) { return Text2(x.AddChildNode2(x.GetNode2(L"R/N", 0), L"A/B", L"x", 0)); },
         "x", "Order is not valid", {{"string(/R/N/A/B)", "x"}, {"count(//B)", "1"}}},
        {"an index past the matches adds one more", L"<R><A>first</A></R>",
         [](VyxXml& x) { return Text2(x.AddChildNode2(Root(x), L"A", L"x", 1)); },
         "x", "Order is not valid", {{"count(/R/A)", "2"}, {"string(/R/A[2])", "x"}}},
        {"an existing end node keeps its element children", L"<R><A>old<C>c</C></A></R>",
         [](VyxXml& x) {
             IXMLDOMNodePtr a = x.AddChildNode2(Root(x), L"A", L"new", 0);
             x.AddNode2(L"R/A", L"newer", 0);
             return Name(a);
         },
         "A", kNone, {{"count(/R/A/C)", "1"}, {"string(/R/A/C)", "c"}, {"string(/R/A/text())", "newer"},
                      {"count(/R/A/text())", "1"}}},
        {"an empty path: the given node, or an error from the document", L"<R><A/></R>",
         [](VyxXml& x) {
             IXMLDOMNodePtr a = x.GetNode2(L"R/A", 0);
             const std::string given = Name(x.AddChildNode2(a, L"", L"t", 0));
             return given + " " + Name(x.AddNode2(L"", L"t", 0));
         },
         "A (none)", "AddNode", {{"string(/R/A)", "t"}}},
        {"a leading slash", L"<R/>",
         [](VyxXml& x) { return Name(x.AddChildNode2(Root(x), L"/D", L"d", 0)); },
         "(none)", "AddChildNode", {{"count(//D)", "0"}}},
        {"a path made from an empty document", L"new",
         [](VyxXml& x) { return Name(x.AddNode(_bstr_t(L"R/A"), _bstr_t(L"a"), 0)); },
         "A", "Order is not valid", {{"string(/R/A)", "a"}}},
        {"a first step that cannot be added", L"<X/>",
         [](VyxXml& x) { return Name(x.AddNode2(L"R/A", L"a", 0)); },
         "(none)", "AddNode", {{"count(/X/*)", "0"}}},
        {"new elements in the parent's namespace", L"<p:R xmlns:p='urn:p'><D xmlns='urn:d'/></p:R>",
         [](VyxXml& x) {
             IXMLDOMNodePtr root = x.GetNode(0L);
             x.AddChildNode2(root, L"A", L"a", 0);
             x.AddChildNode2(x.GetChildNode(root, 0L), L"B", L"b", 0);
             return Name(root);
         },
         "p:R", kAnyEntry,
         {{"count(/*/*[namespace-uri()=\"urn:p\"])", "1"}, {"count(//*[local-name()=\"B\" and namespace-uri()=\"urn:d\"])", "1"}}},
        {"attributes set, added, or refused without a document", L"<R><A k='1'/></R>",
         [](VyxXml& x) {
             IXMLDOMNodePtr a = x.GetNode2(L"R/A", 0);
             x.SetNodeAttribute2(a, L"k", L"2");
             x.SetNodeAttribute(a, _bstr_t(L"n"), _bstr_t(L"3"));
             x.SetNodeAttribute2(L"R/B", L"m", L"4", 0);
             VyxXml bare;
             bare.SetNodeAttribute2(a, L"k", L"5");  // present: set without a document
             bare.SetNodeAttribute2(a, L"z", L"6");
             return Narrow(bare.GetLogData().strComment);
         },
         "SetNodeAttribute", kAnyEntry,
         {{"string(/R/A/@k)", "5"}, {"string(/R/A/@n)", "3"}, {"string(/R/B/@m)", "4"}, {"count(/R/A/@z)", "0"}}},
        {"texts set at paths, found or made", L"<R><A>a<C/></A></R>",
         [](VyxXml& x) {
             x.SetChildNodeText2(Root(x), L"A", L"changed", 0);  // the whole content, as set
             x.SetChildNodeText2(Root(x), L"S/T", L"made", 0);
             x.SetNodeText2(L"R/U", L"u", 0);
             x.SetNodeText(_bstr_t(L"R/U"), _bstr_t(L"again"), 0);
             return std::string("done");
         },
         "done", kAnyEntry,
         {{"string(/R/A)", "changed"}, {"count(/R/A/C)", "0"}, {"string(/R/S/T)", "made"}, {"string(/R/U)", "again"}}},
        {"removing single nodes", L"<R><A/><A/><B><C/></B></R>",
         [](VyxXml& x) {
             x.RemoveNode2(L"R/A", 1);
             x.RemoveChildNode2(x.GetNode2(L"R/B", 0), L"C", 0);
             x.RemoveNode(IXMLDOMNodePtr());
             x.RemoveNode(x.GetRootNode());  // the document has no parent: nothing
             return std::string("done");
         },
         "done", kNone, {{"count(/R/A)", "1"}, {"count(/R/B/*)", "0"}}},
        {"removing all children and all matches", L"<R><A/><A/><A/><B><C/>t</B></R>",
         [](VyxXml& x) {
             x.RemoveChildNodeAll(x.GetNode2(L"R/B", 0));
             x.RemoveNodeAll2(L"R/A");
             return std::to_string(x.GetNodeCount2(L"R/*"));
         },
         "1", kNone, {{"count(/R/A)", "0"}, {"count(/R/B/node())", "0"}}},
        {"matches under other parents stop the removal", L"<R><A/><B><A/></B></R>",
         [](VyxXml& x) {
             x.RemoveChildNodeAll2(Root(x), L".//A");
             return std::to_string(x.GetNodeCount2(L"//A"));
         },
         "2", "RemoveChildNodeAll", {{"count(//A)", "2"}}},
    };
    return cases;
}

TEST(VyxXmlNodes, TableOfCases)
{
    const auto dir = saltrektest::Scratch("nodes_table");
    int number = 0;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        VyxXml xml;
        Prepare(xml, c.start);
        xml.ClearLog();
        EXPECT_EQ(c.act(xml), c.result);
        if (c.lastComment) {
            EXPECT_EQ(Narrow(xml.GetLogData().strComment), std::string(c.lastComment));
        }
        if (std::wstring(c.start) == L"closed")
            continue;
        const auto file = dir / ("case" + std::to_string(++number) + ".xml");
        ASSERT_EQ(xml.SaveAs(saltrektest::Wide(file)), 1);
        std::string out;
        EXPECT_EQ(testkit::RunTool("xmllint --noout " + testkit::Quote(file), &out), 0) << out;
        for (const auto& [expression, expected] : c.xpaths)
            EXPECT_EQ(saltrektest::XPath(file, expression), expected) << expression;
    }
}

TEST(VyxXmlNodes, RemoveNodeAllOnAClosedObjectWarns)
{
    VyxXml xml;
    xml.RemoveNodeAll2(L"R");
    EXPECT_EQ(xml.GetLogData().strComment, CString(L"XML is not opened"));
    EXPECT_EQ(xml.GetLogData().strLog, VyxResult::GetResultString(-103));
    xml.RemoveChildNodeAll(IXMLDOMNodePtr(), _bstr_t(L"A"));
    EXPECT_EQ(xml.GetLogData().strComment, CString(L"RemoveChildNodeAll"));
    EXPECT_EQ(xml.GetLogType(), Vyx_LOG_ERROR);
}

} // namespace
