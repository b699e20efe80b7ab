// Ids of the 2D view plug-in's texts (CV2DMLSupport) that its menus, dialogs and panels show,
// each named for its English text.
#pragma once

#include "base/Types.h"

namespace plimsor {

// The segmentation box and its advanced dialog.
constexpr UINT kTextResetAllSegmentObjects = 1040; // "Reset all segmentation objects?"
constexpr UINT kTextNewObject = 1049;
constexpr UINT kTextChooseThreeObjects = 1051;
constexpr UINT kTextMorphologyCount = 1057;
constexpr UINT kTextObjectOperations = 1058;
constexpr UINT kTextThresholdRange = 1131;
constexpr UINT kTextRegionGrowingTolerance = 1132;
constexpr UINT kTextAdvanced = 1133;
constexpr UINT kTextThresholdRangeOnly = 1134;
constexpr UINT kTextClose = 1135;
constexpr UINT kTextShowOutline = 1167;
constexpr UINT kTextConnectedRegionOnly = 1168;
constexpr UINT kTextApply = 1169;
constexpr UINT kTextHide = 1170;

// The popup menu.
constexpr UINT kTextSelectPageImages = 1059;
constexpr UINT kTextSelectAllImages = 1060;
constexpr UINT kTextClearSelection = 1061;
constexpr UINT kTextSelection = 1062;
constexpr UINT kTextPan = 1063;
constexpr UINT kTextZoom = 1064;
constexpr UINT kTextZoomFactor = 1065;
constexpr UINT kTextWindowing = 1066;
constexpr UINT kTextApplyPresentationState = 1067;
constexpr UINT kTextPresentationStates = 1068;
constexpr UINT kTextKeyImages = 1072;
constexpr UINT kTextKeyObjects = 1074;
constexpr UINT kTextStudyPreview = 1075;
constexpr UINT kTextSelectedImages = 1076;
constexpr UINT kTextSelectedCells = 1078;
constexpr UINT kTextCapture = 1081;
constexpr UINT kTextOn = 1092;
constexpr UINT kTextOff = 1093;
constexpr UINT kTextDemographics = 1094;
constexpr UINT kTextAnnotations = 1095;
constexpr UINT kTextWindowingPresetsSheet = 1097; // "Windowing Presets..."
constexpr UINT kTextWindowingPresets = 1098;
constexpr UINT kText2DSettings = 1099; // "2D Settings..."
constexpr UINT kTextZoomSteps = 1102;  // "Zoom Steps..."
constexpr UINT kTextOverlays = 1103;
constexpr UINT kTextModalities = 1130; // "Modalities..."
constexpr UINT kTextShare = 1112;
constexpr UINT kTextStructuredReports = 1126;
constexpr UINT kTextStudyReports = 1128;
constexpr UINT kTextECG = 1129;
constexpr UINT kTextPointer = 1136;
constexpr UINT kTextImageOnly = 1171;
constexpr UINT kTextSaveCurrentImage = 1174;
constexpr UINT kTextSelectExportFolder = 1175;
constexpr UINT kTextOpenWaveform = 1182;
constexpr UINT kTextExportImages = 1202; // "Export Images..."
constexpr UINT kTextContextToolbar = 1282;
constexpr UINT kTextDigitalSubtraction = 1283;
constexpr UINT kTextDefaultWindowing = 1301;
constexpr UINT kTextCaptureList = 1311;
constexpr UINT kTextScoutLines = 1329;
constexpr UINT kTextSaveAnnotationsAsState = 1342;
constexpr UINT kTextSaveSelectedAnnotationsAsState = 1343;
constexpr UINT kTextCopyPatientID = 1355;
constexpr UINT kTextStudyNotice = 1356;
constexpr UINT kTextPresentation = 1358;
constexpr UINT kTextCaptureImageOnly = 1376;
constexpr UINT kTextSaveKeyImages = 1401;

// The parameter window above the panes.
constexpr UINT kTextLayout = 1195;
constexpr UINT kTextMagnification = 1196;
constexpr UINT kTextFilter = 1197;
constexpr UINT kTextSort = 1198;
constexpr UINT kTextRotate = 1335;
constexpr UINT kTextApplyStatesAutomatically = 1344; // "Apply presentation states automatically"
constexpr UINT kTextWidth = 1349;
constexpr UINT kTextLevel = 1350;

// The 2D settings sheet and the subtraction dialog.
constexpr UINT kTextModality = 1178;
constexpr UINT kTextLayoutName = 1179;
constexpr UINT kTextCopyToPelidor = 1334;
constexpr UINT kTextReference = 1285;
constexpr UINT kTextShiftXY = 1286; // "Shift (X, Y)"
constexpr UINT kTextNegative = 1287;
constexpr UINT kTextOK = 1288;
constexpr UINT kTextCancel = 1289;
constexpr UINT kTextSubtraction = 1290;

} // namespace plimsor
