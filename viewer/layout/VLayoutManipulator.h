// The layout manipulator: a stateless object that callers build on the stack to lay out or
// fill one monitor. The hanging-protocol steps of one monitor, the thumbnail-driven data step
// and the closing of studies come with their own work; until then each notes its call.
#pragma once

#include "base/CString.h"
#include "viewer/module/HalvexExport.h"
#include "xml/XMLDOMNode.h"

#include <vector>

class CVDataSeriesInfo;
class CVDataStudyInfo;
class CVLayoutManager;
class CVVirtualMonitor;

class HALVEX_EXPORT CVLayoutManipulator {
public:
    CVLayoutManipulator() = default;
    virtual ~CVLayoutManipulator() = default;

    // Removes the study from every layout; noted until the closing of exams lands.
    int CloseStudy(CString studyKey);

    // Closing exams on screen: the frame index of the active monitor (-1 when none); one exam,
    // every exam of a study's patient, or the exams whose keys the text lists between
    // separators. Each answers the number of exams closed.
    int GetActiveMonitorIndex();
    int ActionCloseCurrentExam(CString studyKey);
    // One exam of the patient whose study has the first key; the exams closed.
    int CloseExam(CString patientKey, CString examKey);
    int ActionCloseCurrentPatient(CString studyKey);
    int CloseExamList(CString keys, CString separator);

    // The default-layout rule of the study shown on the monitor builds its image sets and
    // panes; 2 done, 0 without a viewer frame, -1 when the rules do not answer.
    int ApplyLayoutToMonitor(int monitor, int, int);
    // The monitor's virtual monitors get their study and series by the rule's matching type;
    // 2, or -1 when the rules do not answer.
    int ApplyDataLayoutToMonitor(int monitor, int, int);
    // The monitor's protocol when its rule asks for one and one matches, else its default
    // layout; the chosen step's answer, 0 without a viewer frame, -1 without study or rules.
    int ApplyLayoutToMonitorForMP(int monitor, int, int);
    int ApplyDataLayoutToMonitorForMP(int monitor, int, int);

    // Protocol steps of one monitor and the data step of a series picked in the thumbnail bar.
    int ApplyHPToMonitor(int monitor, int, int);
    int ApplyHPDataLayoutToMonitor(int monitor, int, int);
    int ApplyDataLayoutToMonitorByTN(int monitor, CString seriesUID, CString seriesKey);

private:
    // What the rules give for the study shown on one monitor.
    struct MonitorRule {
        CVDataStudyInfo* study = nullptr;
        IXMLDOMNodePtr rule;
        IXMLDOMNodePtr sequence;
        IXMLDOMNodePtr monitorEntry;
        CString modality;
    };
    // 2 when found; otherwise traces the numbered error under the operation's name and
    // answers -1.
    static int FindMonitorRule(CVLayoutManager& layout, int monitor, const wchar_t* operation, MonitorRule& found);
    static void TraceError(const wchar_t* operation, int number);
    static int FirstImageSetOfMonitor(CVLayoutManager& layout, int monitor, int* firstPane);
    static void AssignDefaultData(CVLayoutManager& layout, CVVirtualMonitor* target, CVDataStudyInfo* study,
                                  CVDataSeriesInfo* series, int matching);
    static int NoteStep(const char* step, int monitor);
    static int CloseExams(CVLayoutManager& layout, const std::vector<CString>& keys);
};
