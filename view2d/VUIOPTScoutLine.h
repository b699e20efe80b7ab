// The scout lines of ophthalmic tomography frames on the fundus image they were taken on: the
// path of every frame that references the cell's image, and the cell moved to the frame that
// matches the one shown in the source view.
#pragma once

#include "api/framework/ScoutRecords.h"
#include "api/instance/VOPTScoutInfoRepository.h"
#include "api/render2d/VUIComponent.h"
#include "base/CString.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

class CDC;
class CPen;
class CV2DParam;
class CV2DParamSet;
class CV2DView;
class CVDataFrameInfo;
class CVDataUnit;
class CVOPTScoutInfo;
class CVSubject;
class IVScoutManager;

class CVUIOPTScoutLine : public CVUIComponent {
public:
    CVUIOPTScoutLine();
    ~CVUIOPTScoutLine() override;

    int Draw(CDC* dc) override;
    int Show(int show) override;
    int StartDragging(unsigned int flags, POINT* point) override { return 0; }
    int Dragging(unsigned int flags, POINT* point) override { return 0; }
    int EndDragging(unsigned int flags, POINT* point) override { return 0; }
    int Wheel(unsigned int flags, short delta, CPoint point) override { return 0; }
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    CVDataFrameInfo* GetCellFrame();
    CVDataFrameInfo* GetSourceFrame();
    int IsCellFrameReferenced();
    static int SameReferenceCoordinates(const std::vector<POINT>* first, const std::vector<POINT>* second);
    void ReloadScoutInfo();
    // 2 when the cell was told to move (or the match had no window to go to), else 0.
    int SyncToSourceFrame();

    int IsActive() const { return m_bActive; }

private:
    CV2DView* RootView();
    bool LayoutByManager();
    CV2DParamSet* ParamSet();
    CVDataUnit* DataUnit();
    int CellNumber();
    // The frame of image i of the unit, by the set's frame mode.
    static CVDataFrameInfo* FrameAt(CVDataUnit* unit, CV2DParamSet* set, int index);
    // The record's path on the cell, each segment with its shadow first; only linear and
    // non-linear paths of two points or more.
    static void DrawPath(CDC* dc, CV2DParam& image, const CVOPTScoutInfo& record, CPen* pen, CPen* shadow);
    void InvalidateRoot();
    // The scout manager's events (state variable 2).
    int OnScoutEvent(IVScoutManager* scouts);

    CVOPTScoutInfoRepository m_repSource;
    CVOPTScoutInfoRepository m_repOther;
    std::map<int, _VM_SCOUT_FRAME_SEL_INFO> m_mapMonitorSelection;
    CString m_strSourceSOPInstanceUID;
    int m_nSourceFrameNumber = 0;
    int m_bActive = 0;
    std::recursive_mutex m_csLock;
};
