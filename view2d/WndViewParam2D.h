// The 2D view-parameter panel that layout dialogs and the protocol editor embed.
#pragma once

#include "ui/Wnd.h"

class CVWndViewParam2D : public CWnd {
public:
    explicit CVWndViewParam2D(SIZE size) : m_size(size) {}
    ~CVWndViewParam2D() override = default;

    // Taken before the window is created.
    void SetScale(float scale) { m_scale = scale; }
    float GetScale() const { return m_scale; }
    SIZE GetPanelSize() const { return m_size; }

private:
    SIZE m_size;
    float m_scale = 1.0F;
};
