// The hot-key action processor's actions by family.
#pragma once

#include "api/annotation/AnnotationToolIds.h"
#include "api/framework/ActionGroupIds.h"
#include "api/host/ViewCommandIds.h"
#include "api/render2d/Action2DIds.h"

// Actions that wait for their family: each one answers 0 (nothing done, the key passes on) and
// notes its call.
#define PELIDOR_PENDING_HOTKEY_ACTIONS(X) X(ActionCloseCurrentExam) X(ActionCloseCurrentPatient)

// Actions that hand one state id to the views' state-variable groups: name, parameter id (the
// group, or the command state variable for a one-shot view command), state id, and whether the
// traces are written.
#define PELIDOR_STATE_HOTKEY_ACTIONS(X)                                                                                \
    X(ActionPan, corbant::kActionGroupView, corbant::kViewToolPan, 1)                                                  \
    X(ActionWindowing, corbant::kActionGroupView, corbant::kViewToolWindowing, 1)                                      \
    X(ActionMagnification, corbant::kActionGroupView, corbant::kViewToolMagicGlass, 1)                                 \
    X(ActionZoom, corbant::kActionGroupView, corbant::kViewToolZoom, 0)                                                \
    X(ActionRectangleShutter, corbant::kActionGroupView, corbant::kViewToolRectangleShutter, 1)                        \
    X(ActionCaptureImage, corbant::kActionGroupView, corbant::kViewToolCapture, 1)                                     \
    X(ActionCapture, corbant::kActionGroupView, corbant::kViewToolCapture, 1)                                          \
    X(ActionCaptureAsShown, corbant::kActionGroupView, corbant::kViewToolCaptureAsShown, 1)                            \
    X(ActionCaptureMonitor, corbant::kActionGroupView, corbant::kCaptureMonitor, 1)                                    \
    X(ActionAutoScroll, corbant::kActionGroupView, corbant::kViewToolAutoScroll, 1)                                    \
    X(ActionArrow, corbant::kActionGroupMeasure, corbant::kToolArrow, 1)                                               \
    X(ActionLine2DArrow, corbant::kActionGroupMeasure, corbant::kToolArrow, 1)                                         \
    X(ActionLine2DText, corbant::kActionGroupMeasure, corbant::kToolText, 1)                                           \
    X(ActionKEYImage, corbant::kActionGroupMeasure, corbant::kToolKeyObject, 1)                                        \
    X(ActionROIPolyline, corbant::kActionGroupMeasure, corbant::kToolPolyline, 1)                                      \
    X(ActionROICircle, corbant::kActionGroupMeasure, corbant::kToolCircle, 1)                                          \
    X(ActionROIRect, corbant::kActionGroupMeasure, corbant::kToolRectangle, 1)                                         \
    X(ActionCaliper, corbant::kActionGroupMeasure, corbant::kToolLine, 1)                                              \
    X(ActionMeasure2DLine, corbant::kActionGroupMeasure, corbant::kToolLine, 1)                                        \
    X(ActionMeasure2DAngle, corbant::kActionGroupMeasure, corbant::kToolAngle, 1)                                      \
    X(ActionMeasureRectangle, corbant::kActionGroupMeasure, corbant::kToolAreaRectangle, 1)                            \
    X(ActionMeasureEllips, corbant::kActionGroupMeasure, corbant::kToolAreaEllipse, 1)                                 \
    X(ActionMeasureFreehand, corbant::kActionGroupMeasure, corbant::kToolAreaFreehand, 1)                              \
    X(ActionCobbAngle, corbant::kActionGroupMeasure, corbant::kToolCobbAngle, 1)                                       \
    X(ActionMarking, corbant::kActionGroupMeasure, corbant::kToolMarking, 1)                                           \
    X(ActionROIFreehand, corbant::kActionGroupMeasure, corbant::kToolFreehand, 1)                                      \
    X(ActionSpine, corbant::kActionGroupMeasure, corbant::kToolSpineLabel, 1)                                          \
    X(ActionLens, corbant::kActionGroupMeasure, corbant::kToolLens, 1)                                                 \
    X(ActionApplyMeasureRatio, corbant::kActionGroupMeasure, corbant::kToolRatio, 1)                                   \
    X(Action3DCursor, corbant::kActionGroupLocalizer, corbant::kLocalizerToolCursor, 1)                                \
    X(ActionRotateHorizontal, CVStateVariablesManager::kValueState, corbant::kAction2DFlipOn, 1)                       \
    X(ActionRotateRight90, CVStateVariablesManager::kValueState, corbant::kAction2DRotate90, 1)                        \
    X(ActionRotateVertical, CVStateVariablesManager::kValueState, corbant::kAction2DRotate180, 1)                      \
    X(ActionRotateLeft90, CVStateVariablesManager::kValueState, corbant::kAction2DRotate270, 1)                        \
    X(ActionInverse, CVStateVariablesManager::kValueState, corbant::kAction2DInvert, 1)                                \
    X(ActionSelectAll, CVStateVariablesManager::kValueState, corbant::kAction2DDropSelection1, 1)                      \
    X(ActionFIT, CVStateVariablesManager::kValueState, corbant::kAction2DFit, 1)                                       \
    X(ActionDisplayImageOnly, CVStateVariablesManager::kValueState, corbant::kAction2DDropSelection3, 1)

