// The themed dialog: once a theme is set it draws its own frame, caption band, icon, title and
// system buttons, fills its client area with the theme's colour, turns its plain labels and
// buttons into themed ones and can scale its children by a zoom. Without a theme it is the
// plain dialog.
#pragma once

#include "Wendril/NcFramePainter.h"
#include "Wendril/ThemedChildren.h"
#include "Wendril/WendrilExport.h"
#include "ui/Dialog.h"
#include "ui/Rect.h"

class CEXDialogTheme;
class CPaintDC;
class CUChildInfo4Dialog;
class ITheme;

class WENDRIL_EXPORT CEXDialog : public CDialog {
    DECLARE_DYNCREATE(CEXDialog)
public:
    CEXDialog();
    CEXDialog(const wchar_t* templateName, CWnd* parent);
    CEXDialog(UINT templateId, CWnd* parent);
    ~CEXDialog() override;

    virtual void SetTheme(CEXDialogTheme* theme);
    virtual void SetTheme(ITheme* theme);
    CEXDialogTheme* GetTheme() const { return m_pTheme; }

    void SetEraseBkgndMode(int mode) { m_nEraseBkgndMode = mode; }
    int GetEraseBkgndMode() const { return m_nEraseBkgndMode; }

    void RegChildInfo();
    void MoveChildByChildInfo(float zoom);
    int GetCountOfChildInfo() const { return m_childInfo.GetCount(); }
    const CUChildInfo4Dialog* GetChildInfo(int index) const;

    void GetClientRect(RECT* rect) const;
    BOOL SubClassWindow(HWND hwnd) { return SubclassWindow(hwnd); }
    BOOL SubclassDlgItem(UINT id, CWnd* parent) { return CWnd::SubclassDlgItem(id, parent); }

    // Screen rectangles of the caption band and the system buttons, as last computed.
    CRect GetCaptionRect() const { return m_elements.caption; }
    CRect GetMinButtonRect() const { return m_elements.minimize; }
    CRect GetMaxButtonRect() const { return m_elements.maximize; }
    CRect GetCloseButtonRect() const { return m_elements.close; }

    void OnNcLButtonDown(UINT hitTest, CPoint point);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void Init() {}
    void DrawDialog();
    virtual void DrawDialog(CPaintDC* dc);
    void DrawNcDialog();
    void CalcElementPos();
    void SubClassChild();
    void SubClassStatic(CWnd* wnd);
    void SubClassButton(CWnd* wnd);
    void UnsubClassChild();
    void UnsubClassStatic();
    void UnsubClassButton();
    void EmptyChildInfo();
    void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    LRESULT OnNcHitTest(CPoint point);
    void OnDestroy();

private:
    bool HasCaption() const;
    void LockUpdates();
    void UnlockUpdates();
    SNcFrameLook Look() const;

    CEXDialogTheme* m_pTheme = nullptr;
    SNcElements m_elements; // caption band, buttons, window and client, in screen coordinates
    int m_nEraseBkgndMode = 0;
    int m_bFirstCursor = 1;
    CThemedChildren m_children;
    CChildRecords m_childInfo;
    DWORD m_styleOnCursor = 0;
    bool m_locked = false;
};
