// The base of the clinical tools that keep a fixed number of texts, each in a box of its own
// (the acetabular angle, the centre line, the Cobb angle): the boxes in window, working and
// image points beside the texts and their working copies, moved, taken for a group move and
// written to the image with the tool's points.
#pragma once

#include "Fendrix/VUIMeasureClinical.h"

template <int Points, int Boxes>
class CVUIMeasureBoxTexts : public CVUIMeasureClinical {
public:
    using CVUIMeasureClinical::CVUIMeasureClinical;

    int SetMultiSelected(int flag) override
    {
        m_multiSelected = flag;
        if (flag != 0) {
            m_status = kSelected;
            TakeWorkingPoints();
            TakeWorkingBoxes();
        }
        return 0;
    }
    int MoveThis(CPoint offset) override
    {
        if (m_multiSelected == 0)
            return 0;
        for (Point& p : m_working)
            p = Point(p.x - offset.x, p.y - offset.y, 0);
        for (auto& box : m_workBoxes)
            for (Point& c : box)
                c = Point(c.x - offset.x, c.y - offset.y, 0);
        return 2;
    }
    int UpdateVolData() override { return StoreInImage(Points, m_boxes, m_imageBoxes, Boxes); }

    // Text k and its box's corners (0 top-left, 1 bottom-right).
    const CString& GetBoxText(int k) const { return m_texts[k]; }
    const Point& GetBoxCorner(int k, int corner) const { return m_boxes[k][corner]; }
    const CString& GetWorkingBoxText(int k) const { return m_workTexts[k]; }

protected:
    // The working boxes and texts take the current ones.
    void TakeWorkingBoxes()
    {
        for (int k = 0; k < Boxes; ++k) {
            m_workBoxes[k][0] = m_boxes[k][0];
            m_workBoxes[k][1] = m_boxes[k][1];
            m_workTexts[k] = m_texts[k];
        }
    }

    Point m_boxes[Boxes][2];
    Point m_workBoxes[Boxes][2];
    Point m_imageBoxes[Boxes][2];
    CString m_texts[Boxes];
    CString m_workTexts[Boxes];
};
