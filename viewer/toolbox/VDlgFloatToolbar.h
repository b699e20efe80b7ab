// The floating toolbar that a frame shows in full screen (dialog 6426): kept hidden until
// the mouse touches the monitor's edge.
#pragma once

#include "ui/Wnd.h"
#include "viewer/module/HalvexExport.h"

class HALVEX_EXPORT CVDlgFloatToolbar : public CWnd {
public:
    static constexpr UINT kResource = 6426;

    BOOL CreateFloating(CWnd* parent);
    void SetOwnerFrame(CWnd* frame) { m_frame = frame; }
    CWnd* GetOwnerFrame() const { return m_frame; }
    void Close();

private:
    CWnd* m_frame = nullptr;
};
