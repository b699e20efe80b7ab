// The lines of the current transfer function on its graph, one widget per line in line order:
// it finds the line nearest the mouse, gives it the mouse first, and rebuilds or reloads the
// widgets when the function changes.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/render2d/VUIComponent.h"

class CVUIOTFLine;
struct _OTFLINEINFO;

class GORVANE_EXPORT CVUIOTFLineSet : public CVUIComponent {
public:
    CVUIOTFLineSet();

    int Draw(CDC* dc) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    // The widget of the line's kind (trapezoid, curve, freehand, segment), appended and loaded.
    int AddLineWidget(const _OTFLINEINFO& line);
    // A command of the line menu (not offered: nothing sets the context line), delete or tune
    // the context line.
    int ContextCommand(unsigned int id);
    // Removes the line at index while the function keeps another one.
    int DeleteLine(int index);
    void SetContextLine(int index) { m_contextLine = index; }

    CVUIOTFLine* GetLine(int index);
    int GetNearestLine() const { return m_nearest; }
    int IsPressed() const { return m_pressed; }

private:
    void FindNearest(POINT point);
    void Rebuild(bool freehandOnly);
    int TuneLine(int index);

    int m_pressed = 0;
    int m_nearest = -1;
    int m_contextLine = -1;
};
