// The hot-key action processor, the library's singleton that runs the actions of keys and
// module messages. Until the toolbox work lands it answers every action with 0, nothing done.
#pragma once

#include "base/CString.h"
#include "base/Types.h"
#include "ui/WinDef.h"
#include "viewer/module/HalvexExport.h"
#include "viewer/module/StandInJournal.h"

class HALVEX_EXPORT CVSysHotKeyActionProcessor {
public:
    int ActionReport(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionReport");
        return 0;
    }
    int ActionOpenERNote(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionOpenERNote");
        return 0;
    }
    int ActionSendStudyKey(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionSendStudyKey");
        return 0;
    }
    int ActionExternalLink1(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionExternalLink1");
        return 0;
    }
    int ActionExternalLink2(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionExternalLink2");
        return 0;
    }
    int ActionExternalLink3(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionExternalLink3");
        return 0;
    }
    int ActionPrint(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionPrint");
        return 0;
    }
    int ActionLine2DArrow(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionLine2DArrow");
        return 0;
    }
    int ActionLine2DText(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionLine2DText");
        return 0;
    }
    int ActionMarking(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionMarking");
        return 0;
    }
    int Action3DCursor(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::Action3DCursor");
        return 0;
    }
    int ActionSpine(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionSpine");
        return 0;
    }
    int ActionCobbAngle(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionCobbAngle");
        return 0;
    }
    int ActionMeasure2DLine(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionMeasure2DLine");
        return 0;
    }
    int ActionMeasure2DAngle(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionMeasure2DAngle");
        return 0;
    }
    int ActionMeasureEllips(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionMeasureEllips");
        return 0;
    }
    int ActionMagnification(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionMagnification");
        return 0;
    }
    int ActionFIT(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionFIT");
        return 0;
    }
    int ActionRotateLeft90(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionRotateLeft90");
        return 0;
    }
    int ActionRotateRight90(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionRotateRight90");
        return 0;
    }
    int ActionRotateVertical(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionRotateVertical");
        return 0;
    }
    int ActionRotateHorizontal(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionRotateHorizontal");
        return 0;
    }
    int ActionWorklist(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionWorklist");
        return 0;
    }
    int ActionCloseExam(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionCloseExam");
        return 0;
    }
    int ActionMammoHPSeqNext(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionMammoHPSeqNext");
        return 0;
    }
    int ActionMammoHPSeqPrev(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionMammoHPSeqPrev");
        return 0;
    }
    int ActionApplyHP1(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionApplyHP1");
        return 0;
    }
    int ActionApplyHP2(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionApplyHP2");
        return 0;
    }
    int ActionApplyHP3(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionApplyHP3");
        return 0;
    }
    int ActionApplyHP4(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionApplyHP4");
        return 0;
    }
    int ActionApplyHP5(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionApplyHP5");
        return 0;
    }
    int ActionApplyHP6(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionApplyHP6");
        return 0;
    }
    int ActionApplyHP7(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionApplyHP7");
        return 0;
    }
    int ActionApplyHP8(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionApplyHP8");
        return 0;
    }
    int ActionCapture(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionCapture");
        return 0;
    }
    int ActionKEYImage(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionKEYImage");
        return 0;
    }
    int ActionMeasureFreehand(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionMeasureFreehand");
        return 0;
    }
    int ActionAutoScroll(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionAutoScroll");
        return 0;
    }
    int ActionSelectAll(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionSelectAll");
        return 0;
    }
    int ActionRefreshExamInfo(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionRefreshExamInfo");
        return 0;
    }
    int ActionInverse(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionInverse");
        return 0;
    }
    int ActionReset(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionReset");
        return 0;
    }
    int ActionAutoLoading(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionAutoLoading");
        return 0;
    }
    int ActionAdditionalImage(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionAdditionalImage");
        return 0;
    }
    int ActionOption(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionOption");
        return 0;
    }
    int ActionSelectDefaultTool(void* = nullptr, void* = nullptr)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionSelectDefaultTool");
        return 0;
    }
    int ActionDictate(HWND window)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionDictate");
        return 0;
    }
    int ActionCloseExamAfterReading(int closeOption, CString studyKey)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::ActionCloseExamAfterReading");
        return 0;
    }
    int KeyDown(UINT key, UINT repeat, UINT flags, POINT cursor)
    {
        NoteStandInCall("CVSysHotKeyActionProcessor::KeyDown");
        return 0;
    }
    // Forgets what the actions keep of a closed study.
    void RemoveStudyKey(CString studyKey)
    {
        CString note = L"CVSysHotKeyActionProcessor::RemoveStudyKey ";
        note += studyKey;
        std::string narrow;
        for (int i = 0; i < note.GetLength(); ++i)
            narrow += static_cast<char>(note[i] < 128 ? note[i] : '?');
        NoteStandInCall(narrow);
    }
};
