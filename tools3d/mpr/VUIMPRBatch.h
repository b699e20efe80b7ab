// What the batch MPR tools share of batch making: entering batch editing from the curved
// image's slab, the batch bar, the making (scouts and per-image geometry, which each tool draws
// and computes itself) and its stop. A tool derives from its drawing component and from this.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/render2d/VUIBatch.h"
#include "base/CString.h"
#include "base/Types.h"

#include <cstdint>

class CVComposite;
class CVDib;
class IVParameter;

class GORVANE_EXPORT CVUIMPRBatch : public CVUIBatch {
public:
    CVUIMPRBatch() = default;
    CVUIMPRBatch(const CVUIMPRBatch& other) = default;
    CVUIMPRBatch& operator=(const CVUIMPRBatch& other) = default;
    ~CVUIMPRBatch() override = default;

    // Stores the values and redraws the root view; 2.
    int SetBatchMPRInfo(int number, double interval, double angle) override;
    int ProcessMake() override;
    int StopBatch() override;
    int GetBatchState() const { return m_nBatchState; }

protected:
    // The tool as a node of its view's tree, its view and unit index, and its name in traces.
    virtual CVComposite* BatchNode() = 0;
    virtual CVView* BatchView() = 0;
    virtual int BatchFUIndex() = 0;
    virtual LPCWSTR BatchClassName() = 0;
    // The tool's own parts: image i drawn into a scout, the per-image geometry, the scout's id.
    virtual int DrawScoutPlane(CDC* dc, int image) = 0;
    virtual int MakeSamplePoint_Batch(double slabVoxels) = 0;
    virtual std::uint64_t ScoutId(int image) = 0;

    // Batch state 1 with the mode, slab flag and thickness of the curved image's slab; 2.
    int EnterBatchEditing();
    int EnableBatchTool(int enable);
    int MakeScoutImage(CVDib* scout);
    CVView* BatchRoot();
    void Trace(LPCWSTR text);
    // A new mouse action outside the view actions: a batch of this view that is being made or
    // made tells the unit's tool window, any other ends with the switch set off.
    void LeaveBatchForAction();
    // The batch switch changed (45009): a MIP view's batch hides the tool, off ends a batch; 2.
    int UpdateBatchSwitch();
    // 45031: the batch ends; 2.
    int EndBatch();
    // The view actions that leave a batch alone; the freehand tool's leave out the pointer.
    bool IsViewAction(DWORD action) const;
    // A change of the state group: the batch left for a new action, then the tool shown or
    // hidden by its attribute; 0 when the change is not the tool's, else 1 with changed set
    // when the visibility changed.
    int UpdateStateGroup(int& changed);
    virtual int ToolVisible() = 0;
    virtual void ShowByAttribute() = 0;

    // A left drag in batch editing: the interval between the copies follows the larger of the
    // two moves from last, a tenth of a pixel a pixel; 2.
    int OffsetBatchInterval(POINT* point, CPoint& last);
    // With the slab flag set, each image of the batch a slab under the unit's name and index:
    // on, the thickness, the rendering mode. Without `flagExtra` the slab's on value goes with
    // no extra, as the freehand tool hands it over.
    void WriteBatchSlabs(IVParameter* params, const CString& fu, int u, double slabVoxels, bool flagExtra = true);

    // The freehand tool's way: its making needs no parent view, takes the view's picture from
    // the view's MPR unit and the root view's engine, shows its scout before the copies are
    // made, and a rendering view's batch as a MIP view's.
    enum class Rules { Curve, Freehand };
    Rules m_rules = Rules::Curve;
    int m_engineId = -1;
};
