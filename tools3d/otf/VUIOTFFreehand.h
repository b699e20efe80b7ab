// The line of a function whose opacity table is its own shape: drawn from the table, selected
// by a press anywhere in the plot, never edited here.
#pragma once

#include "otf/VUIOTFLine.h"

#include <vector>

class GORVANE_EXPORT CVUIOTFFreehand : public CVUIOTFLine {
public:
    static constexpr int kKind = 5;

    explicit CVUIOTFFreehand(int index);

    int Draw(CDC* dc) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int DClick(unsigned int, CPoint) override { return 0; }
    int LoadFromParam() override;
    int SaveToParam() override { return 0; }

    // The table entry column x of a view width wide shows.
    static int EntryForColumn(int x, int length, int width);
    int GetTableLength() const { return static_cast<int>(m_table.size()); }

private:
    std::vector<float> m_table = std::vector<float>(1, 0.0f);
};
