// A window's paint while it lasts. Qt paints a top-level window's widgets in one pass; a
// repaint asked for within that pass paints the window again inside it, the widget under way
// too, whose painter then ends (Qt's "Recursive repaint detected") and whose pixels are lost.
#pragma once

class QWidget;

namespace ui::detail {

class PaintUnderWay {
public:
    explicit PaintUnderWay(const QWidget* widget);
    ~PaintUnderWay();
    PaintUnderWay(const PaintUnderWay&) = delete;
    PaintUnderWay& operator=(const PaintUnderWay&) = delete;

    // Whether a widget of that top-level window is painting.
    static bool In(const QWidget* topLevel);

private:
    const QWidget* topLevel_;
};

// A top-level window asked to paint within a batch: painted and shown when the last batch ends.
void AwaitBatchEnd(QWidget* topLevel);

}  // namespace ui::detail
