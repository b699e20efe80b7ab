// The library's own tooltip: one window for many tools of an owner, drawn in the theme's
// font of the monitor it appears on. A tool is a window, or a numbered area the owner tracks
// itself; the owner relays its mouse messages and the tip shows beside the cursor after a
// delay.
#pragma once

#include "Ylvane/YlvaneExport.h"
#include "Wendril/RFontSet.h"
#include "ui/Wnd.h"

#include <map>

class YLVANE_EXPORT CXTooltipWnd : public CWnd {
public:
    static constexpr UINT_PTR kShowTimer = 100;
    static constexpr UINT_PTR kHideTimer = 101;

    CXTooltipWnd() = default;
    ~CXTooltipWnd() override = default;

    BOOL Create(CWnd* owner, UINT style);
    // The ratio (percent) chooses the resource manager when no monitor is under the owner.
    BOOL CreateWithResRatio(CWnd* owner, UINT style, int ratio);
    // hide (UINT)-1: a shown tip stays until a relayed event hides it.
    void SetDelayTime(UINT show, UINT hide);

    int AddTool(CWnd* window, LPCTSTR text);
    int AddToolByIndex(int index, LPCTSTR text);
    int ChangeResource(CWnd* window, LPCTSTR text);
    int DelTool(CWnd* window);
    int DelToolByIndex(int index);
    int DelAllTool();
    int DelAllToolByIndex();

    void RelayEvent(MSG* msg);
    void RelayEventByIndex(int index, MSG* msg);
    // The tip text while a tool window is current, else null.
    LPCTSTR GetMsg() const;
    void SetIndex(int index) { m_nIndex = index; }

protected:
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    virtual CSize GetTooltipSize();
    BOOL CreateTip(CWnd* owner, UINT style, int ratio);
    void Active();
    void Hide();
    void StopTimer();
    void ShowTip();

    CString m_strText;
    HWND m_hCurrent = nullptr;
    UINT_PTR m_nTimer = 0;
    UINT m_nShowDelay = 500;
    UINT m_nHideDelay = static_cast<UINT>(-1);
    CRFontSet m_fontSet;
    int m_nIndex = -1;
    std::map<HWND, CString> m_tools;
    std::map<int, CString> m_indexTools;
};
