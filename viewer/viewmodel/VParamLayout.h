// The layout parameter: what each monitor and virtual monitor shows, by value id. This form
// keeps the values the layout manager reads and writes: numbers by id and index, the image-set
// layout name of each monitor and the window panes of each virtual monitor.
#pragma once

#include "base/CString.h"
#include "base/Types.h"
#include "viewer/layout/ArrayWindowPane.h"
#include "viewer/module/HalvexExport.h"

#include <map>
#include <utility>
#include <vector>

class HALVEX_EXPORT CVParamLayout {
public:
    enum : ULONGLONG {
        kMonitorRect = 1001,
        kFrameArea = 1002,
        kCrossLink = 1004,
        kISLayoutName = 1005,
        kThumbnailBarShown = 1007,
        kVirtualMonitorCount = 1010,
        kPanes = 1011,
        kActiveVirtualMonitor = 1012,
        kExpandedVirtualMonitor = 1013,
        kVMTitlebars = 1014,
        kVirtualMonitorValue = 1019,
        kPaneCount = 1020,
        kAppendVirtualMonitor = 1024,
        kPresetBoxes = 1026,
        kAddPane = 1030,
        kPaneRecord = 1032,
        kViewTitlebars = 1034,
        kMonitorCrossLink = 1064,
        kMonitorCine = 1066,
        kLaidOutMonitor = 1067,
    };

    CVParamLayout();
    virtual ~CVParamLayout() = default;

    // Rectangles (1001 of a monitor, 1002 of a frame by in-use index): a RECT, index an int*.
    // Numbers: first the out or in value, second the index where the id has one (an int*).
    // Names (1005): a CString, index an int*; set with index -1 appends a monitor entry.
    // Panes (1011): a CArrayWindowPane* filled for the virtual monitor at *second.
    // Pane records (1030 add, 1032 by pane id in *second).
    virtual int GetParam(ULONGLONG id, int reserved, void* first, void* second);
    virtual int SetParam(ULONGLONG id, int reserved, void* first, void* second);

    // The cells of an image-set preset in thousandths; "Worklist" counts as "1 X 1". False for
    // a name that is no "rows X columns" grid.
    bool GetISPresetRects(CString name, std::vector<RECT>& cells) const;
    // No image sets, no active one.
    void ResetImageSets();
    int GetISPresetCellCount(CString name) const;
    int GetMonitorCount() const { return static_cast<int>(m_layoutNames.size()); }
    CString GetISLayoutName(int monitor) const;

private:
    int IntValue(ULONGLONG id, int index) const;
    std::map<std::pair<ULONGLONG, int>, int> m_values;
    std::map<std::pair<ULONGLONG, int>, RECT> m_rects;
    std::vector<CString> m_layoutNames;
    std::vector<CArrayWindowPane> m_panes;
};
