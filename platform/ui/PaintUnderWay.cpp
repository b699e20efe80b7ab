#include "ui/detail/PaintUnderWay.h"

#include <QWidget>

#include <algorithm>
#include <vector>

namespace ui::detail {

namespace {

// The top-level windows of the paints under way, innermost last; only compared, never used.
std::vector<const QWidget*>& Painting()
{
    static std::vector<const QWidget*> painting;
    return painting;
}

}  // namespace

PaintUnderWay::PaintUnderWay(const QWidget* widget) : topLevel_(widget->window()) { Painting().push_back(topLevel_); }

PaintUnderWay::~PaintUnderWay()
{
    auto& painting = Painting();
    painting.erase(std::find(painting.rbegin(), painting.rend(), topLevel_).base() - 1);
}

bool PaintUnderWay::In(const QWidget* topLevel)
{
    const auto& painting = Painting();
    return std::find(painting.begin(), painting.end(), topLevel) != painting.end();
}

}  // namespace ui::detail
