// The themed property page: paints its background in the theme's colour, themes its plain
// labels and buttons at the first control-colour message after the theme was set, and places
// its children by the sheet's zoom when it is made.
#pragma once

#include "Wendril/ThemedChildren.h"
#include "Wendril/WendrilExport.h"
#include "ui/PropertySheet.h"

class CEXPropertyPageTheme;
class CPaintDC;
class ITheme;

class WENDRIL_EXPORT CEXPropertyPage : public CPropertyPage {
    DECLARE_DYNCREATE(CEXPropertyPage)
public:
    CEXPropertyPage();
    CEXPropertyPage(LPCWSTR templateName, UINT captionId);
    CEXPropertyPage(UINT templateId, UINT captionId);
    ~CEXPropertyPage() override;

    void SetTheme(CEXPropertyPageTheme* theme);
    void SetTheme(ITheme* theme);
    CEXPropertyPageTheme* GetTheme() const { return m_pTheme; }
    void Init() {}
    void SetZoom(float zoom) { m_fZoom = zoom; }
    float GetZoom() const { return m_fZoom; }
    void MoveChildByChildInfo(float zoom);
    void DrawPropertyPage(CPaintDC* dc);
    int GetCountOfChildInfo() const { return m_childInfo.GetCount(); }
    int IsChildThemed() const { return m_bChildThemed; }

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void DoDataExchange(CDataExchange*) override {}
    void DrawPropertyPage();
    void RegChildInfo();
    void EmptyChildInfo() { m_childInfo.Empty(); }
    void SubClassChild();
    void SubClassStatic(CWnd* wnd);
    void SubClassButton(CWnd* wnd);
    void UnsubClassChild() { m_children.UnsubClass(); }
    void UnsubClassStatic() { m_children.UnsubClassStatic(); }
    void UnsubClassButton() { m_children.UnsubClassButton(); }

private:
    CEXPropertyPageTheme* m_pTheme = nullptr;
    int m_bChildThemed = 1;
    CThemedChildren m_children;
    CChildRecords m_childInfo;
    float m_fZoom = 1.0f;
};
