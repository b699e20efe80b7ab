// Makes an ordinary dialog resizable: a size grip in the bottom-right corner, registered
// controls that move or stretch with the dialog, the initial size as minimum, and the
// dialog's placement kept in a private profile file.
#pragma once

#include "Ylvane/YlvaneExport.h"
#include "base/CString.h"
#include "ui/Bitmap.h"
#include "ui/Rect.h"
#include "ui/Static.h"

#include <vector>

struct MINMAXINFO;

class YLVANE_EXPORT CXResize {
public:
    enum eSizeType {
        SIZE_KEEP = 0,     // keeps place and size
        SIZE_STRETCH = 1,  // the far edge follows: the control stretches
        SIZE_MOVE = 2,     // both edges follow: the control moves
        SIZE_RATIO = 3,    // the near edge keeps its proportion, the size stays
    };

    static constexpr UINT kGripId = 17733;

    explicit CXResize(CWnd* dialog);
    CXResize(const CXResize&) = delete;
    CXResize& operator=(const CXResize&) = delete;
    virtual ~CXResize() = default;

    void InitResize();
    virtual void CreateResizeIcon();
    void AddControl(UINT id, eSizeType horizontal, eSizeType vertical, bool repaint);
    void Resize();
    void GetMinMaxInfo(MINMAXINFO* info) const;
    void AllowSizing(eSizeType horizontal, eSizeType vertical);
    void UnLockMinimizeFix();
    void HideSizeIcon();
    void LbuttonDown(CPoint clientPoint);

    void AutoLoadPlacement(LPCWSTR section, LPCWSTR file);
    void LoadPlacement();
    void SavePlacement();

    // count equal cells from start pixels after the client area's leading edge to end pixels
    // before its trailing edge, gap pixels apart; the other coordinates come from rect.
    int GetCtrlRelativeRepos(int start, int end, int gap, int count, CRect rect, std::vector<CRect>& out,
                             int horizontal) const;

    CWnd* GetGrip() { return m_grip.GetSafeHwnd() != nullptr ? &m_grip : nullptr; }

private:
    struct Control {
        UINT id;
        eSizeType horizontal;
        eSizeType vertical;
        RECT rect;
        bool repaint;
        double ratioX;
        double ratioY;
    };

    static bool Place(eSizeType type, LONG& nearEdge, LONG& farEdge, int delta, int extent, double ratio);

    CWnd* m_dialog;
    std::vector<Control> m_controls;
    RECT m_windowRect{};
    CBitmap m_gripBitmap;
    CStatic m_grip;
    int m_minWidth = 0;
    int m_minHeight = 0;
    int m_allowX = 1;
    int m_allowY = 1;
    int m_initialised = 0;
    CString m_section;
    CString m_file;
};
