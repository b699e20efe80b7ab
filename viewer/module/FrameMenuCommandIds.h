// The commands of the viewer frame's context menu over its bars, in its command range 1100 to
// 1200. Some of these numbers are also language texts of the viewer library; those texts keep
// their own numbers where they are shown.
#pragma once

namespace corbant {
// The first and the last id of the range.
constexpr unsigned kFrameMenuFirst = 1100;
constexpr unsigned kFrameMenuLast = 1200;
// Handled by the first toolbox container.
constexpr unsigned kFrameMenuPrevExam = 1101;
constexpr unsigned kFrameMenuNextExam = 1102;
// The toolbox's show state, type and position (left 0, top 1, right 2, bottom 3).
constexpr unsigned kFrameMenuToolboxShow = 1103;
constexpr unsigned kFrameMenuToolboxHide = 1104;
constexpr unsigned kFrameMenuToolboxType1 = 1105;
constexpr unsigned kFrameMenuToolboxType2 = 1106;
constexpr unsigned kFrameMenuToolboxLeft = 1107;
constexpr unsigned kFrameMenuToolboxRight = 1108;
constexpr unsigned kFrameMenuToolboxTop = 1109;
constexpr unsigned kFrameMenuToolboxBottom = 1110;
// The thumbnail bar's show state and position; the positions run 0 to 3 from Left.
constexpr unsigned kFrameMenuThumbnailShow = 1120;
constexpr unsigned kFrameMenuThumbnailHide = 1121;
constexpr unsigned kFrameMenuThumbnailLeft = 1122;
constexpr unsigned kFrameMenuThumbnailTop = 1123;
constexpr unsigned kFrameMenuThumbnailRight = 1124;
constexpr unsigned kFrameMenuThumbnailBottom = 1125;
// The thumbnail under the last right-click shown in the preview view.
constexpr unsigned kFrameMenuThumbnailPreview = 1126;
// The thumbnail's images to a DICOM host.
constexpr unsigned kFrameMenuThumbnailSend = 1127;
// The study opened again in series mode or in image mode.
constexpr unsigned kFrameMenuOpenSeriesMode = 1128;
constexpr unsigned kFrameMenuOpenImageMode = 1129;
// The images of the thumbnail under the last right-click, or of the whole study, exported.
constexpr unsigned kFrameMenuExportThumbnail = 1130;
constexpr unsigned kFrameMenuExportStudy = 1141;
// The current series to the outside 3D workstation.
constexpr unsigned kFrameMenuWorkstation3D = 1140;
// The layout manager's related-exam opening mode 1 and 0.
constexpr unsigned kFrameMenuRelatedExamOn = 1150;
constexpr unsigned kFrameMenuRelatedExamOff = 1152;
// The layout manager's thumbnail opening mode 1 and 0.
constexpr unsigned kFrameMenuThumbnailOpenOn = 1153;
constexpr unsigned kFrameMenuThumbnailOpenOff = 1154;
// The thumbnail series-description option set to -1, 2 and 0.
constexpr unsigned kFrameMenuSeriesDescriptionNext = 1155;
constexpr unsigned kFrameMenuSeriesDescriptionOn = 1156;
constexpr unsigned kFrameMenuSeriesDescriptionOff = 1157;
constexpr unsigned kFrameMenuSeriesOrderToggle = 1158;
constexpr unsigned kFrameMenuPurgeSeries = 1159;
constexpr unsigned kFrameMenuScrollBarToggle = 1160;
} // namespace corbant