// The other actions with the (key, key information) form.
// clang-format off
#define PELIDOR_BUILT_HOTKEY_ACTIONS(X) \
    X(ActionActivateOtherApplication) X(ActionApplyDefaultLayout) X(ActionApplyHP1) X(ActionApplyHP2) \
    X(ActionApplyHP3) X(ActionApplyHP4) X(ActionApplyHP5) X(ActionApplyHP6) X(ActionApplyHP7) \
    X(ActionApplyHP8) X(ActionApplyIS1) X(ActionApplyIS2) X(ActionApplyIS3) X(ActionApplyIS4) \
    X(ActionApplyIS5) X(ActionApplyIS6) X(ActionApplyIS7) X(ActionApplyIS8) X(ActionApplyIS9) \
    X(ActionApplyIS10) X(ActionApplyNextHP) X(ActionApplyPrevHP) X(ActionCineCommand0) \
    X(ActionCineCommand1) X(ActionCineCommand3) X(ActionCineCommand4) X(ActionCineCommand5) \
    X(ActionCineCommand6) X(ActionCineCommand7) X(ActionCineCommand8) X(ActionCriticalResult) \
    X(ActionDedicatedMovePatientNext) X(ActionDedicatedMovePatientPrev) X(ActionDemoJob1) \
    X(ActionDemoJob2) X(ActionDemoJob3) X(ActionDemoJob4) X(ActionDemoJob5) X(ActionDictate) \
    X(ActionDictate2) X(ActionDynamicScoutNavigator) X(ActionExternalLink1) X(ActionExternalLink2) \
    X(ActionExternalLink3) X(ActionExternalLinkPontrel) X(ActionFullScreen) X(ActionMammoCommand) \
    X(ActionMinimize) X(ActionNextDemoJob) X(ActionNextSeries) X(ActionNextSeriesOnCursor) \
    X(ActionNextStudy) X(ActionOpenERNote) X(ActionOpenNextExam) X(ActionOpenNextJob) \
    X(ActionOpenPrevExam) X(ActionOpenPrevJob) X(ActionPlayDictatedData) X(ActionPrevDemoJob) \
    X(ActionPrevSeries) X(ActionPrevSeriesOnCursor) X(ActionPrevStudy) X(ActionPrint) \
    X(ActionRefreshExamInfo) X(ActionReport) X(ActionReset) X(ActionResizeModeDialog) X(ActionSaveJob) \
    X(ActionSaveJobToServer) X(ActionSendHostCommand) X(ActionSRView) X(ActionTempVolume) \
    X(ActionSelectDefaultTool) X(ActionSelectThumbnail) X(ActionSendStudyFolder) X(ActionSendStudyKey) \
    X(ActionSendStudyKey2) X(ActionShiftSeriesNext) X(ActionShiftSeriesPageNext) \
    X(ActionShiftSeriesPagePrev) X(ActionShiftSeriesPrev) X(ActionStudyComment) \
    X(ActionStudyListRequest1764) X(ActionStudyListRequest1769) X(ActionTapeDictated) \
    X(ActionToggleCrosslink) X(ActionToggleFrameSize) X(ActionToggleThumbnail) X(ActionWorklist)
// clang-format on
