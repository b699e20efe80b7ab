// The context toolbar: a modal palette that the viewer frame opens at the mouse cursor in place
// of its context menu (template 6481). It shows the button groups of the context toolbar preset
// of its kind ("2D" or "Mammo") in a chosen number of columns, with "More" (the more-tools
// dialog), "Context" (the palette off in favour of the menu) and "Close". A click on a tool runs
// it and closes the palette; the column count is stored only by "Close" or the close box.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXComboBox.h"
#include "Wendril/EXDialog.h"
#include "base/CString.h"
#include "viewer/module/HalvexExport.h"

#include <memory>
#include <vector>

class CVToolbox;
class CVToolboxMoreDlg;

class HALVEX_EXPORT CVDlgContextToolbar : public CEXDialog {
public:
    static constexpr UINT kTemplate = 6481;
    static constexpr UINT kMore = 32797;
    static constexpr UINT kContext = 32795;
    static constexpr UINT kClose = 32810;
    static constexpr UINT kColumns = 7622;
    static constexpr UINT kFirstGroup = 1000;
    static constexpr int kPixelsPerTool = 40;
    static constexpr int kButtonHeight = 25;

    explicit CVDlgContextToolbar(CWnd* parent = nullptr);
    ~CVDlgContextToolbar() override;

    // 0 or below "2D", 1 "Mammo"; any other kind changes nothing.
    void SetContextKind(int kind);
    CString GetContextKind() const { return m_contextKind; }
    // Whether the click that ended the palette was on "Context".
    int IsContextClicked() const { return m_contextClicked; }
    int GetColumns() const { return m_columns; }
    int GetGroupCount() const { return static_cast<int>(m_groups.size()); }
    CVToolbox* GetGroup(int index) const;
    CVToolboxMoreDlg* GetMoreDialog() const { return m_more.get(); }

    // The width of c columns of tools at the ratio s, frame excluded.
    static int ContentWidth(float ratio, int columns);
    // The top left of a palette of that size opened with the cursor on that monitor: beside the
    // cursor on the side of the monitor's centre, vertically centred on it when it fits, else
    // more and more of it above (lower half) or below (upper half) the cursor.
    static CPoint PlaceAtCursor(CPoint cursor, CSize size, const CRect& monitor);
    // Writes the column count to the configuration when it differs from the stored one (an
    // empty value counts as 2), and marks the presets as changed; 1 when it was written.
    static int SaveColumnCount(const CString& kind, int columns);

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnColumnsChanged();
    DECLARE_MESSAGE_MAP()

private:
    static void RegisterTemplate();
    void ApplyThemes();
    void MakeMoreDialog();
    // False without a context preset of the kind.
    bool LoadGroups();
    CSize PaletteSize() const;
    void LayoutControls();
    void ShowMoreDialog();
    // The palette's child under a released button, or null outside it.
    HWND ReleasedControl(const MSG* msg) const;

    int m_contextClicked = 0;
    CEXButton m_moreButton;
    CEXButton m_contextButton;
    CEXButton m_closeButton;
    CEXComboBox m_columnBox;
    int m_moreWidth = 0;
    int m_moreHeight = 0;
    std::unique_ptr<CVToolboxMoreDlg> m_more;
    std::vector<std::unique_ptr<CVToolbox>> m_groups;
    CString m_contextKind = L"2D";
    int m_columns = 2;
    float m_ratio = 1.0f;
};
