// The hot-key action processor's actions by family.
#pragma once

// Actions that wait for their family: each one answers 0 (nothing done, the key passes on) and
// notes its call.
#define PELIDOR_PENDING_HOTKEY_ACTIONS(X) \
    X(ActionCloseCurrentExam) X(ActionCloseCurrentPatient)

// Actions that hand one state id to the views' state-variable groups: name, parameter id (the
// group, or 2 for a one-shot view command), state id, and whether the traces are written.
#define PELIDOR_STATE_HOTKEY_ACTIONS(X) \
    X(ActionPan, 10100, 10103, 1) X(ActionWindowing, 10100, 10104, 1) \
    X(ActionMagnification, 10100, 10105, 1) X(ActionZoom, 10100, 10102, 0) \
    X(ActionRectangleShutter, 10100, 10129, 1) X(ActionCaptureImage, 10100, 10115, 1) \
    X(ActionCapture, 10100, 10115, 1) X(ActionCaptureAsShown, 10100, 10117, 1) \
    X(ActionCaptureMonitor, 10100, 10142, 1) X(ActionAutoScroll, 10100, 10139, 1) \
    X(ActionArrow, 10200, 10201, 1) X(ActionLine2DArrow, 10200, 10201, 1) \
    X(ActionLine2DText, 10200, 10202, 1) X(ActionKEYImage, 10200, 10205, 1) \
    X(ActionROIPolyline, 10200, 10210, 1) X(ActionROICircle, 10200, 10212, 1) \
    X(ActionROIRect, 10200, 10214, 1) X(ActionCaliper, 10200, 10215, 1) \
    X(ActionMeasure2DLine, 10200, 10215, 1) X(ActionMeasure2DAngle, 10200, 10217, 1) \
    X(ActionMeasureRectangle, 10200, 10220, 1) X(ActionMeasureEllips, 10200, 10221, 1) \
    X(ActionMeasureFreehand, 10200, 10222, 1) X(ActionCobbAngle, 10200, 10223, 1) \
    X(ActionMarking, 10200, 10231, 1) X(ActionROIFreehand, 10200, 10232, 1) \
    X(ActionSpine, 10200, 10233, 1) X(ActionLens, 10200, 10234, 1) \
    X(ActionApplyMeasureRatio, 10200, 10236, 1) X(Action3DCursor, 11200, 11220, 1) \
    X(ActionRotateHorizontal, 2, 10106, 1) X(ActionRotateRight90, 2, 10108, 1) \
    X(ActionRotateVertical, 2, 10109, 1) X(ActionRotateLeft90, 2, 10110, 1) \
    X(ActionInverse, 2, 10112, 1) X(ActionSelectAll, 2, 10123, 1) X(ActionFIT, 2, 10125, 1) \
    X(ActionDisplayImageOnly, 2, 10150, 1)

// The other actions with the (key, key information) form.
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
