#include "ui/PaintBatch.h"
#include "ui/detail/PaintUnderWay.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace {

// Batches nest; only the user-interface thread paints.
int g_open = 0;

std::vector<QPointer<QWidget>>& Waiting()
{
    static std::vector<QPointer<QWidget>> windows;
    return windows;
}

}  // namespace

namespace ui::detail {

void AwaitBatchEnd(QWidget* topLevel)
{
    for (const QPointer<QWidget>& w : Waiting())
        if (w == topLevel) return;
    Waiting().emplace_back(topLevel);
}

}  // namespace ui::detail

CPaintBatch::CPaintBatch() { ++g_open; }

// The last batch to end paints and shows what its windows asked for, as the last ask would have.
CPaintBatch::~CPaintBatch()
{
    if (--g_open > 0) return;
    const std::vector<QPointer<QWidget>> windows = std::move(Waiting());
    Waiting().clear();
    for (const QPointer<QWidget>& w : windows)
        if (w && !ui::detail::PaintUnderWay::In(w)) QCoreApplication::sendPostedEvents(w, QEvent::UpdateRequest);
}

bool CPaintBatch::IsOpen() { return g_open > 0; }
