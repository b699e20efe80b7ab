#include "ui/detail/LabelFit.h"

#include "ui/CaptionFit.h"

#include "base/DebugOutput.h"
#include "ui/detail/ButtonWrap.h"
#include "ui/detail/ControlState.h"
#include "ui/detail/Host.h"
#include "ui/detail/WindowState.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

#include <set>
#include <string>

namespace ui::detail {

namespace {

int LongestLine(const QFontMetrics& fm, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

int LongestWord(const QFontMetrics& fm, const QString& text)
{
    int widest = 0;
    for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        widest = std::max(widest, fm.horizontalAdvance(word));
    return widest;
}

// The room a caption lacks: (needed, available) along the side it is cut on; equal when it fits.
struct Room {
    int need = 0;
    int have = 0;
    bool tall = false;
};

Room LabelRoom(const QLabel& label)
{
    // A label with a buddy draws its "&" as the underline of the letter after it (Qt's own
    // dialogs' "&Green:"), taking no room of its own.
    const QString text = label.buddy() != nullptr ? WithoutMnemonics(label.text()) : label.text();
    if (text.isEmpty() || label.textFormat() == Qt::RichText ||
        (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text)) || !label.pixmap().isNull())
        return {};
    const QRect inside =
        label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
    const QFontMetrics fm = label.fontMetrics();
    if (!label.wordWrap())
        return {LongestLine(fm, text), inside.width()};
    if (const int word = LongestWord(fm, text); word > inside.width())
        return {word, inside.width()};
    // A line's height counts its leading: a label a pixel or two shorter still shows its last
    // line whole; a line more than there is room for does not show.
    const QRect wrapped = fm.boundingRect(QRect(0, 0, inside.width(), 1 << 20), Qt::TextWordWrap, text);
    const int slack = fm.height() / 3;
    return {wrapped.height(), wrapped.height() <= inside.height() + slack ? wrapped.height() : inside.height(), true};
}

Room ButtonRoom(const QAbstractButton& button)
{
    const QString text = WithoutMnemonics(button.text());
    if (text.isEmpty())
        return {};
    const QFontMetrics fm = button.fontMetrics();
    int decoration = CaptionDecoration(button);
    if (!button.icon().isNull())
        decoration += button.iconSize().width() + 4;
    if (const Room wide{LongestLine(fm, text) + decoration, button.width()}; wide.need > wide.have)
        return wide;
    // A caption broken into lines (a multi-line button's) needs their height too.
    const int lines = static_cast<int>(text.count(u'\n')) + 1;
    const int tall = lines * fm.lineSpacing();
    if (lines > 1 && tall > button.height() + fm.height() / 3)
        return {tall, button.height(), true};
    return {};
}

Room GroupRoom(const QGroupBox& box)
{
    const QString title = WithoutMnemonics(box.title());
    if (title.isEmpty())
        return {};
    // The frame's corner before the title and its gap after it.
    return {box.fontMetrics().horizontalAdvance(title) + 12, box.width()};
}

Room RoomOf(const QWidget& w)
{
    if (const auto* label = qobject_cast<const QLabel*>(&w))
        return LabelRoom(*label);
    if (const auto* button = qobject_cast<const QAbstractButton*>(&w))
        return ButtonRoom(*button);
    if (const auto* box = qobject_cast<const QGroupBox*>(&w))
        return GroupRoom(*box);
    return {};
}

// Only what Qt draws is measured here: an owner-drawn control paints what its owner draws, and
// one that answers its paint itself (a themed button or label) draws its caption in fonts and
// marks of its own, which it measures itself.
bool DrawsItsCaption(const QWidget& w)
{
    const auto* link = dynamic_cast<const HostLink*>(&w);
    const WindowObj* obj = link ? FindWindowObj(link->LinkedWindow()) : nullptr;
    if (obj == nullptr || obj->cls == nullptr)
        return link == nullptr;
    return obj->paintedByQt;
}

std::wstring Caption(const QWidget& w)
{
    const QString text = qobject_cast<const QGroupBox*>(&w) ? static_cast<const QGroupBox&>(w).title()
                         : qobject_cast<const QLabel*>(&w)  ? static_cast<const QLabel&>(w).text()
                                                            : static_cast<const QAbstractButton&>(w).text();
    return WithoutMnemonics(text).replace(u'\n', u' ').toStdWString();
}

// What was told this run: a caption painted again and again is named once.
std::set<std::wstring>& Told()
{
    static std::set<std::wstring> told;
    return told;
}

void ReportCut(const std::wstring& window, const std::wstring& caption, const Room& room)
{
    if (!Told().insert(window + L'\x01' + caption).second)
        return;
    const std::wstring line = L"Caption cut: \"" + caption + L"\" in \"" + window + L"\" needs " +
                              std::to_wstring(room.need) + L" px " + (room.tall ? L"of height" : L"of width") +
                              L", has " + std::to_wstring(room.have);
    OutputDebugStringW(line.c_str());
}

class LabelFitCheck : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && o->isWidgetType() &&
            (qobject_cast<QLabel*>(o) || qobject_cast<QAbstractButton*>(o) || qobject_cast<QGroupBox*>(o))) {
            // Measured once the paint has shown who draws the caption.
            QTimer::singleShot(0, this, [this, w = QPointer<QWidget>(static_cast<QWidget*>(o))] { Check(w); });
        }
        return false;
    }

private:
    void Check(const QPointer<QWidget>& w)
    {
        if (!w || !w->isVisible() || w->width() <= 1 || w->height() <= 1 || !DrawsItsCaption(*w))
            return;
        const Room room = RoomOf(*w);
        if (room.need > room.have)
            ReportCut(w->window()->windowTitle().toStdWString(), Caption(*w), room);
    }
};

} // namespace

void InstallLabelFitCheck()
{
    if (!IsDebugOutputEnabled())
        return;
    qApp->installEventFilter(new LabelFitCheck(qApp));
}

} // namespace ui::detail

void AfxReportCutCaption(HWND control, LPCWSTR caption, int need, int have, bool tall)
{
    using namespace ui::detail;
    if (need <= have || !IsDebugOutputEnabled() || caption == nullptr)
        return;
    const WindowObj* w = FindWindowObj(control);
    const QWidget* widget = w != nullptr ? w->widget.data() : nullptr;
    const std::wstring window = widget != nullptr ? widget->window()->windowTitle().toStdWString() : std::wstring();
    ReportCut(window, WithoutMnemonics(QString::fromWCharArray(caption)).replace(u'\n', u' ').toStdWString(),
              {need, have, tall});
}
