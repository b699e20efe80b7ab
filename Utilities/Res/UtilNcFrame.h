// The themed border and caption that the main frames of the waveform viewer and the report
// manager share: sizes, hit codes and painting of the non-client area from a frame theme,
// through the themed controls' painter. The band under the caption is 10 pixels taller than
// the theme's caption height.
#pragma once

#include "Wendril/NcFramePainter.h"

#include "base/Types.h"

#include <functional>

class CEXFrameWndTheme;
class CWnd;

class CUtilNcFrame {
public:
    using DefaultProc = std::function<LRESULT(UINT, WPARAM, LPARAM)>;

    // invalidateClient: after painting, the client windows are asked to repaint too.
    CUtilNcFrame(const CEXFrameWndTheme* theme, bool invalidateClient)
        : m_pTheme(theme), m_invalidateClient(invalidateClient)
    {
    }

    const CEXFrameWndTheme* GetTheme() const { return m_pTheme; }
    const SNcElements& GetElements() const { return m_elements; }

    void UpdateCaptionRects(CWnd& wnd);
    void DrawNonClient(CWnd& wnd);
    // The frame's window procedure while it has a theme; defaultProc is the frame's base.
    LRESULT WindowProc(CWnd& wnd, UINT message, WPARAM wParam, LPARAM lParam, const DefaultProc& defaultProc);

private:
    SNcFrameLook Look() const;
    void Unlock(CWnd& wnd);

    const CEXFrameWndTheme* m_pTheme;
    bool m_invalidateClient;
    SNcElements m_elements;
    bool m_locked = false;
};
