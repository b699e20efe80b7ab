// A tree tab: a top tab with a caption that expands into a row of child tabs (a patient tab
// with its exams), arrow boxes to scroll through more children than it shows, and numbered
// messages to its owner about clicks, scrolling and dropped child tabs.
#pragma once

#include "Ylvane/YlvaneExport.h"
#include "ui/Wnd.h"

#include <memory>
#include <vector>

class CXTreeTabMain;

// Posted to the owner; the screen point is packed as x in the low and y in the high word.
constexpr UINT XTREETAB_MSG_SCROLLED = 2025;
constexpr UINT XTREETAB_MSG_CLICKED = 2026;
constexpr UINT XTREETAB_MSG_CHILD_CLICKED = 2027;
constexpr UINT XTREETAB_MSG_CHILD_DROPPED = 2028;
constexpr UINT XTREETAB_MSG_RCLICK = 2029;
constexpr UINT XTREETAB_MSG_LEAF_RCLICK = 2030;
constexpr UINT XTREETAB_MSG_LEAF_WHEEL = 2032;
constexpr UINT XTREETAB_MSG_MCLICK = 2033;
constexpr UINT XTREETAB_MSG_LEAF_MCLICK = 2034;

class YLVANE_EXPORT CXTreeTab : public CWnd {
public:
    CXTreeTab();
    ~CXTreeTab() override;

    void SetTabSize(CSize caption, CSize child);
    void SetResRatio(float ratio);
    float GetResRatio() const { return m_fRatio; }
    void SetExpandColor(COLORREF c1, COLORREF c2, COLORREF c3, COLORREF c4, COLORREF c5, COLORREF c6, COLORREF c7,
                        COLORREF c8);
    void SetCollapseColor(COLORREF c1, COLORREF c2, COLORREF c3, COLORREF c4, COLORREF c5, COLORREF c6);
    void SetMaskColor(COLORREF colour);
    void SetFontSize(int size);
    void SetLogFont(int italic);
    void SetKey(LPCTSTR key);
    LPCTSTR GetKey() const;
    void SetMainTabText(LPCTSTR text);
    CString GetMainTabText() const;
    CWnd* GetMainTab() const;

    void Expand();
    void Collapse();
    void Leaf();
    int IsExpand() const { return m_bExpand; }
    int IsLeaf() const { return m_bLeaf; }

    // Takes a created child tab; the tab owns it from then on.
    void AddTab(CXTreeTab* child);
    int RemoveChildTab(int index);
    CXTreeTab* GetChildTab(int index) const;
    CXTreeTab* GetChildTab(CPoint screenPoint) const;
    int GetNumOfChildTab() const { return static_cast<int>(m_children.size()); }

    void SetDisplayedNumOfChild(int count) { m_nDisplayed = count; }
    int GetDisplayedNumOfChild() const { return m_nDisplayed; }
    void SetMaxNumOfChild(int count) { m_nMax = count; }
    int GetMaxNumOfChild() const { return m_nMax; }
    int GetStartIndex() const { return m_nStart; }
    bool IsNavigatorShown() const { return m_bNavigator != 0; }

    void MoveHome();
    void MoveEnd();
    void MovePrev();
    void MoveNext();
    void MovePageUp();
    void MovePageDown();

    void RecalcLayout();
    // The widths the caption, and the widest of the children's captions, need to show whole.
    int CaptionTextWidth() const;
    int ChildTextWidth() const;
    // The part of rect this tab takes; rect's left edge moves past it.
    CRect SubRect(CRect& rect) const;

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg LRESULT OnScrolled(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnClicked(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDropped(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void PostToParent(UINT message, WPARAM wParam, LPARAM lParam) const;
    void PostToGrandparent(UINT message, WPARAM wParam, LPARAM lParam) const;
    void SetStart(int start, bool always);
    // The arrow boxes in screen coordinates.
    CRect PrevBox() const;
    CRect NextBox() const;
    void TakeFocusFor(HWND target);
    void DrawTab(CDC& dc, const CRect& client);

    std::unique_ptr<CXTreeTabMain> m_pMain;
    std::vector<std::unique_ptr<CXTreeTab>> m_children;
    CSize m_captionSize;
    CSize m_childSize;
    float m_fRatio = 1.0f;
    int m_bExpand = 0;
    int m_bLeaf = 0;
    int m_bNavigator = 0;
    int m_nDisplayed = 0;
    int m_nMax = 0;
    int m_nStart = 0;
    COLORREF m_expand[3] = {0, 0xFFFFFF, 0};  // expand colours 1 to 3
    COLORREF m_collapse1 = 0;
};
