// What the freehand and the polyline MPR tools share over their line component: the path
// stored with its owner under the tool's unit index, the lookups through the view, the
// forwarding of the component operations the batch base also names, the cleared path, the
// notices both answer alike (a turn, the slab, the path's owner, the view actions, the batch
// switch), and the drawn batch copies. Each tool keeps how it lays its path, when it is
// active, the notices it answers its own way, and its copies' offset.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "mpr/MPRPathSampler.h"
#include "mpr/VUIMPRBatch.h"

#include "api/framework/VPoint3D.h"
#include "base/CString.h"

#include <cstdint>

class CVSubject;
class CVVect4D;
class IVParameter;

template <class Line>
class GORVANE_EXPORT CVMPRFreehandTool : public Line, public CVUIMPRBatch {
public:
    int Show(int show) override;
    int HitTest(POINT* point) override;
    int IsSelected() override;
    int UnSelectAll() override;
    int Enable(int enable) override;
    int Reset() override;
    int SetPosition(RECT* rect) override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    // Sampling and storing, public for the host's tests and benchmarks.
    virtual int MakeSamplePoint() = 0;
    int SetFreehandToParam();
    int GetSampleDirection(CVVect4D chord, CVVect4D depth, int* flipPath, int* flipDepth);
    CVPoint3D<double> CalcCenterOffset(double distance);

    const CVFreehandLine& GetPath() const { return this->m_line; }
    int GetLineMode() const { return Line::m_mode; }
    double GetSlabThicknessPixels() const { return m_slabPixels; }
    CString GetOwnerName();

protected:
    template <class... Extra>
    explicit CVMPRFreehandTool(CVView* view, Extra... extra) : Line(view, extra...), m_pView(view)
    {
    }
    ~CVMPRFreehandTool() override;

    virtual int IsValidToolAttribute() = 0;
    virtual int UpdateData() = 0;
    // The offset between two neighbouring batch copies; false when it cannot be had.
    virtual bool CopyOffset(CVPoint3D<double>& offset) = 0;
    virtual int UpdateOrientation(IVParameter* params) = 0;
    virtual int UpdateDataThickness(IVParameter* params) = 0;
    // The notices each tool answers its own way (the unit's change, the view's zoom and pan, the
    // slab's rendering mode, the MPR tools' group, the window table); `unhandled` for the rest.
    virtual int UpdateOwn(unsigned int id, int fuIndex, int unhandled) = 0;

    IVParameter* ViewParams() const;
    CVView* RootView();
    int IsExist3DMPRView();
    void ClearFreehandLine();
    int DragScout(unsigned int flags, POINT* point);
    int UpdateViewAction();
    int UpdatePathOwner(IVParameter* params);
    int DrawBatchLine(CDC* dc);

    CVComposite* BatchNode() override { return this; }
    CVView* BatchView() override { return m_pView; }
    int BatchFUIndex() override { return m_fuIndex; }
    int DrawScoutPlane(CDC* dc, int image) override;
    int ToolVisible() override { return this->m_visible; }
    void ShowByAttribute() override;

    CVView* m_pView;
    int m_fuIndex = 0;
    int m_batchOnly = 0;
    double m_slabPixels = 0.0;
    int m_pathKind = 3;
    mpr::PathSampler m_sampler;
};
