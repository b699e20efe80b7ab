// The 2D view-parameter panel that layout dialogs and the protocol editor embed: how a 2D
// pane starts (layout, magnification, windowing, filter, sort, first page, rotation, automatic
// presentation states, overlay), kept as the ViewParam_2D element of the pane's properties.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXComboBox.h"
#include "Wendril/EXEdit.h"
#include "Wendril/EXStatic.h"
#include "api/render2d/VWndViewParam.h"

#include <memory>
#include <vector>

class CVWndViewParam2D : public CVWndViewParam {
public:
    enum {
        kMagnificationBox = 30101,
        kWindowingBox = 30103,
        kLayoutBox = 30104,
        kWidthEdit = 30105,
        kLevelEdit = 30106,
        kZoomEdit = 30107,
        kSortBox = 2197,
        kFilterKindBox = 2198,
        kFilterStrengthBox = 2199,
        kPageNumberEdit = 2200,
        kRotateBox = 2201,
        kAutoStateCheck = 2201,
        kOverlayCheck = 2202,
        kPageTypeBox = 2203,
        kPageLocationBox = 2204
    };
    // The window's own id in its parent.
    static constexpr unsigned int kWindowId = 2000;
    // The notice to the owner when the layout changed.
    static constexpr unsigned int kLayoutChanged = 10000;

    explicit CVWndViewParam2D(SIZE size);
    ~CVWndViewParam2D() override;

    // Taken before the window is created.
    void SetScale(float scale) { m_scale = scale; }
    float GetScale() const { return m_scale; }
    SIZE GetPanelSize() const { return SIZE{CVWndViewParam::GetPanelSize().cx, CVWndViewParam::GetPanelSize().cy}; }

    // value: an IXMLDOMNodePtr that receives the root of a new ViewParam_2D document.
    int SetViewParam(void* value) override;
    // The "//FU_Property" node of the pane's document, shown in the controls.
    int SetPropertyNode(IXMLDOMNodePtr node) override;
    // value: a CString that receives the whole property document, rebuilt from the controls.
    int ApplyViewParam(void* value) override;
    int ResetViewParam(int flag) override { return RestrictPageType(flag); }

    IXMLDOMNodePtr CreateDefaultXML();
    int ReceiveXML(IXMLDOMNodePtr node);
    CString BuildPropertyXML();
    // 1: only page numbers (a page location falls back to a page number) and the choice is
    // closed; anything else opens it again.
    int RestrictPageType(int flag);
    IXMLDOMNodePtr GetPropertyNode() const { return m_property; }

    int GetPageNumber() const { return m_nPageNumber; }
    int GetPageNumberMark() const { return m_bPageNumberMark; }
    int GetPageType() const { return m_pageType; }
    // Reads a page-number text as typed: "=n" marks it, nothing readable gives page 1.
    void TakePageNumberText(const CString& text);
    CButton* GetAutoStateCheck() const { return m_autoStateCheck.get(); }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnSize(UINT type, int cx, int cy);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

    // The layout dialog behind "Config...": IDOK with its choice, as the tests answer it too.
    virtual INT_PTR RunLayoutDialog(int& rows, int& cols);

private:
    int CreateControls();
    CEXStatic* AddLabel(const wchar_t* text, UINT textId, bool visible);
    CEXComboBox* AddBox(UINT id, DWORD style, UINT theme);
    CEXEdit* AddEdit(UINT id);
    CEXButton* AddCheck(UINT id, UINT textId);
    void FillFixedBoxes();
    void FillLayoutBox(bool addCurrent);
    void SelectLayoutItem();
    void ChooseLayout();
    void ShowZoomEdit();
    void ShowWindowingEdits();
    void ShowPageControls();
    void EnableDisplayBoxes(bool enable);
    void ShowDefaults();
    void ReadElements(IXMLDOMNodePtr element);
    void ArrangeControls(int width);
    int SelectedSortValue() const;
    CString ZoomText() const;
    void WriteElements(IXMLDOMNodePtr element);

    float m_scale = 1.0F;
    IXMLDOMNodePtr m_property;
    int m_rows = 1;
    int m_cols = 1;
    int m_monitorRows = 1;
    int m_monitorCols = 1;
    int m_pageType = 0;
    int m_pageLocation = 0;
    int m_bPageNumberMark = 0;
    int m_nPageNumber = 1;

    std::unique_ptr<CEXStatic> m_layoutLabel, m_magnificationLabel, m_windowingLabel, m_filterLabel, m_sortLabel,
        m_rotateLabel, m_zoomLabel, m_widthLabel, m_levelLabel;
    std::unique_ptr<CEXComboBox> m_layoutBox, m_magnificationBox, m_windowingBox, m_filterKindBox, m_filterStrengthBox,
        m_sortBox, m_pageLocationBox, m_rotateBox, m_pageTypeBox;
    std::unique_ptr<CEXEdit> m_zoomEdit, m_widthEdit, m_levelEdit, m_pageNumberEdit;
    std::unique_ptr<CEXButton> m_autoStateCheck, m_overlayCheck;
};
