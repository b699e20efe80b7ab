// The rich edit control: the edit family's messages, and the stream-in of plain text or RTF.
#include "ui/CommonControls.h"
#include "ui/RichEditCtrl.h"
#include "ui/RtfText.h"
#include "ui/detail/ControlState.h"

#include <QPlainTextEdit>
#include <QTextCursor>

#include <string>

namespace ui::detail {

namespace rich_edit {

// Every byte the caller's callback gives, until it reads none or reports an error.
bool ReadStream(EDITSTREAM& stream, std::string& bytes)
{
    // Without a callback nothing is read, and StreamIn leaves the control's text alone.
    if (stream.pfnCallback == nullptr)
        return false;
    BYTE buffer[4096];
    for (;;) {
        // Reset on every turn, so a callback that leaves it unset ends the stream instead of
        // repeating the last count.
        LONG read = 0;
        stream.dwError = stream.pfnCallback(stream.dwCookie, buffer, static_cast<LONG>(sizeof buffer), &read);
        if (stream.dwError != 0)
            return false;
        if (read <= 0)
            return true;
        // The count is capped at the buffer's size: a callback reporting 5000 adds 4096 bytes.
        bytes.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(std::min<LONG>(read, sizeof buffer)));
    }
}

QTextCharFormat FormatOf(const RtfRun& run, const QFont& base)
{
    QTextCharFormat format;
    format.setFont(base);
    // Weight and slant are set either way, so a bold or italic base font does not show through
    // plain runs.
    format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(run.italic);
    // RTF sizes are in half points, so 24 gives 12 points; without a positive size the base font's
    // stays.
    if (run.halfPoints > 0)
        format.setFontPointSize(run.halfPoints / 2.0);
    return format;
}

LRESULT StreamIn(QPlainTextEdit* edit, UINT format, EDITSTREAM* stream)
{
    if (stream == nullptr)
        return 0;
    std::string bytes;
    // The whole stream is read before the control is touched, so an error midway keeps the old
    // content; the caller finds the code in dwError.
    if (!ReadStream(*stream, bytes))
        return 0;
    long count = 0;
    if ((format & SF_RTF) != 0) {
        const std::vector<RtfRun> runs = ReadRtf(bytes);
        edit->clear();
        QTextCursor cursor(edit->document());
        for (const RtfRun& run : runs) {
            cursor.insertText(QString::fromStdWString(run.text), FormatOf(run, edit->font()));
            count += static_cast<long>(run.text.size());
        }
    } else {
        const QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
        edit->setPlainText(text);
        // Counts characters after decoding, not bytes: a two-byte é adds 1.
        count = static_cast<long>(text.size());
    }
    edit->moveCursor(QTextCursor::Start);
    return count;
}

} // namespace rich_edit

LRESULT RichEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == EM_STREAMIN) {
        WindowObj* w = FindWindowObj(hwnd);
        // The cast gives null for a widget of another kind, and the message then returns 0.
        auto* edit = w != nullptr ? qobject_cast<QPlainTextEdit*>(w->widget.data()) : nullptr;
        if (edit == nullptr)
            return 0;
        return rich_edit::StreamIn(edit, static_cast<UINT>(wParam), reinterpret_cast<EDITSTREAM*>(lParam));
    }
    return EditProc(hwnd, msg, wParam, lParam);
}

} // namespace ui::detail
