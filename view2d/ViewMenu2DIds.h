// Command ids of the 2D view's popup menu that the view's command dispatch answers.
#pragma once

#include "base/Types.h"

namespace plimsor {

// The commands of the popup menu, the host's menus and toolbars that the view's dispatcher
// answers itself.
constexpr int kMenu2DNoPresentationState = 100;
constexpr int kMenu2DSettingsSheet = 101;
constexpr int kMenu2DKeyImageNote = 102;
constexpr int kMenu2DKeyObjectSave = 103;
constexpr int kMenu2DSaveAnnotations = 110;         // of every image as one presentation state
constexpr int kMenu2DSaveSelectedAnnotations = 111; // of the selected images
constexpr int kMenu2DOverlayOn = 127;
constexpr int kMenu2DOverlayOff = 128;
constexpr int kMenu2DStudyPreview = 130;
constexpr int kMenu2DDemographicOn = 132;
constexpr int kMenu2DDemographicOff = 133;
constexpr int kMenu2DMoveSelectedFirst = 134;
constexpr int kMenu2DSortingFirst = 135; // 135 to 142, 147, 360 and 361 change the sorting
constexpr int kMenu2DSortingLast = 142;
constexpr int kMenu2DMoveSelectedLast = 144;
constexpr int kMenu2DAnnotationOn = 145;
constexpr int kMenu2DAnnotationOff = 146;
constexpr int kMenu2DSortingMore = 147;
constexpr int kMenu2DKeepSelected = 148;
constexpr int kMenu2DMoveKeptHere = 149;
constexpr int kMenu2DZoomFirst = 170; // zoom 0.5, 1, 2 and 3
constexpr int kMenu2DZoomLast = 173;
constexpr int kMenu2DToolFirst = 174; // the pan, zoom, windowing and pointer tools
constexpr int kMenu2DToolLast = 177;
constexpr int kMenu2DResetFirst = 180; // view parameter resets 31100 to 31102
constexpr int kMenu2DResetLast = 182;
constexpr int kMenu2DRestoreDeleted = 183;
constexpr int kMenu2DOrthoView = 184;
constexpr int kMenu2DSendInstanceKeys = 186;
constexpr int kMenu2DStudyReports = 187;
constexpr int kMenu2DHideShowImages = 188;
constexpr int kMenu2DMediCAD = 189;
constexpr int kMenu2DExportToSite = 190;
constexpr int kMenu2DExportFolder = 191;
constexpr int kMenu2DOpenMferECG = 192;
constexpr int kMenu2DQMassFirst = 193; // QMass and QFlow, study or series
constexpr int kMenu2DQMassLast = 196;
constexpr int kMenu2DEmail = 197;
constexpr int kMenu2DTallKid = 198;
constexpr int kMenu2DSubtraction = 199;
constexpr int kMenu2DContextToolbar = 200;
constexpr int kMenu2DToggleVOI = 201;
constexpr int kMenu2DTeleConsultation = 202;
constexpr int kMenu2DMosaren = 203;
constexpr int kMenu2DCriticalResult = 204;
constexpr int kMenu2DReviewerNotice = 205; // 205 and 206: the reviewer assignment, flag 0 or 1
constexpr int kMenu2DReviewerNoticeToo = 206;
constexpr int kMenu2DStudyUIDToViewer = 207;
constexpr int kMenu2DZoomSettings = 250;
constexpr int kMenu2DPaneLayout = 300;
constexpr int kMenu2DSortingByNumber = 360;
constexpr int kMenu2DSortingByNumberToo = 361;
constexpr int kMenu2DStudyComment = 370;
constexpr int kMenu2DStudyComment2 = 371;
constexpr int kMenu2DScoutSync = 400;
constexpr int kMenu2DSeriesPreview = 401;
constexpr int kMenu2DVCeph = 402;
constexpr int kMenu2DStudyStatus192 = 403;
constexpr int kMenu2DStudyStatus200 = 404;
constexpr int kMenu2DStudyNotice = 405;
constexpr int kMenu2DStudyKey1969 = 406;
constexpr int kMenu2DDrCephXRay = 407;
constexpr int kMenu2DDrCephPhoto = 408;
constexpr int kMenu2DNewPeerReview = 416;
constexpr int kMenu2DPeerReviewFirst = 417; // the peer-review scores of the study list, in order
constexpr int kMenu2DPeerReviewLast = 467;
constexpr int kMenu2DArchiveFirst = 2000; // the archive's commands, by number from 0
constexpr int kMenu2DArchiveLast = 22998;
constexpr int kMenu2DArchiveEnd = 22999;

// Study-list messages of the study key the commands send.
constexpr int kMsgStudyRestoredImage = 1745;
constexpr int kMsgStudyComment = 1772;
constexpr int kMsgStudyComment2 = 1773;
constexpr int kMsgStudyNotice = 1964;
constexpr int kMsgStudyKey1969 = 1969;
constexpr int kMsgStudyArchiveCommand = 1736; // the command's number and the study key
constexpr int kMsgStudyArchiveEnd = 1737;     // no data
constexpr int kMsgStudyPeerReviewScore = 1997;
constexpr int kMsgStudyNewPeerReview = 1998;
// The study list's answers that decide which entries the popup menu offers.
constexpr int kMsgStudyListGrantsRight = 1706;      // data: the right; non-zero when granted
constexpr int kMsgStudyCriticalResultOn = 1950;     // 1: the critical-result entry is offered
constexpr int kMsgStudyReviewDoctor = 1952;         // data: the CString of the review doctor's name
constexpr int kMsgStudyReviewDoctorFallback = 1953; // the name when kMsgStudyReviewDoctor gives none
constexpr int kMsgStudy3DInterfaceOn = 1957;        // 1: the outside 3D interface is offered
constexpr int kMsgStudyReviewStatusFloor = 1959;    // data: the lowest study status a review may be assigned at
constexpr int kMsgStudyValidationOn = 1962;         // non-zero: the "Validate Study" entries are offered
constexpr int kMsgStudyNoticeOn = 1963;             // the study key; non-zero: the study notice is offered
constexpr int kMsgStudyPeerReviewOn = 1784;         // the study key; non-zero: the study takes peer reviews
constexpr int kMsgStudyReviewAssignable = 1973;     // the study key; non-zero: reviews may be assigned
constexpr int kMsgStudyReviewDateAccepted = 1996;   // the study key and date; 1 when the date allows a review
constexpr int kMsgStudyStatus = 1799;               // the text "%s|%d" of the study key and the status code
// The rights the study list grants (kMsgStudyListGrantsRight).
constexpr int kRightAssignPeerReview = 5100;
constexpr int kRightPeerReview = 5101;

// Windowing presets 0 to 11, the default windowing, the presets' sheet and the modalities' set-up.
constexpr int kMenu2DWindowingPresetFirst = 150;
constexpr int kMenu2DWindowingPresetLast = 161;
constexpr int kMenu2DWindowingDefault = 164;
constexpr int kMenu2DWindowingPresetSheet = 162;
constexpr int kMenu2DConfigureModalities = 163;
// 40000 to 40003 delete the selected annotation, those of the image or of the series, or copy
// them; 40005 to 40008 pass the command on to the image's annotations.
constexpr int kMenu2DAnnotationFirst = 40000;
constexpr int kMenu2DAnnotationLast = 40003;
constexpr int kMenu2DPasteAnnotations = 40004;
constexpr int kMenu2DAnnotationProperties = 40005;
constexpr int kMenu2DAnnotationToolLast = 40008;
constexpr int kMenu2DCopyRegion = 40009;
// The scout manager: show its window, process, remove the selected entries, refresh.
constexpr int kMenu2DScoutWindow = 40101;
constexpr int kMenu2DScoutProcess = 40102;
constexpr int kMenu2DScoutRemove = 40103;
constexpr int kMenu2DScoutRefresh = 40104;
constexpr int kMenu2DSpineLabelProperties = 40105;
constexpr int kMenu2DCopySelectedImages = 40106;
constexpr int kMenu2DCopyView = 40107;
constexpr int kMenu2DCopyCell = 40108;
// Copies after a delay that lets the menu close first.
constexpr int kMenu2DCopyDelayed = 40109;
constexpr int kMenu2DCopyDelayedToo = 40110;
// Copies the study's patient id to the clipboard.
constexpr int kMenu2DCopyPatientID = 50303;

} // namespace plimsor
