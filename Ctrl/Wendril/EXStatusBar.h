// The themed status bar of the main frames: background colour and image, per-pane borders,
// a pane image and one font, painted off-screen. Without a theme it is the plain status bar.
#pragma once

#include "Wendril/WendrilExport.h"
#include "ui/StatusBar.h"

class CEXStatusBarTheme;
class ITheme;

class WENDRIL_EXPORT CEXStatusBar : public CStatusBar {
public:
    CEXStatusBar();
    ~CEXStatusBar() override;

    void SetTheme(CEXStatusBarTheme* theme) { m_pTheme = theme; }
    void SetTheme(ITheme* theme);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void DrawStatusBar(CDC* dc);
    void DrawStatusBar();
    void DrawBk(CDC* dc, CRect& rect);
    void DrawPaneBorder(CDC* dc, CRect& rect, UINT style);
    void DrawPane(CDC* dc, int pane);

private:
    CEXStatusBarTheme* m_pTheme = nullptr;
};
