// The hanging-protocol editor's model: the image sets (virtual monitors) of the protocol being
// edited in display order, each with its image boxes on the physical monitors, the selection,
// and the mammography marks of the monitors. The monitor previews and the view-parameter
// window observe it; every change they must show is announced by an event number.
#pragma once

#include "api/framework/VSubject.h"
#include "viewer/module/HalvexExport.h"
#include "viewer/protocol/HPUIRecords.h"

#include <memory>
#include <vector>

class HALVEX_EXPORT CVHPUIParam : public CVSubject {
public:
    enum Event : int {
        kLayoutChanged = 1000,
        kVirtualMonitorMoved = 1001,
        kImageBoxSelected = 1002,
        kViewTypeChanged = 1003,
        kMultiSelectionGrew = 1004,
        kCoupled = 1005,
        kCouplingChanged = 1006,
        kDecoupled = 1007,
        kWorklistChanged = 1008,
        kSelectionChanging = 1009,
        kCellLayoutChanged = 1011,
    };

    CVHPUIParam() = default;
    ~CVHPUIParam() override = default;

    // Lookups.
    _HPUIVMINFO* GetSelectedVirtualMonitor() const;
    _HPUIIBINFO* GetSelectedImageBox() const;
    // The monitor of the first selected image set's selected box (firstBox 0) or first box (1).
    int GetSelectedMonitor(int firstBox = 0) const;
    int GetSelectedVirtualMonitorIndex() const;
    _HPUIVMINFO* GetVirtualMonitorAt(int index) const;
    int GetVirtualMonitorCount() const { return static_cast<int>(m_virtualMonitors.size()); }
    int IsCoupled() const;
    // Image sets with more than one box, or one whose type is not "Empty".
    int CountUsedVirtualMonitors() const;
    int CountImageBoxesOnMonitor(int monitor) const;
    // The list position of the first image set with a box of that rectangle on the monitor;
    // the list count when none.
    int FindVirtualMonitorOfRect(int monitor, const RECT& rect) const;
    // The boxes of a monitor in reading order (top, then left); past the end the last one.
    _HPUIIBINFO* GetImageBoxOnMonitor(int monitor, int n) const;
    int GetRectIndexOnMonitor(const _HPUIIBINFO* box) const;
    int GetSelectedRectIndexOnMonitor(int monitor) const;
    int IsSelectionOnPreviousMonitor() const;
    int IsMammoMonitor(int monitor) const;
    int CanChangeMammo(int monitor, int isMammo) const;

    // Changes; none of these notifies unless said.
    int InsertVirtualMonitor(int index, const _HPUIVMINFO& record);
    int ReplaceVirtualMonitor(int index, const _HPUIVMINFO& record);
    int SetImageBox(int vmIndex, int boxIndex, const _HPUIIBINFO& box);
    int RemoveAllMonitors();
    // Notifies kViewTypeChanged.
    int SetSelectedViewType(const CString& type);
    int SetMammoMonitor(int monitor, int flag);
    // A click in a monitor's preview: the box under the point becomes the selection;
    // kSelectionChanging before, kImageBoxSelected after.
    int SelectImageBoxAt(int monitor, const RECT& client, POINT point);

    // The image-set layout of one monitor as a grid of virtual monitors of one "2D" box each,
    // the first selected; nothing while coupled. Notifies kLayoutChanged.
    // keepSettings 1 gives the new image sets the former selection's modality, specialty, body
    // part, combining, historic order and laterality.
    int SetVirtualMonitorLayout(int monitor, int rows, int columns, int imageRows, int imageColumns,
                                int keepSettings = 0);
    // The virtual monitors with a box on the monitor; first gets the list position of the first.
    int CountVirtualMonitorsOnMonitor(int monitor, int* first) const;

    // The default-layout page keys each box by its monitor: a display set is a monitor there.
    int GetImageBoxCountByDisplaySet(int key) const { return CountImageBoxesOnMonitor(key); }
    // The n-th box of the key in list order; null past the end.
    _HPUIIBINFO* GetImageBoxByDisplaySet(int key, int n) const;
    // The key of the selected box; -1 when none is selected.
    int GetSelectedDisplaySet() const;
    // The first box of the neighbouring key (next 1) or the previous one (next 0) becomes the
    // selection; 0 at either end. Notifies kImageBoxSelected when it moved.
    int SelectAdjacentDisplaySet(int count, int next);
    // The grid of columns by rows on the monitor with those image cells in each box.
    int SetMonitorLayout(int monitor, int columns, int rows, int imageColumns, int imageRows);
    // Marks (on 1) or clears the worklist monitor; notifies kWorklistChanged.
    int SelectItem(int monitor, int on);

    // Selection moves; each announces kSelectionChanging first.
    int SelectNextMonitor(int monitorCount, int next);
    int SelectNextVirtualMonitor(int next);
    int SelectNextImageBox(int next);
    // A Ctrl-click: every image set with a box under the point joins the selection.
    int AddVirtualMonitorAt(int monitor, const RECT& client, POINT point);
    int SetMode(int mode);
    int CanCouple() const;
    int Couple();
    int Decouple();
    // Lays the monitor out as one image set first (on 1); kWorklistChanged either way.
    int SetWorklistMonitor(int monitor, int on);
    // The selected image set's boxes from templates in per cent of the set's bounding rectangle.
    int SetImageBoxLayout(const std::vector<_HPUIIBINFO>& boxes, const CString& layout);
    // One more image set for a further monitor, of one "Empty" box.
    int AddMonitor();
    int HasImageBoxWithoutViewType() const;
    int HasImageBoxOnMonitor(const _HPUIVMINFO& record, int monitor) const;
    int FindVirtualMonitorOfImageBox(int monitor, int n) const;
    int CountSelectedVirtualMonitorsOnMonitor(int monitor) const;
    _HPUIVMINFO* GetSelectedVirtualMonitorOnMonitor(int monitor, int n) const;
    // After a drag in a preview: the two boxes change places (types without regard to case).
    int SwapImageBoxesByViewType(const CString& first, const CString& second);
    int SwapSelectedImageBox(const CString& second);

    int GetMode() const { return m_mode; }
    int GetWorklistMonitor() const { return m_worklistMonitor; }
    int GetPrevSelMonitor() const { return m_prevSelMonitor; }
    void SetPrevSelMonitor(int monitor) { m_prevSelMonitor = monitor; }

private:
    std::vector<const _HPUIIBINFO*> BoxesInReadingOrder(int monitor) const;
    void ClearSelection();
    int SwapBoxes(_HPUIVMINFO& record, int first, const CString& second);

    std::vector<std::unique_ptr<_HPUIVMINFO>> m_virtualMonitors;
    int m_mode = 0;
    int m_worklistMonitor = -1;
    int m_prevSelMonitor = -1;
    int m_prevSelVirtualMonitor = -1;
    std::vector<int> m_mammoFlags;
};
