// The event interface of everything drawn on a view and reacting to input. Results: 0 not
// concerned, 1 concerned but not consumed, 2 handled (stop), above 2 handled with a meaning
// of the component's own.
#pragma once

#include "api/host/CorbantExport.h"
#include "ui/Rect.h"

class CDC;

class CORBANT_EXPORT IVUI {
public:
    virtual ~IVUI() = default;
    virtual int Draw(CDC* dc) = 0;
    virtual int Show(int show) = 0;
    virtual int HitTest(POINT* point) = 0;
    virtual int StartDragging(unsigned int flags, POINT* point) = 0;
    virtual int Dragging(unsigned int flags, POINT* point) = 0;
    virtual int EndDragging(unsigned int flags, POINT* point) = 0;
    virtual int Wheel(unsigned int flags, short delta, CPoint point) = 0;
    virtual int KeyDown(unsigned int key, unsigned int repeat, unsigned int flags) = 0;
    virtual int DClick(unsigned int flags, CPoint point) = 0;
    virtual int IsSelected() = 0;
    virtual int Select(POINT* point) = 0;
    virtual int UnSelectAll() = 0;
    virtual int Leave() = 0;
    virtual int Enable(int enable) = 0;
    virtual int Reset() = 0;
    virtual int Refresh() = 0;
    virtual int SetPosition(RECT* rect) = 0;
    virtual CRect GetPosition() = 0;

protected:
    IVUI() = default;
    IVUI(const IVUI&) = default;
    IVUI& operator=(const IVUI&) = default;
};
