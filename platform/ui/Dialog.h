// Dialog boxes made from dialog templates, modal (a nested loop) or modeless.
#pragma once

#include "ui/DialogTemplate.h"
#include "ui/UiExport.h"
#include "ui/Wnd.h"

class PLATFORM_UI_EXPORT CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog() = default;
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    explicit CDialog(LPCWSTR templateName, CWnd* parent = nullptr);
    CDialog(const CDialogTemplate& t, CWnd* parent = nullptr);

    // Modal: runs until EndDialog and returns its result; -1 when the dialog cannot be made.
    virtual INT_PTR DoModal();
    // Modeless.
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    virtual BOOL Create(LPCWSTR templateName, CWnd* parent = nullptr);
    virtual BOOL CreateIndirect(const CDialogTemplate* t, CWnd* parent = nullptr);
    BOOL InitModalIndirect(const CDialogTemplate* t, CWnd* parent = nullptr);
    void EndDialog(int result);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    BOOL PreTranslateMessage(MSG* msg) override;

    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* control);
    void SetDefID(UINT id);
    DWORD GetDefID() const;
    void MapDialogRect(LPRECT rect) const;
    BOOL IsModal() const { return m_modal; }

protected:
    afx_msg LRESULT HandleInitDialog(WPARAM, LPARAM);
    afx_msg LRESULT HandleGetDefId(WPARAM, LPARAM);
    afx_msg LRESULT HandleSetDefId(WPARAM, LPARAM);
    afx_msg void OnClose();
    afx_msg void HandleOk() { OnOK(); }
    afx_msg void HandleCancel() { OnCancel(); }
    DECLARE_MESSAGE_MAP()

    LPCWSTR m_lpszTemplateName = nullptr;
    UINT m_nIDHelp = 0;
    CWnd* m_pParentWnd = nullptr;

private:
    const CDialogTemplate* Template() const;
    BOOL CreateFromTemplate(const CDialogTemplate& t, HWND owner);
    std::wstring m_templateName;
    const CDialogTemplate* m_indirect = nullptr;
    CDialogTemplate m_own;
    bool m_hasOwn = false;
    bool m_modal = false;
    UINT m_defId = IDOK;
    SIZE m_baseUnits{6, 13};
    CFont m_font;
};

// Dialog units of the font to pixels, as Windows converts them.
PLATFORM_UI_EXPORT SIZE AfxDialogBaseUnits(HFONT font);
