// The style of a tab control's bar: the scroll buttons stay in the strip of tabs.
#pragma once

#include <QProxyStyle>

class QTabBar;

namespace ui::detail {

// A tab control is one window over its strip and its page area, so its bar is mostly taller than
// wide (or, with side tabs, wider than tall). The common style tells a strip's direction from that
// shape and would stack the scroll buttons along the page area, pushing every tab out of sight;
// here they are placed for the strip alone, at its end, as the common control's arrows are.
class TabStripStyle : public QProxyStyle {
public:
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override;
};

// The bar takes a style of its own, which it owns.
void UseTabStripStyle(QTabBar* bar);

}  // namespace ui::detail
