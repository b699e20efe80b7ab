// The module messages that the viewer module answers through Send (kMsg) and Request
// (kRequest). The open messages each choose an open mode; a Send and a Request may share a
// number with different meanings.
#pragma once

#include "base/Types.h"

namespace corbant {
// Open a study: mode 0, the normal open (kMsgOpenStudyByUID also, with a study UID only).
constexpr UINT kMsgOpenStudy = 1000;
constexpr UINT kMsgOpenStudyByUID = 1966;
// Mode 1: a study of a local folder.
constexpr UINT kMsgOpenLocalFolder = 1005;
constexpr UINT kMsgOpenLocalFolderB = 1006;
// Mode 2: open without questions.
constexpr UINT kMsgOpenWithoutQuestions = 1007;
// Mode 3: the opened study is replaced by its parent.
constexpr UINT kMsgOpenParentStudy = 1008;
// Mode 4: add to a displayed study.
constexpr UINT kMsgAddToDisplayedStudy = 1538;
constexpr UINT kMsgAddToOpenExams = 1009;
constexpr UINT kMsgOpenStudyMultiPatient = 1330;
constexpr UINT kMsgOpenParentAndRelated = 1768;
// Series by an export description file: type 6 and type 5.
constexpr UINT kMsgOpenSeriesType6 = 1304;
constexpr UINT kMsgOpenSeriesType5 = 1305;
// Demonstration folders and saved jobs, and the original study key of a key record.
constexpr UINT kMsgOpenDemoFolder = 1743;
constexpr UINT kMsgUpdateDemoFolder = 1808;
constexpr UINT kMsgOpenJobMode = 1961;
constexpr UINT kMsgOriginalStudyKey = 1991;
// A batch of open requests: one study of it, the end of the batch, and both at once.
constexpr UINT kMsgAddStudiesOfBatch = 1306;
constexpr UINT kMsgBatchEnd = 1307;
constexpr UINT kMsgBatchStudyAndEnd = 1311;

// A loader notification document (also CVLoaderNotifier::kModuleMsgLoaderNotify, 1002).
constexpr UINT kMsgLoaderNotification = 1601;
constexpr UINT kMsgUnused = 1003;
constexpr UINT kMsgCloseUnlessDisplayed = 1050;
constexpr UINT kMsgInitProfile = 1401;
constexpr UINT kMsgToggleVMTitlebars = 1517;
constexpr UINT kMsgToggleViewTitlebars = 1518;
constexpr UINT kMsgToggleScoutMode = 1522;
constexpr UINT kMsgToggleToolPanel = 1525;
// A result above 0 cancels the close, or consumes the key.
constexpr UINT kMsgCloseRequest = 1526;
constexpr UINT kMsgKeyMessage = 1527;
constexpr UINT kMsgSetLoadType = 1532;
constexpr UINT kMsgDictate = 1537;
constexpr UINT kMsgCloseAndOpenNext = 1539;
constexpr UINT kMsgTogglePresetBoxes = 1542;
constexpr UINT kMsgSaveExamIfNeeded = 1550;
constexpr UINT kMsgSetModuleFlag = 1562;
constexpr UINT kMsgShowHPDialog = 1707;
constexpr UINT kMsgSetReservedFlag = 1733;
constexpr UINT kMsgOpenInOutside3D = 1740;
constexpr UINT kMsgSetDataOwner = 1749;
constexpr UINT kMsgSetStudyStatus = 1757;
constexpr UINT kMsgToggleThumbnailPanel = 1762;
// Preview windows in other programs: create on a window handle (answers the preview id), move,
// and open the image a worklist request names.
constexpr UINT kMsgCreatePreview = 1800;
constexpr UINT kMsgMovePreview = 1802;
constexpr UINT kMsgPreviewRequest = 1803;
constexpr UINT kMsgExportStudyDicom = 1956;
constexpr UINT kMsgOpenCurrentStudyReport = 1990;
// The integrity check of a medium, before the first open from it.
constexpr UINT kMsgCheckMedium = 1993;

// Whether the layout manager is in display mode 0, and the display mode itself.
constexpr UINT kRequestIsNormalDisplayMode = 1009;
constexpr UINT kRequestDisplayMode = 1010;
constexpr UINT kRequestLoadSettingNames = 1531;
// Passed on unchanged to the study-list module: before a function's first study is shown, and
// after its last is closed.
constexpr UINT kRequestFunctionStart = 1548;
constexpr UINT kRequestFunctionEnd = 1549;
constexpr UINT kRequestMammoHPSequenceStep = 1552;
constexpr UINT kRequestSetMammoController = 1553;
constexpr UINT kRequestOutside3DInstalled = 1741;
constexpr UINT kRequestCurrentStudyOpen = 1977;
constexpr UINT kRequestJobSaveRecord = 1978;
} // namespace corbant

// Module messages the main frame relays to the viewer: a loader notification document, and the
// periodic checks of the auto-loading and additional-image timers.
namespace corbant {
constexpr UINT kMsgLoaderDocument = 1002;
constexpr UINT kMsgAutoLoadingCheck = 1979;
constexpr UINT kMsgAdditionalImageCheck = 1999;
} // namespace corbant
