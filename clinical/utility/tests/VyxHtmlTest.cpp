#include "utility/VyxHtml.h"
#include "utility/VyxHtmlSelection.h"

#include "SaltrekTestSupport.h"

#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using saltrektest::Narrow;
using saltrektest::Wide;

namespace {

// The tree as text: type, tag and children, e.g. 2:p(0:,3:/p).
std::string Shape(const VyxHtmlElement* e)
{
    std::string out = std::to_string(e->GetType()) + ":" + Narrow(e->GetTagName());
    if (e->GetChildCount() > 0) {
        out += "(";
        for (int i = 0; i < e->GetChildCount(); ++i)
            out += (i ? "," : "") + Shape(e->GetChild(i));
        out += ")";
    }
    return out;
}

std::string RootShape(VyxHtml& html)
{
    std::string out;
    for (int i = 0; i < html.GetRoot()->GetChildCount(); ++i)
        out += (i ? "," : "") + Shape(html.GetRoot()->GetChild(i));
    return out;
}

} // namespace

TEST(VyxHtml, TreesOfTokens)
{
    const struct {
        const wchar_t* text;
        const char* shape;
    } cases[] = {
        {L"<p class=\"a\">x</p>", "2:p(0:,3:/p)"},
        {L"<br />", "4:br"},
        {L"<br/>", "2:br/"},
        {L"<div><br>t</div>", "2:div(4:br(0:),3:/div)"},
        {L"<!DOCTYPE html><html></html>", "2:!DOCTYPE(2:html(3:/html))"},
        {L"<!-- c --><b>x</b>", "1:!--,2:b(0:,3:/b)"},
        {L"<a><b><c></a>", "2:a(4:b(4:c),3:/a)"},
        // An end tag that closes nothing stays a child of the element it stands in.
        {L"<p>x</q>y</p>", "2:p(0:,3:/q,0:,3:/p)"},
        {L"</q>text", "3:/q,0:"},
        {L"a < b", "0:,2:"},
        {L"", ""},
    };
    for (const auto& c : cases) {
        VyxHtml html;
        html.Load(c.text);
        EXPECT_EQ(RootShape(html), c.shape) << Narrow(c.text);
        EXPECT_EQ(html.GetRoot()->GetFullText(), CString(c.text));
    }
}

TEST(VyxHtml, AttributesAndRebuilding)
{
    const struct {
        const wchar_t* tag;
        const wchar_t* name;
        const char* value;
    } cases[] = {
        {L"<p class=\"a\">", L"class", "a"},
        {L"<a href=x.htm>", L"href", "x.htm"},
        {L"<a HREF = \"y z\" id=k>", L"href", "y z"},
        {L"<a HREF = \"y z\" id=k>", L"id", "k"},
        {L"<input disabled value=\"1\">", L"value", "1"},
        {L"<p>", L"class", ""},
    };
    for (const auto& c : cases) {
        VyxHtml html;
        html.Load(c.tag);
        VyxHtmlElement* e = html.GetRoot()->GetChild(0);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(Narrow(e->GetAttribute(c.name)), c.value) << Narrow(c.tag);
    }

    VyxHtml html;
    html.Load(L"<p class=\"a\">x</p>");
    VyxHtmlElement* p = html.FindElement(L"p", 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetAttributeAt(0)->strValue, CString(L"\"a\""));
    p->SetAttribute(L"class", L"b", TRUE);
    EXPECT_EQ(p->GetHtmlText(), CString(L"<p class=\"b\">"));
    p->SetAttribute(L"id", L"i", TRUE);
    EXPECT_EQ(p->GetHtmlText(), CString(L"<p class=\"b\" id=\"i\">"));
    p->DeleteAttribute(L"CLASS", TRUE);
    EXPECT_EQ(p->GetHtmlText(), CString(L"<p id=\"i\">"));

    // Unquoted values and bare names survive a rebuild.
    html.Load(L"<input type=checkbox checked name=\"n\" />");
    VyxHtmlElement* input = html.GetRoot()->GetChild(0);
    input->SetAttribute(L"name", L"m", TRUE);
    EXPECT_EQ(input->GetHtmlText(), CString(L"<input type=checkbox checked name=\"m\"/>"));

    input->UpdateElement(FALSE);
    EXPECT_EQ(input->GetType(), VyxHTML_SINGLE);
    EXPECT_EQ(input->GetAttribute(L"type"), CString(L"checkbox"));

    input->SetHtmlText(L"");
    EXPECT_EQ(input->GetType(), VyxHTML_TEXT);
    EXPECT_EQ(input->GetTagName(), CString(L""));
    EXPECT_EQ(input->GetFullText(), CString(L""));
}

