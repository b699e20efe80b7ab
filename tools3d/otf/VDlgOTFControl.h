// The floating window of the transfer-function editor: the graph of the shown volume's
// functions in a view window of its own and, below it when asked for, the preset gallery. It
// stands beside the 3D view it edits and names itself after the kind of function in use.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "Wendril/EXDialog.h"

#include <cstdint>
#include <memory>

class CButton;
class CVSubject;
class CVDlgPresetControl;
class CVOTFView;
class CVWnd;
class CVWndFUToolBase;

class GORVANE_EXPORT CVDlgOTFControl : public CEXDialog {
public:
    static constexpr UINT kTemplate = 2010;
    static constexpr UINT kViewWindowId = 1002;
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 200;
    static constexpr int kGalleryHeight = 180;

    CVDlgOTFControl(CVWndFUToolBase* toolPanel, CWnd* parent);
    ~CVDlgOTFControl() override;

    // Shows the window for the data unit of the relation given; the button, when it is a check
    // box, is the one that stands for the editor.
    void ShowOTFDialog(unsigned int relationId, CButton* button);
    void HideOTFDialog();
    // The edited data is going away: the graph lets go of it and the window hides.
    void ForgetData();
    // A change the edited data told of. The host passes it on from its own link to the data,
    // which the relation manager keeps, so that the graph never outlives an observer link.
    void TellGraph(CVSubject* subject, std::uint64_t packedId);
    // Shows the gallery below the graph when it is hidden, hides it when it is shown.
    void ShowOTFPreset();
    INT_PTR DoModal() override;

    BOOL IsGalleryShown() const { return m_galleryShown; }
    CVOTFView* GetGraph() const { return m_graph.get(); }
    CVDlgPresetControl* GetGallery() const { return m_gallery.get(); }
    CButton* GetButton() const { return m_button; }
    // The window's top-left corner for a view at the screen rectangle given, on the monitor given.
    static CPoint PlaceBeside(const CRect& view, const CRect& monitor);
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void Place();
    CRect RelatedViewRect() const;
    void UpdateTitle();
    void CreateGallery();

    CVWndFUToolBase* m_toolPanel;
    CButton* m_button = nullptr;
    int m_relationId = -1;        // the graph's own relation: its window, the graph, the edited data
    int m_sourceRelation = -1;    // the relation of the 3D view whose data is edited
    std::unique_ptr<CVWnd> m_viewWindow;
    std::unique_ptr<CVOTFView> m_graph;
    std::unique_ptr<CVDlgPresetControl> m_gallery;
    BOOL m_galleryShown = FALSE;
};
