// The value queries that the layout manager, its virtual monitors and their panes answer through
// GetValue; the answers go through the pointers.
#pragma once

#include "base/Types.h"

namespace corbant {
// The function unit of the pane that shows a window.
constexpr UINT kQueryUnitOfWindow = 1018;
// The unit name of the first pane with a view window.
constexpr UINT kQueryFirstUnitName = 1037;
// The index of a viewer frame in the layout manager's frames.
constexpr UINT kQueryFrameIndex = 9000;
// The position of the virtual monitor under a screen point.
constexpr UINT kQueryVirtualMonitorAtPoint = 9100;
// The active virtual monitor's answer to kQueryDataUnitValue.
constexpr UINT kQueryActiveDataUnitValue = 9101;
// Layout parameter 1019 of the virtual monitor with a pane of that window.
constexpr UINT kQueryMonitorValueOfWindow = 9102;
// What the virtual monitor of a pane answers of its data unit.
constexpr UINT kQueryDataUnitValue = 9103;
constexpr UINT kQueryHoveredDataUnit = 9104;
// The monitor on which a second window goes beside the study list.
constexpr UINT kQueryMonitorBesideStudyList = 9105;
// Whether the monitor under a point holds one virtual monitor only, or an expanded one.
constexpr UINT kQuerySingleOrExpanded = 9106;
// The unit name of the pane that shows a window.
constexpr UINT kQueryUnitNameOfWindow = 9200;
// The layout of a pane's function unit.
constexpr UINT kQueryPaneUnitLayout = 9201;
// The "2D" function unit of the virtual monitor at a position.
constexpr UINT kQuery2DUnitAt = 9300;
// The hanging-protocol manager's AE titles, modalities and body parts, sorted, with their ids.
constexpr UINT kQueryProtocolAETitles = 9301;
constexpr UINT kQueryProtocolModalities = 9302;
constexpr UINT kQueryProtocolBodyParts = 9303;
// One scout record per virtual monitor, in a new array.
constexpr UINT kQueryScoutData = 9304;
// The position of the virtual monitor with a pane of that window.
constexpr UINT kQueryVirtualMonitorOfWindow = 9305;
constexpr UINT kQueryHoveredSeriesList = 9306;
// The active virtual monitor's answer to kQueryFirstUnitName.
constexpr UINT kQueryActiveFirstUnitName = 9307;
} // namespace corbant
