// Single-line and multi-line edit controls: the messages of their family.
#include "ui/CommonControls.h"
#include "ui/detail/ControlState.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace ui::detail {

// Translates edit messages into calls on the Qt widget behind the window: a QLineEdit (e) for a
// single line or a QPlainTextEdit (p) for several. Messages shared by the controls are tried
// first, and what no case handles goes to DefWindowProcW.
LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowObj* w = FindWindowObj(hwnd);
    if (!w || !w->widget) return DefWindowProcW(hwnd, msg, wParam, lParam);
    if (const auto common = CommonControlMessage(*w, msg, wParam, lParam)) return *common;
    QWidget* q = w->widget;
    // The parent hears of focus changes after the edit has taken or given up the focus.
    if (msg == WM_SETFOCUS || msg == WM_KILLFOCUS) {
        const LRESULT result = DefWindowProcW(hwnd, msg, wParam, lParam);
        // The window is looked up again because handlers run during the focus change may have
        // destroyed it, which would leave w dangling.
        if (WindowObj* still = FindWindowObj(hwnd)) NotifyParent(*still, msg == WM_SETFOCUS ? EN_SETFOCUS : EN_KILLFOCUS);
        return result;
    }
    auto* e = qobject_cast<QLineEdit*>(q);
    auto* p = qobject_cast<QPlainTextEdit*>(q);
    switch (msg) {
    case EM_SETSEL: {
        // Going through the signed INT_PTR brings a start of -1 back as -1.
        const int a = static_cast<int>(static_cast<INT_PTR>(wParam)), bb = static_cast<int>(lParam);
        if (e) {
            if (a < 0) e->deselect();
            else {
                // Qt wants a length, not an end: start 2 and end 5 select 3 characters. A negative
                // end means the end of the text, so 0 and -1 select it whole.
                const int end = bb < 0 ? static_cast<int>(e->text().size()) : bb;
                e->setSelection(a, end - a);
            }
        } else if (p) {
            QTextCursor c = p->textCursor();
            c.setPosition(std::max(0, a));
            // KeepAnchor leaves the anchor at the start set just before, so the text between the
            // two becomes the selection.
            c.setPosition(bb < 0 ? static_cast<int>(p->toPlainText().size()) : bb, QTextCursor::KeepAnchor);
            p->setTextCursor(c);
        }
        return 0;
    }
    case EM_GETSEL: {
        int a = 0, bb = 0;
        if (e) {
            // QLineEdit reports a start of -1 without a selection, so the caret stands in for both
            // ends.
            a = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
            bb = e->hasSelectedText() ? e->selectionEnd() : a;
        } else if (p) {
            a = p->textCursor().selectionStart();
            bb = p->textCursor().selectionEnd();
        }
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(a);
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(bb);
        // The result holds only 16 bits for each end: position 70000 comes back as 4464. The
        // DWORDs behind wParam and lParam get the full values.
        return MAKELONG(static_cast<WORD>(a), static_cast<WORD>(bb));
    }
    case EM_REPLACESEL:
        if (e) e->insert(Q(reinterpret_cast<LPCWSTR>(lParam)));
        else if (p) p->insertPlainText(Q(reinterpret_cast<LPCWSTR>(lParam)));
        return 0;
    case EM_LIMITTEXT:
        // A limit of 0 stands for the default, 32767. The multi-line edit takes no limit and
        // reports 0x7FFFFFFE below.
        if (e) e->setMaxLength(wParam ? static_cast<int>(wParam) : 32767);
        return 0;
    case EM_GETLIMITTEXT: return e ? e->maxLength() : 0x7FFFFFFE;
    case EM_SETREADONLY:
        if (e) e->setReadOnly(wParam != 0);
        if (p) p->setReadOnly(wParam != 0);
        // The style bit follows the widget, so code that reads the window style sees the same
        // state.
        if (wParam) w->style |= ES_READONLY;
        else w->style &= ~ES_READONLY;
        return TRUE;
    // Blocks are paragraphs: "a\nb" counts 2, and a long line that wraps still counts 1.
    case EM_GETLINECOUNT: return p ? p->document()->blockCount() : 1;
    case EM_GETMODIFY: return e ? e->isModified() : p->document()->isModified();
    case EM_SETMODIFY:
        if (e) e->setModified(wParam != 0);
        else p->document()->setModified(wParam != 0);
        return 0;
    case EM_SETPASSWORDCHAR: if (e) e->setEchoMode(wParam ? QLineEdit::Password : QLineEdit::Normal); return 0;
    case EM_CANUNDO: return e ? e->isUndoAvailable() : p->document()->isUndoAvailable();
    case EM_UNDO: case WM_UNDO: if (e) e->undo(); else p->undo(); return TRUE;
    case WM_CUT: if (e) e->cut(); else p->cut(); return 0;
    case WM_COPY: if (e) e->copy(); else p->copy(); return 0;
    case WM_PASTE: if (e) e->paste(); else p->paste(); return 0;
    case WM_CLEAR: if (e) e->del(); else p->textCursor().removeSelectedText(); return 0;
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace ui::detail
