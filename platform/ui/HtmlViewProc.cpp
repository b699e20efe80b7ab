// The HTML view over Qt's text browser, held to local files: a page and its pictures come
// from the file system, links do not navigate, and nothing else is loaded.
#include "ui/HtmlView.h"
#include "ui/detail/ControlState.h"
#include "ui/detail/Host.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>

#include <algorithm>

IMPLEMENT_DYNAMIC(CHtmlViewCtrl, CWnd)

namespace ui::detail {

namespace {

class LocalPageBrowser : public Host<QTextBrowser> {
public:
    LocalPageBrowser(HWND hwnd, QWidget* parent) : Host<QTextBrowser>(hwnd, parent)
    {
        setReadOnly(true);
        // With links not opened, a click leaves the current page in place.
        setOpenLinks(false);
        setOpenExternalLinks(false);
        setFrameShape(QFrame::NoFrame);
    }

    bool Show(const QString& path)
    {
        // Stored before the file is tried, so HVM_GETLOCATION names the requested page even after
        // a failure.
        m_location = path;
        QFile file(path);
        if (path.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
            clear();
            return false;
        }
        const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
        // Must precede setHtml, because loadResource resolves relative names against this URL: for
        // /docs/a/index.html, pic.png becomes /docs/a/pic.png.
        document()->setBaseUrl(url);
        setHtml(QString::fromUtf8(file.readAll()));
        return true;
    }

    void ShowText(const QString& html)
    {
        // Clears the previous page's base, so relative names in the text no longer resolve to
        // files beside that page.
        document()->setBaseUrl(QUrl());
        setHtml(html);
    }

    const QString& Location() const { return m_location; }

protected:
    // Pictures and style sheets of the page: local files only, relative ones beside the page.
    QVariant loadResource(int type, const QUrl& name) override
    {
        // An absolute name replaces the base, so an http picture ends up non-local and yields an
        // empty result.
        const QUrl url = document()->baseUrl().resolved(name);
        if (!url.isLocalFile())
            return {};
        QFile file(url.toLocalFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray data = file.readAll();
        // Style sheets and HTML are decoded as UTF-8 text; other resources, such as pictures, are
        // returned as raw bytes.
        if (type == QTextDocument::StyleSheetResource || type == QTextDocument::HtmlResource)
            return QString::fromUtf8(data);
        return data;
    }

private:
    QString m_location;
};

// Returns the full length even when the copy is cut, so callers can detect truncation. "Hello"
// with size 4 stores "Hel" plus the terminator and returns 5.
LRESULT CopyOut(const QString& text, WPARAM size, LPARAM buffer)
{
    auto* out = reinterpret_cast<LPWSTR>(buffer);
    const std::wstring wide = text.toStdWString();
    // Size 0 must be excluded before the subtraction below, which would otherwise wrap to a huge
    // count.
    if (out != nullptr && size > 0) {
        const size_t n = std::min(wide.size(), static_cast<size_t>(size) - 1);
        std::copy_n(wide.data(), n, out);
        out[n] = L'\0';
    }
    return static_cast<LRESULT>(wide.size());
}

} // namespace

QWidget* MakeHtmlViewWidget(HWND hwnd, QWidget* parent)
{
    return new LocalPageBrowser(hwnd, parent);
}

LRESULT HtmlViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowObj* w = FindWindowObj(hwnd);
    // The cast gives null when the window has no widget or one of another kind; such messages get
    // default handling.
    auto* view = w != nullptr ? dynamic_cast<LocalPageBrowser*>(w->widget.data()) : nullptr;
    if (view == nullptr)
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    // A null pointer becomes an empty string, so navigating to null empties the view and returns
    // FALSE.
    const auto text = [lParam] {
        const auto* s = reinterpret_cast<LPCWSTR>(lParam);
        return s != nullptr ? QString::fromWCharArray(s) : QString();
    };
    switch (msg) {
    case HVM_NAVIGATE: return view->Show(text()) ? TRUE : FALSE;
    case HVM_SETHTML: view->ShowText(text()); return 0;
    case HVM_GETLOCATION: return CopyOut(view->Location(), wParam, lParam);
    case HVM_GETPLAINTEXT: return CopyOut(view->toPlainText(), wParam, lParam);
    default: break;
    }
    // The view's own messages are matched first, then those common to controls, and only the rest
    // reach the default procedure.
    if (const auto common = CommonControlMessage(*w, msg, wParam, lParam))
        return *common;
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

} // namespace ui::detail

namespace html_view_ctrl {

// A text the view gives as its length first, then into a buffer of that size.
CString ReadViewText(const CHtmlViewCtrl& view, UINT message)
{
    // The first call passes no buffer and only measures. The length excludes the terminator, hence
    // the extra character: a text of 5 needs a buffer of 6.
    const auto length = static_cast<int>(view.SendMessage(message, 0, 0));
    CString out;
    view.SendMessage(message, static_cast<WPARAM>(length + 1), reinterpret_cast<LPARAM>(out.GetBuffer(length + 1)));
    out.ReleaseBuffer(length);
    return out;
}

} // namespace html_view_ctrl

CString CHtmlViewCtrl::GetLocation() const
{
    return html_view_ctrl::ReadViewText(*this, HVM_GETLOCATION);
}

CString CHtmlViewCtrl::GetPlainText() const
{
    return html_view_ctrl::ReadViewText(*this, HVM_GETPLAINTEXT);
}
