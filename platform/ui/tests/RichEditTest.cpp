// RTF read into formatted runs, and the rich edit control that streams it in.
#include "ui/RichEditCtrl.h"
#include "ui/RtfText.h"
#include "ui/Wnd.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

#include <string>

namespace {

std::string Utf8(const std::wstring& text) { return QString::fromStdWString(text).toStdString(); }

// Compares the plain text of whole RTF snippets, covering escapes, skipped groups and damaged
// input.
TEST(RtfText, TextEscapesAndSkippedGroups)
{
    const std::pair<const char*, const char*> cases[] = {
        {"{\\rtf1 one\\par two\\line three}", "one\ntwo\nthree"},
        {"{\\rtf1 \\{braces\\} and \\\\ slash}", "{braces} and \\ slash"},
        {"{\\rtf1 caf\\'e9 \\'80}", "caf\u00e9 \u20ac"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}\\f0 shown}", "shown"},
        {"{\\rtf1 a{\\*\\generatorx Writer 1.0;}b{\\*\\unknown {nested} text}c}", "abc"},
        {"{\\rtf1 {\\info{\\title T}}x{\\pict 89504e47}y}", "xy"},
        {"{\\rtf1 \\u8364?\\u-3913? \\uc0\\u945 x}", "\u20ac\uf0b7 \u03b1x"},
        {"{\\rtf1 line\r\nbreaks\n are\rignored}", "linebreaks areignored"},
        {"{\\rtf1 tab\\tab end\\emdash\\bullet}", "tab\tend\u2014\u2022"},
        {"{\\rtf1 UTF-8 \xc3\xa9t\xc3\xa9 and bad \xc3(}", "UTF-8 \u00e9t\u00e9 and bad \u00c3("},
        // Unbalanced and cut-off input: what can be read is read.
        {"}}}plain{{{", "plain"},
        {"{\\rtf1 open {\\b bold", "open bold"},
        {"{\\rtf1 cut\\'4", "cut4"},
        {"{\\rtf1 cut\\", "cut"},
        {"{\\rtf1 \\fs99999999999999 big}", "big"},
        {"", ""},
    };
    for (const auto& [rtf, text] : cases)
        EXPECT_EQ(Utf8(ui::RtfPlainText(ui::ReadRtf(rtf))), text) << rtf;
}

TEST(RtfText, BoldItalicAndSizeMakeRuns)
{
    // Closing a group restores the format from before it, so the text after "big" is plain at size
    // 20 again. \plain clears everything, and the negative size after it counts as 0.
    const std::vector<ui::RtfRun> runs =
        ui::ReadRtf("{\\rtf1\\fs20 plain {\\b bold {\\i both\\fs32 big}} \\i italic\\i0  \\b1\\b0 end\\plain\\fs-4 x}");
    struct RunCase {
        const char* text;
        bool bold, italic;
        int halfPoints;
    };
    // Sizes are in half points, so 20 means 10 points. Neighbouring text of equal format forms one
    // run: the space before \b1\b0 and the "end" after it become " end", because no bold text lies
    // between.
    const RunCase expected[] = {
        {"plain ", false, false, 20}, {"bold ", true, false, 20}, {"both", true, true, 20}, {"big", true, true, 32},
        {" ", false, false, 20},      {"italic", false, true, 20}, {" end", false, false, 20}, {"x", false, false, 0},
    };
    ASSERT_EQ(runs.size(), std::size(expected));
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(Utf8(runs[i].text), expected[i].text) << i;
        EXPECT_EQ(runs[i].bold, expected[i].bold) << i;
        EXPECT_EQ(runs[i].italic, expected[i].italic) << i;
        EXPECT_EQ(runs[i].halfPoints, expected[i].halfPoints) << i;
    }
}

// The data behind the stream callback. offset moves forward with each read, and a non-zero error
// makes every read fail.
struct Source {
    std::string bytes;
    size_t offset = 0;
    size_t chunk = 3;  // small reads: the control must ask again
    DWORD error = 0;
};

DWORD ReadSource(DWORD_PTR cookie, BYTE* buffer, LONG size, LONG* read)
{
    auto* source = reinterpret_cast<Source*>(cookie);
    if (source->error != 0)
        return source->error;
    // The smallest of the chunk, the bytes left and the room offered. Four bytes arrive as 3, then
    // 1, then 0, and the 0 marks the end of the data.
    const size_t count = std::min({source->chunk, source->bytes.size() - source->offset, static_cast<size_t>(size)});
    std::copy_n(source->bytes.data() + source->offset, count, buffer);
    source->offset += count;
    *read = static_cast<LONG>(count);
    return 0;
}

// Connects a Source to the control through the cookie, which carries its address, and returns the
// count reported by StreamIn.
long Stream(CRichEditCtrl& edit, int format, Source& source)
{
    EDITSTREAM stream;
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
    stream.pfnCallback = &ReadSource;
    return edit.StreamIn(format, stream);
}

TEST(RichEditCtrl, StreamsRtfAndTextIn)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"Parent", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    CRichEditCtrl edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_READONLY | WS_VSCROLL, CRect(10, 10, 390, 290), &parent, 4024));
    Source rtf{"{\\rtf1 Name: {\\b DOE}\\par {\\i\\fs40 Reading} \\{x\\}}"};
    // The count takes the paragraph break as one character: 9 for "Name: DOE", 1 for the break and
    // 11 for "Reading {x}". GetWindowText below writes the break as two.
    EXPECT_EQ(Stream(edit, SF_RTF, rtf), 21);
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(Utf8(std::wstring(text.GetString())), "Name: DOE\r\nReading {x}");

    // The formats reach the document: "DOE" bold, "Reading" italic at 20 points.
    QPlainTextEdit* shown = nullptr;
    // The inner widget is found by its text, so this works only after the stream has been read in.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* p = qobject_cast<QPlainTextEdit*>(w); p != nullptr && p->toPlainText().startsWith("Name: DOE"))
            shown = p;
    ASSERT_NE(shown, nullptr);
    auto formatAt = [shown](int position) {
        QTextCursor cursor(shown->document());
        // A cursor reports the format of the character before it, hence the + 1. Position 7 is the
        // "O" of "DOE", 12 the "a" of "Reading", and 20 the closing brace.
        cursor.setPosition(position + 1);
        return cursor.charFormat();
    };
    EXPECT_FALSE(formatAt(1).font().bold());
    EXPECT_TRUE(formatAt(7).font().bold());
    EXPECT_TRUE(formatAt(12).font().italic());
    EXPECT_EQ(formatAt(12).font().pointSizeF(), 20.0);
    EXPECT_FALSE(formatAt(20).font().italic());

    Source plain{"plain {text}\nsecond"};
    // As plain text the braces are ordinary characters: 12, plus 1 for the break, plus 6.
    EXPECT_EQ(Stream(edit, SF_TEXT, plain), 19);
    edit.GetWindowText(text);
    EXPECT_EQ(Utf8(std::wstring(text.GetString())), "plain {text}\r\nsecond");

    // A callback that fails leaves the content as it was.
    Source failing{"{\\rtf1 never}", 0, 3, 5};
    EXPECT_EQ(Stream(edit, SF_RTF, failing), 0);
    edit.GetWindowText(text);
    EXPECT_EQ(Utf8(std::wstring(text.GetString())), "plain {text}\r\nsecond");
    EDITSTREAM none;
    // Without a callback there is nothing to read, and the count is 0.
    EXPECT_EQ(edit.StreamIn(SF_RTF, none), 0);
    parent.DestroyWindow();
}

} // namespace
