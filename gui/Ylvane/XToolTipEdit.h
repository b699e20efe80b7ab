// A larger tooltip with a title and a body, beside a screen rectangle, in a read-only
// scrollable edit sized against the monitor so that long texts can be read.
#pragma once

#include "Ylvane/YlvaneExport.h"
#include "Wendril/RFontSet.h"
#include "ui/Edit.h"
#include "ui/Font.h"

class YLVANE_EXPORT CXToolTipEdit : public CWnd {
public:
    static constexpr UINT kEditId = 16403;
    static constexpr UINT_PTR kShowTimer = 100;
    static constexpr UINT_PTR kHideTimer = 101;

    CXToolTipEdit() = default;
    ~CXToolTipEdit() override = default;

    BOOL Create(CWnd* owner, UINT style);
    void SetDelayTime(UINT show, UINT hide);
    // Shows title and body beside target (screen coordinates) after the show delay.
    void RelayEvent(LPCTSTR title, LPCTSTR body, CRect target);
    void Active();

    CEdit& GetEdit() { return m_edit; }

protected:
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ShowBox();
    // Where the box goes: beside the target, inside the monitor under the owner.
    CRect BoxRect() const;

    CWnd* m_owner = nullptr;
    CFont m_font;
    CRect m_target;
    int m_textWidth = 256;
    CString m_body;
    CString m_title;
    UINT_PTR m_nTimer = 0;
    UINT m_nShowDelay = 500;
    UINT m_nHideDelay = static_cast<UINT>(-1);
    CRFontSet m_fontSet;
    CEdit m_edit;
};
