#include "ui/detail/TabStripStyle.h"

#include <QStyleOptionTab>
#include <QTabBar>

#include <algorithm>

namespace ui::detail {

namespace {

bool SideTabs(QTabBar::Shape shape)
{
    return shape == QTabBar::RoundedWest || shape == QTabBar::RoundedEast || shape == QTabBar::TriangularWest ||
           shape == QTabBar::TriangularEast;
}

// The strip of tabs along the bar's edge, as deep as a tab (the tab bar's own measure of one,
// without asking the bar, whose layout is what wants the buttons).
QRect Strip(const QStyle& style, const QTabBar& bar, const QRect& whole)
{
    const bool side = SideTabs(bar.shape());
    QStyleOptionTab tab;
    tab.initFrom(&bar);
    tab.shape = bar.shape();
    const int frame = style.pixelMetric(QStyle::PM_TabBarTabVSpace, &tab, &bar);
    const int text = std::max(bar.fontMetrics().height(), side ? bar.iconSize().width() : bar.iconSize().height());
    const QSize content = side ? QSize(text + frame, 1) : QSize(1, text + frame);
    const QSize one = style.sizeFromContents(QStyle::CT_TabBarTab, &tab, content, &bar);
    QRect strip = whole;
    if (side)
        strip.setWidth(std::min(strip.width(), one.width()));
    else
        strip.setHeight(std::min(strip.height(), one.height()));
    return strip;
}

}  // namespace

QRect TabStripStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const
{
    const auto* bar = qobject_cast<const QTabBar*>(widget);
    if ((element != SE_TabBarScrollLeftButton && element != SE_TabBarScrollRightButton) || !bar || !option)
        return QProxyStyle::subElementRect(element, option, widget);
    // The bar asks with its tab's option or with a plain one; either keeps its kind.
    if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option)) {
        QStyleOptionTab strip(*tab);
        strip.rect = Strip(*this, *bar, tab->rect);
        return QProxyStyle::subElementRect(element, &strip, widget);
    }
    QStyleOption strip(*option);
    strip.rect = Strip(*this, *bar, option->rect);
    return QProxyStyle::subElementRect(element, &strip, widget);
}

void UseTabStripStyle(QTabBar* bar)
{
    auto* style = new TabStripStyle;
    style->setParent(bar);
    bar->setStyle(style);
}

}  // namespace ui::detail
