#include "ui/Clipboard.h"

#include "detail/Application.h"

#include <QClipboard>
#include <QGuiApplication>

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
