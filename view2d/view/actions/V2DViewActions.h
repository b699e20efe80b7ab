// The 2D view's actions of the action table, each taking the repeat count and the action's value.
#pragma once

#include "view2d/view/state/V2DViewState.h"

class CV2DViewActions {
public:
    // A part of the view whose core this is, with the state the view's parts share.
    CV2DViewActions(CV2DViewCore& core, CV2DViewState& state) : m_core(core), m_state(state) {}
    // The whole view of which this is a part.
    CV2DView& View() const;

    // The text as a timed message for the "OPTION" display time; none when that is 0.
    static void ShowTimedText(const CString& text);

    // The actions of the action table (count, value).
    int ActionScrollTool(UINT count, int value);
    int ActionToggleDemographic(UINT count, int value);
    int ActionEmpty(UINT count, int value);
    int ActionCalibrationTool(UINT count, int value);
    int ActionCalibrationMode(UINT count, int value);
    // The sequence control's steps: -1 without one, 0 when it refuses.
    int ActionPrevSequence(UINT count, int value);
    int ActionNextSequence(UINT count, int value);
    int ActionSequenceMode(UINT count, int value);
    int ActionTogglePointer(UINT count, int value);
    int ActionOpenWaveform(UINT count, int value);
    int ActionSyncAll(UINT count, int value);
    int ActionAlignSync(UINT count, int value);
    int ActionExportJpeg(UINT count, int value);
    int ActionToolWindowDisplay(UINT count, int value);
    int ActionCellLayout1(UINT count, int value) { return ChangeCellLayout(1); }
    int ActionCellLayout2(UINT count, int value) { return ChangeCellLayout(2); }
    int ActionCellLayout3(UINT count, int value) { return ChangeCellLayout(3); }
    int ActionCellLayout4(UINT count, int value) { return ChangeCellLayout(4); }
    int ActionCellLayout5(UINT count, int value) { return ChangeCellLayout(5); }
    int ActionCellLayout6(UINT count, int value) { return ChangeCellLayout(6); }
    int ActionCellLayout7(UINT count, int value) { return ChangeCellLayout(7); }
    int ActionCellLayout8(UINT count, int value) { return ChangeCellLayout(8); }
    int ActionCellLayout9(UINT count, int value) { return ChangeCellLayout(9); }
    int ActionCellLayout10(UINT count, int value) { return ChangeCellLayout(10); }
    int ActionToggleSync(UINT count, int value);
    int ActionArchivePresentation(UINT count, int value);
    int ActionStudyPresentation(UINT count, int value);
    int ActionCopyPatientID(UINT count, int value);
    int ActionToggleOverlay(UINT count, int value);
    int ActionSaveMovie(UINT count, int value);
    int ActionKeyImage(UINT count, int value);
    int ActionCriticalResult(UINT count, int value);
    int ShowKeyImageNote(CVDataUnit& unit);
    int ActionSaveImage(UINT count, int value);
    int ActionCapture409(UINT count, int value) { return RunCommand(409); }
    int ActionCapture410(UINT count, int value) { return RunCommand(410); }
    int ActionCapture411(UINT count, int value) { return RunCommand(411); }
    int ActionCapture412(UINT count, int value) { return RunCommand(412); }
    int ActionCapture413(UINT count, int value) { return RunCommand(413); }
    int ActionCapture415(UINT count, int value) { return RunCommand(415); }
    int ActionCapture414(UINT count, int value) { return RunCommand(414); }

    // Steps the view's own operations and its other parts take through this part.
    int CurrentImage(CV2DParamSet* set);
    int MoveBy(CV2DParamSet* set, int distance);
    int ChangeRequest(CV2DParamSet* set, int value, UINT target, int index);
    int ZoomStep(int step);
    int Filter(int type, int strengthStep);
    int SelectTool(UINT group, UINT state, int value);

private:
    int ChangeCellLayout(int n);
    int RunCommand(int command);

    CV2DViewCore& m_core;
    CV2DViewState& m_state;
};