TEST(VyxHtml, PathsSelectionsAndInsertion)
{
    const wchar_t* page = L"<html><body><p>1</p><div><p>in</p></div><p>2</p></body></html>";
    VyxHtml html;
    html.Load(page);
    const struct {
        const wchar_t* path;
        int index;
        const char* text;
    } finds[] = {
        {L"html/body/p", 1, "<p>2</p>"},
        {L"html//body/p", 0, "<p>1</p>"},
        {L"/html/body/div/p", 0, "<p>in</p>"},
        {L"html/body/p", 2, nullptr},
        {L"html/head/p", 0, nullptr},
        {L"", 0, nullptr},
    };
    for (const auto& f : finds) {
        VyxHtmlElement* e = html.FindElement(f.path, f.index);
        EXPECT_EQ(e ? Narrow(e->GetFullText()) : "(none)", f.text ? f.text : "(none)") << Narrow(f.path);
    }

    VyxHtmlElement* body = html.FindElement(L"html/body", 0);
    VyxHtmlSelection selection;
    EXPECT_EQ(body->SelectChild(L"P", &selection), 2);
    selection.DeleteElement(0);
    EXPECT_EQ(selection.GetCount(), 1);
    EXPECT_EQ(selection.GetElement(5), nullptr);
    EXPECT_EQ(Narrow(body->GetFullText()), "<body><div><p>in</p></div><p>2</p></body>");
    selection.DeleteElementAll();
    EXPECT_EQ(Narrow(body->GetFullText()), "<body><div><p>in</p></div></body>");

    // After Open an inserted child goes before the end tag; after Load, after it.
    const fs::path dir = saltrektest::Scratch("VyxHtmlInsert");
    std::ofstream(dir / "p.htm", std::ios::binary) << "<p>x</p>";
    VyxHtml opened;
    ASSERT_TRUE(opened.Open(Wide(dir / "p.htm")));
    opened.FindElement(L"p", 0)->AddChild_Html(L"<b>y</b>");
    EXPECT_EQ(Narrow(opened.GetRoot()->GetFullText()), "<p>x<b>y</b></p>");
    VyxHtml loaded;
    loaded.Load(L"<p>x</p>");
    loaded.FindElement(L"p", 0)->AddChild_Html(L"<b>y</b>");
    EXPECT_EQ(Narrow(loaded.GetRoot()->GetFullText()), "<p>x</p><b>y</b>");

    EXPECT_FALSE(opened.Open(Wide(dir / "missing.htm")));
    EXPECT_FALSE(opened.Save(L"/proc/nowhere/x.htm"));
}

// Open then Save gives the same bytes: CR LF line ends, Latin-1 and UTF-8 bytes, unclosed tags,
// stray end tags and markup that is no HTML at all.
TEST(VyxHtml, OpenAndSaveGiveTheBytesRead)
{
    const fs::path dir = saltrektest::Scratch("VyxHtmlRoundTrip");
    const std::string pages[] = {
        "<html>\r\n<body class=\"x\">\r\n<p>Gr\xfc\xdf" "e \xe9t\xe9</p>\r\n</body>\r\n</html>\r\n",
        "<p>caf\xc3\xa9 <br> <img src=a.png alt=\"x > y\"></p></q>\n\r\r\n",
        std::string("<<>>\0<!-->", 10) + "<a href=x.htm>link</b>" + std::string(3000, 'z'),
        "",
    };
    for (size_t i = 0; i < std::size(pages); ++i) {
        const fs::path in = dir / ("in" + std::to_string(i) + ".htm");
        const fs::path out = dir / ("sub" / fs::path("out" + std::to_string(i) + ".htm"));
        std::ofstream(in, std::ios::binary) << pages[i];
        VyxHtml html;
        ASSERT_TRUE(html.Open(Wide(in)));
        ASSERT_TRUE(html.Save(Wide(out)));
        std::string output;
        EXPECT_EQ(testkit::RunTool("cmp " + testkit::Quote(in) + " " + testkit::Quote(out), &output), 0)
            << i << ": " << output;
    }
}
