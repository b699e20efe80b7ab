#include "ui/detail/ButtonWrap.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QEvent>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>

#include <algorithm>

namespace ui::detail {

namespace {

constexpr char kSource[] = "pelidorWrappedCaption";

// The width the caption's lines have beside the check mark or within the button's frame.
int TextWidth(const QAbstractButton& b)
{
    return std::max(1, b.width() - CaptionDecoration(b));
}

// The words of one line put on as many lines as the width needs; a word wider than the width
// stands on a line of its own.
QString BreakLine(const QFontMetrics& fm, const QString& line, int width)
{
    QString broken;
    QString current;
    for (const QString& word : line.split(u' ', Qt::SkipEmptyParts)) {
        const QString longer = current.isEmpty() ? word : current + u' ' + word;
        if (!current.isEmpty() && fm.horizontalAdvance(longer) > width) {
            broken += current + u'\n';
            current = word;
        } else {
            current = longer;
        }
    }
    // Leading spaces set the caption off from its check mark: the first line keeps them.
    const qsizetype lead = line.size() - QString(line).remove(QRegularExpression(QStringLiteral("^ +"))).size();
    return QString(lead, u' ') + broken + current;
}

QString Wrapped(const QAbstractButton& b, const QString& caption)
{
    const QFontMetrics fm = b.fontMetrics();
    const int width = TextWidth(b);
    QStringList lines;
    for (const QString& line : QString(caption).remove(u'\r').split(u'\n'))
        lines << BreakLine(fm, line, width);
    return lines.join(u'\n');
}

void Rewrap(QAbstractButton& b)
{
    const QVariant source = b.property(kSource);
    if (source.isValid())
        b.setText(Wrapped(b, source.toString()));
}

class WrapFollower : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        if (t == QEvent::Resize || t == QEvent::FontChange || t == QEvent::StyleChange)
            Rewrap(*static_cast<QAbstractButton*>(o));
        return false;
    }
};

} // namespace

int CaptionDecoration(const QAbstractButton& b)
{
    const QStyle* style = b.style();
    if (qobject_cast<const QCheckBox*>(&b))
        return style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &b) +
               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &b);
    if (qobject_cast<const QRadioButton*>(&b))
        return style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, &b) +
               style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, &b);
    return 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &b);
}

void WrapCaptionToWidth(QAbstractButton* button)
{
    button->setProperty(kSource, button->text());
    button->installEventFilter(new WrapFollower(button));
    Rewrap(*button);
}

std::optional<QString> WrappedCaptionSource(const QAbstractButton* button)
{
    const QVariant source = button->property(kSource);
    if (!source.isValid())
        return std::nullopt;
    return source.toString();
}

bool SetWrappedCaption(QAbstractButton* button, const QString& caption)
{
    if (!button->property(kSource).isValid())
        return false;
    button->setProperty(kSource, caption);
    Rewrap(*button);
    return true;
}

} // namespace ui::detail
