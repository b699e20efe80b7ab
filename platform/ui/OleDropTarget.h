// A window that takes drags of other windows' data (the class library's COleDropTarget): the
// handlers see each drag event at the window's client point and answer the effect they allow.
#pragma once

#include "ui/OleDataSource.h"
#include "ui/Rect.h"
#include "ui/UiExport.h"

#include <memory>

class CWnd;

class PLATFORM_UI_EXPORT COleDropTarget {
public:
    COleDropTarget();
    virtual ~COleDropTarget();
    COleDropTarget(const COleDropTarget&) = delete;
    COleDropTarget& operator=(const COleDropTarget&) = delete;

    // Drags over the window (and over the items area of a scrolling control) reach the handlers
    // until Revoke or the target goes; a window takes one target.
    BOOL Register(CWnd* wnd);
    void Revoke();

    virtual DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point);
    virtual void OnDragLeave(CWnd* wnd);
    virtual BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point);

private:
    class Events;
    std::unique_ptr<Events> m_events;
};
