// Ids of the viewer library's texts (its text table in ViewerMLSupport.cpp) that the bars,
// dialogs and menus of the viewer ask for by name.
#pragma once

#include "base/Types.h"

namespace viewer_texts {

// Study and series columns and list headings.
constexpr UINT kTextModality = 1096;
constexpr UINT kTextBodyPart = 1097;
constexpr UINT kTextStudyDate = 1099;
constexpr UINT kTextDescription = 1101;
constexpr UINT kTextSeriesNumber = 1103;
constexpr UINT kTextSeriesDescription = 1104;
constexpr UINT kTextAll = 1086;

// The toolbox's buttons and tabs.
constexpr UINT kTextCloseExam = 1134;
constexpr UINT kTextMinimize = 1135;
constexpr UINT kTextExit = 1136;
constexpr UINT kTextResizeMode = 1480;
constexpr UINT kTextCrossLink = 1261;
constexpr UINT kTextTools = 1266;
constexpr UINT kTextMoreTools = 1197;
constexpr UINT kTextAllToolsByGroup = 1198;
constexpr UINT kTextRecentTools = 1199;
constexpr UINT kTextEarlierToolGroups = 1560;
constexpr UINT kTextLaterToolGroups = 1561;

// The frame's bar and thumbnail menus.
constexpr UINT kTextShow = 1123;
constexpr UINT kTextHide = 1124;
constexpr UINT kTextPosition = 1126;
constexpr UINT kTextToolbox = 1119;
constexpr UINT kTextThumbnails = 1120;
constexpr UINT kTextBarLeft = 1127;
constexpr UINT kTextBarTop = 1128;
constexpr UINT kTextBarRight = 1129;
constexpr UINT kTextBarBottom = 1130;
constexpr UINT kTextDicomSend = 1132;
constexpr UINT kTextExportImages = 1177;
constexpr UINT kTextOpenIn3DWorkstation = 1183;
constexpr UINT kTextOpenRelatedExamsAtOnce = 1279;
constexpr UINT kTextOpenRelatedExamsOnRequest = 1280;
constexpr UINT kTextOpenThumbnailsWithOneClick = 1281;
constexpr UINT kTextOpenThumbnailsWithDoubleClick = 1282;
constexpr UINT kTextExportAllStudyImages = 1289;
constexpr UINT kTextImageThumbnails = 1172;
constexpr UINT kTextSeriesThumbnails = 1173;
constexpr UINT kTextSeriesInReverseOrder = 1336;
constexpr UINT kTextSeriesInAcquisitionOrder = 1337;
constexpr UINT kTextSeriesDescriptionOn = 1338;
constexpr UINT kTextSeriesDescriptionOff = 1341;
constexpr UINT kTextSeriesDescriptionAutomatic = 1342;
constexpr UINT kTextShowThumbnailScrollBar = 1351;
constexpr UINT kTextHideThumbnailScrollBar = 1352;

// Layouts and hanging protocols.
constexpr UINT kTextLayoutChoice = 1329;    // the image-set layout name that lets the user choose
constexpr UINT kTextCloseExamsFirst = 1283; // "Close the open exams before changing this option."
constexpr UINT kTextEnhancedLayout = 1330;
constexpr UINT kTextDefaultHangingProtocol = 1371;
constexpr UINT kTextHPCopy = 1438;

// The thumbnail label's laterality, and the cine controller's positions.
constexpr UINT kTextLateralityRight = 1333;
constexpr UINT kTextLateralityLeft = 1334;
constexpr UINT kTextControllerBottom = 1429;
constexpr UINT kTextControllerTop = 1430;

// Questions.
constexpr UINT kTextQuitViewer = 1072; // "Close all open exams and quit the viewer?"

} // namespace viewer_texts
