#include "ui/Clipboard.h"

#include "ui/detail/Application.h"
#include "ui/detail/ClipboardMime.h"
#include "ui/detail/GdiState.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstring>
#include <cwchar>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace clipboard {

struct Formats {
    std::mutex mutex;
    std::vector<std::wstring> names; // format 0xC000 + i
};

Formats& Registered()
{
    static Formats f;
    return f;
}

// What is being put onto the clipboard while it is open, and the blocks handed out since.
struct Session {
    bool open = false;
    std::unique_ptr<QMimeData> pending;
    std::vector<HGLOBAL> handedOut;
    std::vector<HBITMAP> bitmapsHandedOut;
};

Session& Current()
{
    static Session s;
    return s;
}

void FreeHandedOut(Session& s)
{
    for (HGLOBAL h : s.handedOut) GlobalFree(h);
    s.handedOut.clear();
    for (HBITMAP b : s.bitmapsHandedOut) DeleteObject(b);
    s.bitmapsHandedOut.clear();
}

// The clipboard owns a bitmap put on it, as the system does: its picture is copied out and the
// object deleted.
HANDLE TakeClipboardBitmap(Session& s, HANDLE block)
{
    ui::detail::BitmapObj* bitmap = ui::detail::FindBitmap(block);
    if (bitmap == nullptr || bitmap->selectedIn != nullptr) return nullptr;
    s.pending->setImageData(bitmap->Logical().convertToFormat(QImage::Format_RGB32));
    DeleteObject(block);
    return block;
}

// A new bitmap of the clipboard's picture, kept with the session until the clipboard is next
// opened; null when the clipboard holds no picture.
HANDLE HandOutClipboardBitmap(Session& s, const QMimeData& data)
{
    if (!data.hasImage()) return nullptr;
    const QImage picture = qvariant_cast<QImage>(data.imageData()).convertToFormat(QImage::Format_RGB32);
    if (picture.isNull()) return nullptr;
    HBITMAP bitmap = CreateBitmap(picture.width(), picture.height(), 1, 32, nullptr);
    ui::detail::BitmapObj* target = ui::detail::FindBitmap(bitmap);
    if (target == nullptr) return nullptr;
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(target->Bits() + static_cast<std::ptrdiff_t>(y) * target->stride, picture.constScanLine(y),
                    static_cast<std::size_t>(picture.width()) * 4);
    s.bitmapsHandedOut.push_back(bitmap);
    return bitmap;
}

} // namespace clipboard

namespace ui::detail {

QString MimeOfFormat(UINT format)
{
    if (format == CF_TEXT || format == CF_UNICODETEXT) return QStringLiteral("text/plain");
    wchar_t name[256] = {};
    if (GetClipboardFormatNameW(format, name, 256) <= 0) return QStringLiteral("application/x-pelidor-format-%1").arg(format);
    return QStringLiteral("application/x-pelidor-clip;format=\"%1\"").arg(QString::fromWCharArray(name));
}

}  // namespace ui::detail

UINT RegisterClipboardFormatW(LPCWSTR name)
{
    if (!name || !*name) return 0;
    auto& f = clipboard::Registered();
    std::lock_guard lock(f.mutex);
    for (std::size_t i = 0; i < f.names.size(); ++i)
        if (wcscasecmp(f.names[i].c_str(), name) == 0) return static_cast<UINT>(0xC000 + i);
    if (f.names.size() >= 0x3FFF) return 0;
    f.names.emplace_back(name);
    return static_cast<UINT>(0xC000 + f.names.size() - 1);
}

int GetClipboardFormatNameW(UINT format, LPWSTR out, int size)
{
    if (!out || size <= 0 || format < 0xC000) return 0;
    auto& f = clipboard::Registered();
    std::lock_guard lock(f.mutex);
    const std::size_t i = format - 0xC000;
    if (i >= f.names.size()) return 0;
    const int n = std::min<int>(size - 1, static_cast<int>(f.names[i].size()));
    std::wmemcpy(out, f.names[i].c_str(), static_cast<std::size_t>(n));
    out[n] = 0;
    return n;
}

BOOL OpenClipboard(HWND)
{
    ui::detail::EnsureApplication();
    clipboard::Session& s = clipboard::Current();
    if (s.open) return FALSE;
    s.open = true;
    clipboard::FreeHandedOut(s);
    return TRUE;
}

BOOL EmptyClipboard()
{
    clipboard::Session& s = clipboard::Current();
    if (!s.open) return FALSE;
    s.pending = std::make_unique<QMimeData>();
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE block)
{
    clipboard::Session& s = clipboard::Current();
    const auto h = static_cast<HGLOBAL>(block);
    if (!s.open || !h) return nullptr;
    if (!s.pending) s.pending = std::make_unique<QMimeData>();
    if (format == CF_BITMAP) return clipboard::TakeClipboardBitmap(s, block);
    const SIZE_T size = GlobalSize(h);
    const void* bytes = GlobalLock(h);
    QByteArray data(static_cast<const char*>(bytes), static_cast<qsizetype>(bytes ? size : 0));
    GlobalUnlock(h);
    GlobalFree(h);
    if (format == CF_UNICODETEXT) s.pending->setText(QString::fromWCharArray(reinterpret_cast<const wchar_t*>(data.constData()), static_cast<qsizetype>(data.size() / sizeof(wchar_t))).section(QChar(0), 0, 0));
    else if (format == CF_TEXT) s.pending->setText(QString::fromLatin1(data).section(QChar(0), 0, 0));
    else s.pending->setData(ui::detail::MimeOfFormat(format), data);
    return block;
}

BOOL CloseClipboard()
{
    clipboard::Session& s = clipboard::Current();
    if (!s.open) return FALSE;
    s.open = false;
    if (s.pending) QGuiApplication::clipboard()->setMimeData(s.pending.release());
    return TRUE;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    ui::detail::EnsureApplication();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (format == CF_BITMAP) return data && data->hasImage() ? TRUE : FALSE;
    return data && data->hasFormat(ui::detail::MimeOfFormat(format)) ? TRUE : FALSE;
}

HANDLE GetClipboardData(UINT format)
{
    clipboard::Session& s = clipboard::Current();
    if (!s.open) return nullptr;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data) return nullptr;
    if (format == CF_BITMAP) return clipboard::HandOutClipboardBitmap(s, *data);
    QByteArray bytes;
    if (format == CF_UNICODETEXT || format == CF_TEXT) {
        if (!data->hasText()) return nullptr;
        const std::wstring text = data->text().toStdWString();
        bytes = format == CF_TEXT ? data->text().toLatin1().append('\0')
                                  : QByteArray(reinterpret_cast<const char*>(text.c_str()), static_cast<qsizetype>((text.size() + 1) * sizeof(wchar_t)));
    } else {
        const QString mime = ui::detail::MimeOfFormat(format);
        if (!data->hasFormat(mime)) return nullptr;
        bytes = data->data(mime);
    }
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(bytes.size()));
    if (!h) return nullptr;
    if (void* p = GlobalLock(h)) {
        if (!bytes.isEmpty()) std::memcpy(p, bytes.constData(), static_cast<std::size_t>(bytes.size()));
        GlobalUnlock(h);
    }
    s.handedOut.push_back(h);
    return h;
}

namespace ui {

bool SetClipboardUnicodeText(const std::wstring& text)
{
    detail::EnsureApplication();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return false;
    clipboard->setText(QString::fromStdWString(text));
    return true;
}

std::wstring GetClipboardUnicodeText()
{
    detail::EnsureApplication();
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard != nullptr ? clipboard->text().toStdWString() : std::wstring();
}

} // namespace ui
