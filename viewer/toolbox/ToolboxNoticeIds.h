// Codes of the toolbox data manager's change notices, which carry changes between the frame, the
// toolbox containers and the bars, and of the layout state a container is told of.
#pragma once

namespace halvex {

// Notices (the container's Update).
constexpr int kToolboxExamsChanged = 100; // the patient information window refreshes
constexpr int kToolboxProtocolApplied = 101;
constexpr int kToolboxProtocolsRead = 102;
constexpr int kToolboxLayoutListChanged = 103;
constexpr int kToolboxGroupAdded = 104;
constexpr int kToolboxGroupRemoved = 105;
constexpr int kToolboxGroupRefreshed = 106;
constexpr int kToolboxRadioSelected = 107;
constexpr int kToolboxRecentToolsChanged = 108;
constexpr int kToolboxSyncRedrawn = 109;
constexpr int kToolboxToolEnabled = 110;
constexpr int kToolboxAllToolsDisabled = 111;
constexpr int kToolboxScoutModeSwitched = 112; // the hanging-protocol switch follows the layout
constexpr int kToolboxDefaultLayoutApplied = 114;
constexpr int kToolboxMoreDialogClosed = 150;
constexpr int kToolboxRecentPopupClosed = 151;
constexpr int kToolboxInfoPopupHidden = 160;
constexpr int kToolboxEnableChanged = 170;
constexpr int kToolboxDedicatedFunction = 171;
constexpr int kToolboxMammoSequences = 172;
constexpr int kToolboxPatientTabMoved = 173; // or a layout was applied again
constexpr int kToolboxPatientTabsScrolledBack = 174;
constexpr int kToolboxPatientTabsScrolledOn = 175;
constexpr int kToolboxSubTabStatesChanged = 176;
constexpr int kToolboxSeriesDescriptionModeChanged = 177;
constexpr int kToolboxPatientTabsPaged = 178; // the sub-tab count changed
constexpr int kToolboxSubTabTextsChanged = 179;
constexpr int kToolboxSync = 182;
constexpr int kToolboxSeriesOrderToggled = 183;
constexpr int kToolboxStudyListRefilled = 184; // a virtual monitor's toolbar refilled its list
constexpr int kToolboxPaneSelected = 187;
constexpr int kToolboxProtocolState = 189;
constexpr int kToolboxThumbnailScrollbarToggled = 190;

// Layout states (the container's UpdateState).
constexpr int kToolboxStateMonitorProtocol = 180;
constexpr int kToolboxStateProtocolRemoved = 181;
constexpr int kToolboxStateLayoutName = 191;

} // namespace halvex
