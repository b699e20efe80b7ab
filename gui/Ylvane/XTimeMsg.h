// The shared transient message window: a short text ("Saved") without caption or buttons,
// shown for a given time and then closed by itself. At most one is shown.
#pragma once

#include "Ylvane/YlvaneExport.h"
#include "ui/Dialog.h"

class YLVANE_EXPORT CXTimeMsg : public CDialog {
public:
    enum _tmsgOption {
        TMSG_DEFAULT = 0,
    };

    static CXTimeMsg* g_pThis;

    // Shows the text for time milliseconds (0: until closed); a shown message takes the new
    // text and time in its own window. focus gets the focus back when the message closes.
    static void ShowMessage(LPCTSTR text, UINT time, _tmsgOption option, CWnd* focus);
    // Destroys the shown message, if any.
    static void Release();

    ~CXTimeMsg() override;

    const CString& GetText() const { return m_strMsg; }
    UINT GetTime() const { return m_nTime; }

protected:
    explicit CXTimeMsg(CWnd* parent);
    CXTimeMsg(LPCTSTR text, UINT time, CWnd* focus);

    void DoDataExchange(CDataExchange*) override {}
    BOOL OnInitDialog() override;
    void PostNcDestroy() override;

    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnClose();
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    static constexpr UINT_PTR kCloseTimer = 4444;

    void Replace(LPCTSTR text, UINT time, CWnd* focus);
    // Destroys the window (which frees the object) or, without one, frees it.
    void Discard();

    UINT m_nTime = 0;
    CString m_strMsg;
    // Kept as a handle: the object behind it may be gone by the time the message closes.
    HWND m_hFocusWnd = nullptr;
    // When a replacement last painted at once (steady clock, in ms).
    long long m_lastPaintMs = -1;
    bool m_created = false;
};
