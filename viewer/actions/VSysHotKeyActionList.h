// Every action of the hot-key action processor that waits for its family: each one answers 0
// (nothing done, the key passes on) and notes its call until its family lands.
#pragma once

#define PELIDOR_PENDING_HOTKEY_ACTIONS(X)                                                                              \
    X(Action3DCursor) X(ActionActivateOtherApplication)            \
    X(ActionApplyDefaultLayout) X(ActionApplyHP1) X(ActionApplyHP2) X(ActionApplyHP3) X(ActionApplyHP4)                \
    X(ActionApplyHP5) X(ActionApplyHP6) X(ActionApplyHP7) X(ActionApplyHP8) X(ActionApplyIS1) X(ActionApplyIS2)        \
    X(ActionApplyIS3) X(ActionApplyIS4) X(ActionApplyIS5) X(ActionApplyIS6) X(ActionApplyIS7) X(ActionApplyIS8)        \
    X(ActionApplyIS9) X(ActionApplyIS10) X(ActionApplyMeasureRatio) X(ActionApplyNextHP) X(ActionApplyPrevHP)          \
    X(ActionArrow) X(ActionAutoScroll) X(ActionCaliper) X(ActionCapture) X(ActionCaptureAsShown)  \
    X(ActionCaptureImage) X(ActionCaptureMonitor) X(ActionCineCommand0) X(ActionCineCommand1) X(ActionCineCommand3)    \
    X(ActionCineCommand4) X(ActionCineCommand5) X(ActionCineCommand6) X(ActionCineCommand7) X(ActionCineCommand8)      \
    X(ActionCloseCurrentExam) X(ActionCloseCurrentPatient) X(ActionCobbAngle)                       \
    X(ActionCriticalResult) X(ActionDedicatedMovePatientNext) X(ActionDedicatedMovePatientPrev) X(ActionDemoJob1)      \
    X(ActionDemoJob2) X(ActionDemoJob3) X(ActionDemoJob4) X(ActionDemoJob5) X(ActionDictate) X(ActionDictate2)         \
    X(ActionDisplayImageOnly) X(ActionDynamicScoutNavigator) X(ActionExternalLink1) X(ActionExternalLink2)             \
    X(ActionExternalLink3) X(ActionExternalLinkPontrel) X(ActionFIT) X(ActionFullScreen)                               \
    X(ActionInverse) X(ActionKEYImage) X(ActionLens) X(ActionLine2DArrow) X(ActionLine2DText) X(ActionMagnification)   \
    X(ActionMammoCommand) X(ActionMarking) X(ActionMeasure2DAngle)     \
    X(ActionMeasure2DLine) X(ActionMeasureEllips) X(ActionMeasureFreehand) X(ActionMeasureRectangle) X(ActionMinimize) \
    X(ActionNextDemoJob) X(ActionNextSeries) X(ActionNextSeriesOnCursor) X(ActionNextStudy) X(ActionOpenERNote)        \
    X(ActionOpenNextExam) X(ActionOpenNextJob) X(ActionOpenPrevExam) X(ActionOpenPrevJob) X(ActionPan)                 \
    X(ActionPlayDictatedData) X(ActionPrevDemoJob) X(ActionPrevSeries) X(ActionPrevSeriesOnCursor) X(ActionPrevStudy)  \
    X(ActionPrint) X(ActionROICircle) X(ActionROIFreehand) X(ActionROIPolyline) X(ActionROIRect)                       \
    X(ActionRectangleShutter) X(ActionRefreshExamInfo) X(ActionReport) X(ActionReset) X(ActionResizeModeDialog)        \
    X(ActionRotateHorizontal) X(ActionRotateLeft90) X(ActionRotateRight90) X(ActionRotateVertical) X(ActionSRView)     \
    X(ActionSaveJob) X(ActionSaveJobToServer) X(ActionSelectAll) X(ActionSelectDefaultTool) X(ActionSelectThumbnail)   \
    X(ActionSendHostCommand) X(ActionSendStudyFolder) X(ActionSendStudyKey) X(ActionSendStudyKey2)                     \
    X(ActionShiftSeriesNext) X(ActionShiftSeriesPageNext) X(ActionShiftSeriesPagePrev) X(ActionShiftSeriesPrev)        \
    X(ActionSpine) X(ActionStudyComment) X(ActionStudyListRequest1764) X(ActionStudyListRequest1769)                   \
    X(ActionTapeDictated) X(ActionTempVolume) X(ActionToggleCrosslink) X(ActionToggleFrameSize)                        \
    X(ActionToggleThumbnail) X(ActionWindowing) X(ActionWorklist) X(ActionZoom)
