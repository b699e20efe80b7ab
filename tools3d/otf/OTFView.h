// The graph in which the transfer functions of a volume are edited: a view over the volume
// object of one data unit, holding the zoom and pan buttons, the colour strip and the density
// histogram, and a numeric row (four thresholds and the opacity of the selected line) in its
// parent window. It keeps no copy of a transfer function: its components read the volume
// object when told and write their changes straight back.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/render2d/VView.h"

#include <array>
#include <cstdint>
#include <memory>

class CEXMaskEdit;
class CEXStatic;
class CVUIDensityHistogram;
class CVUIOTFAddButton;
class CVUIOTFColor;
class CVUIOTFDelButton;
class CVUIOTFLineSet;
class CVUIOTFPreset;
class CVUIOTFSelectButton;
class CVUIOTFShade;
class CVUIOTFTool;
class CVUISpectrum;
class CVWnd;
class CVWndFUToolBase;

class GORVANE_EXPORT CVOTFView : public CVView {
public:
    // Graph geometry shared by the graph's components.
    static constexpr int kPlotTop = 35;
    static constexpr int kPlotBottom = 59;
    static constexpr int kPlotMargin = 94;

    CVOTFView(const CString& ownerName, CVWndFUToolBase* toolPanel, CWnd* parent);
    ~CVOTFView() override;

    // The volume object of the data unit under the relation id; null when anything is missing.
    IVParameter* GetViewParamSet();
    // The relation whose data the graph edits when it is not the graph's own (a graph in a
    // window of its own edits the data of a 3D view's relation); -1 for its own.
    void SetDataRelationID(int id) { m_dataRelation = id; }
    int GetDataRelationID() const { return m_dataRelation; }
    // The parameter object of the graph that holds component; null outside a graph.
    static IVParameter* FindParamSet(CVComposite* component);
    // A set-level int (bare id), fallback when not answered.
    static int ReadSetInt(IVParameter* params, unsigned int id, int fallback);
    // The packed id of a parameter of the current transfer function.
    static std::uint64_t CurrentId(IVParameter* params, unsigned int id);
    // The rectangle of the root view of component (empty without one).
    static CRect GraphRect(CVComposite* component);

    int StartDragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;
    int SetPosition(RECT* rect, int flag) override;
    using CVView::SetPosition;
    int ProcessCommand(UINT id) override;
    int ProcessCommandUI(CCmdUI*) override { return 0; }
    int BuildContextMenu() override { return 0; }
    CVWnd* GetViewWindow(int ignored);
    // Enter in the numeric row: the thresholds ordered, the opacity clamped, the line written.
    int ApplyNumericRow();

    CVUIOTFTool* GetTool() const { return m_tool; }
    CVUISpectrum* GetSpectrum() const { return m_spectrum; }
    CVUIDensityHistogram* GetHistogram() const { return m_histogram; }
    // The row's fields (0 to 3 thresholds, 4 the opacity); null before the row exists.
    CEXMaskEdit* GetField(int index) const;

private:
    int CreateNumericRow();
    void DestroyNumericRow();
    int RefreshNumericRow();
    bool FocusInRow() const;
    void SetRowReadOnly(bool readOnly);

    CVUISpectrum* m_spectrum = nullptr;
    CVUIOTFColor* m_color = nullptr;
    CVUIOTFSelectButton* m_select = nullptr;
    CVUIOTFAddButton* m_add = nullptr;
    CVUIOTFDelButton* m_delete = nullptr;
    CVUIOTFTool* m_tool = nullptr;
    CVUIOTFLineSet* m_lineSet = nullptr;
    CVUIDensityHistogram* m_histogram = nullptr;
    CWnd* m_parentWindow = nullptr;
    int m_dataRelation = -1;
    std::array<int, 4> m_thresholds{};
    float m_opacity = 0.0f;
    std::unique_ptr<CEXStatic> m_opacityLabel;
    std::unique_ptr<CEXStatic> m_thresholdLabel;
    std::unique_ptr<CEXMaskEdit> m_opacityField;
    std::array<std::unique_ptr<CEXMaskEdit>, 4> m_thresholdFields;
};
