// The layout manipulator: a stateless object that callers build on the stack to lay out or
// fill one monitor, split merged monitors and switch the monitor configuration.
#pragma once

#include "base/CString.h"
#include "viewer/module/HalvexExport.h"
#include "xml/XMLDOMNode.h"

#include <vector>

class CVDataSeriesInfo;
class CVDataStudyInfo;
class CVLayoutManager;
class CVVirtualMonitor;
class CWnd;
class IXMonitorManager;
struct MSG;

class HALVEX_EXPORT CVLayoutManipulator {
public:
    CVLayoutManipulator() = default;
    virtual ~CVLayoutManipulator() = default;

    // The viewer module closes a study: its thumbnails and the virtual monitors that show it
    // let go of it, with no re-layout.
    void CloseStudy(CString studyUID);

    // The study of the monitor under the window becomes the key's; the simple view follows.
    void ChangeStudyInMonitor(CWnd* window, CString key);
    // The opened exam of that UID on the monitor that holds the window; the bars hear that the
    // shown exams changed (100).
    void ShowExamInMonitor(CString studyUID, CWnd* window);
    // The study on that monitor with that dimension; an empty dimension keeps the study's own
    // (0 when the study or the dimension is not there).
    int ApplyDimension(int monitor, CString dimensionUID, CString studyUID);
    // 1 when either count is 1 or one divides the other; 0 when either is 0.
    static int IsDivisibleLayout(int a, int b);
    // Multi-patient mode: the monitor shows the study (opened as a related exam when needed);
    // 1 shown, 0 not.
    int ShowStudyOnMonitor(int monitor, CString key);
    // One field of the study as text by kind; empty for a null study or an unknown kind.
    static CString GetStudyInfoText(CVDataStudyInfo* study, int kind);
    // 1 when a virtual monitor off the study list's monitor is still loading.
    int IsAnyMonitorLoading();
    // The first virtual monitor on the monitor under the screen point; the active one only
    // when it lies there. Null when none.
    CVVirtualMonitor* FindVirtualMonitorAt(int x, int y);
    CVVirtualMonitor* FindActiveVirtualMonitorAt(int x, int y);
    // Enhanced data by dimension on one monitor: a scroll of its cells by the step, a new
    // image-set preset over the frames shown, a dimension for one cell or the whole monitor
    // (1 done, 0 not).
    void ScrollDimensionImages(int monitor, int step);
    // The thumbnail bar's paging of a frame index in dimension mode: its images move by the step.
    void ShiftImages(int frameIndex, int step) { ScrollDimensionImages(frameIndex, step); }
    void ApplyLayoutToMonitorAt(int monitor, CString presetName);
    int ShowDimensionInVirtualMonitor(int index, CString studyUID, CString dimension, int image);
    int ShowDimensionOnMonitor(int monitor, CString studyUID, CString dimension);
    // The thumbnail mark of a series: 1 shown in the active virtual monitor, 2 in one that
    // plays, else 0.
    int GetSeriesDisplayMark(CString seriesUID, CString secondKey);

    // Closing exams on screen: the frame index of the active monitor (-1 when none). The
    // monitors that showed a closed exam show the next opened exam by the replacement rules
    // of the display mode, or empty when none is left. 2 when done; patient and list answer 0
    // when they name no opened exam.
    int GetActiveMonitorIndex();
    int ActionCloseCurrentExam(CString studyKey);
    int ActionCloseCurrentPatient(CString studyKey);
    // The keys between any of the separator characters.
    int CloseExams(CString keys, CString separators);
    int CloseExamList(CString keys, CString separators) { return CloseExams(keys, separators); }
    // A middle click on a patient tab (both keys that study's) or on one of its exam tabs; 0
    // when a key is empty or a manager is missing, else 1.
    int CloseExamFromTab(CString tabKey, CString examKey);
    // What one monitor shows of a study goes and the close is reported; with another patient
    // open only the monitor's virtual monitors that show it, otherwise all of the monitor.
    void CloseStudyInMonitor(int monitor, CString studyUID);
    void DeleteDataInMonitor(int monitor, CString studyUID);
    void RemovePatientTabs(CString patientID);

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

    // The protocol current on the monitor builds its image sets and panes; 2 done, 0 without a
    // viewer frame, -1 without the shown study or a protocol.
    int ApplyHPToMonitor(int monitor, int, int);
    // The current protocol over the given number of screens, merging monitors as its screen
    // layout asks; 2, or -1 without a protocol.
    int ApplyHPToMonitorForMG(int screens);
    // The monitor's virtual monitors get what their protocol image sets select: by the
    // protocol's own rules, or with a mode flag set the related exams marked for display in
    // turn or the current study's series in order. -1 when the monitor has no protocol, else 2.
    int ApplyHPDataLayoutToMonitor(int monitor, int relatedMode, int orderMode);
    // The mammography twin: no modes, every selector read at the virtual monitor's own index.
    int ApplyHPDataLayoutToMonitorForMG(int monitor);
    // The data step with the series picked in the thumbnail bar in the first virtual monitor,
    // shown from the picked image (0 when it is not in the series).
    int ApplyDataLayoutToMonitorByTN(int monitor, CString seriesUID, CString sopInstanceUID);

    // Merged monitors back to one frame each, laid out by the default rule for all monitors;
    // without a rule for that many monitors the screens stay as they are.
    void SplitMergedMonitor();
    // The study on one monitor (-1: the operation chooses) in the multi-patient layout of the
    // rule; the own index of the last virtual monitor filled, 0 when none, -1 without a layout.
    int ShowStudyOnMultiPatientMonitor(CVDataStudyInfo* study, int, int monitor);
    // An attribute of the first monitor of the rule for the listed modalities and the monitor
    // count key ("multi_patient" or a number); empty when the rule is missing.
    CString GetMonitorRuleAttribute(CString modalities, CString countKey, CString attribute);

    // The screens the configuration text groups (one digit per screen, the monitors it spans);
    // a text the monitor manager does not allow, or its current one, changes nothing. The
    // frame under the pointer's monitor spans its screen.
    void ApplyMonitorConfiguration(CString text, int pointer);
    // Shows the monitor's own study again, or one of its related exams, laid out at the centre of
    // the monitor's frame; 0.
    int ShowExamOnMonitor(int monitor, CString studyUID);
    // A wheel turn at the message's screen point over a visible pane of the monitor puts every
    // unit of the monitor's panes in play state 1; 0.
    int SetMonitorPlayState(int monitor, const MSG* message);
    // On a monitor offering a choice of image-set layouts, the layout under the screen point is
    // applied without filling it; the virtual monitor under the point is marked for the item to
    // be placed there, the others are emptied.
    void ApplyLayoutChoiceAtPoint(int monitor, int x, int y);
    // Every monitor out of use with a frame gets an empty virtual monitor in list order.
    void AddVirtualMonitorsForHiddenMonitors();
    void RemoveVirtualMonitorsOfMonitor(int monitor);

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
    struct PickedImage {
        CString seriesUID;
        CString sopInstanceUID;
    };
    static int FillMonitorByRule(int monitor, const wchar_t* operation, const PickedImage* picked);
    static void AssignDefaultData(CVLayoutManager& layout, CVVirtualMonitor* target, CVDataStudyInfo* study,
                                  CVDataSeriesInfo* series, int matching, const PickedImage* picked);
    static CVVirtualMonitor* FindOnMonitorAt(int x, int y, bool activeOnly);
    static int FillMonitorByHP(int monitor, int relatedMode, int orderMode, bool mammography);
    void RelayClosedMonitor(CVLayoutManager& layout, int monitor, CVDataStudyInfo& closed,
                            CVDataStudyInfo* replacement, bool removeTabs);
    static void FillEmptyMonitor(CVLayoutManager& layout, int monitor);
    static void DropRelatedExamOfMonitor(CVLayoutManager& layout, CVDataStudyInfo& shown, const CString& examKey,
                                         CString& lastClosed);
    static std::vector<bool> RelayPatientMonitors(CVLayoutManager& layout, const std::vector<CString>& closing,
                                                  const CString& patient);
    static bool RelayListedMonitor(CVLayoutManager& layout, int monitor, CVDataStudyInfo& shown,
                                   const std::vector<CString>& closing, CString& lastClosed);
    static void DropListedRelatedExams(CVLayoutManager& layout, CVDataStudyInfo& shown,
                                       const std::vector<CString>& closing, const std::vector<CString>& unopened,
                                       CString& lastClosed);
    static int BuildSplitImageSets(CVLayoutManager& layout, IXMLDOMNodePtr rule, IXMLDOMNodePtr sequence,
                                   const CString& modality);
    static int ChooseMultiPatientMonitor(CVLayoutManager& layout);
    static void GroupScreens(CVLayoutManager& layout, IXMonitorManager& monitors, const CString& text, int pointer,
                             int worklist);
    static void PlaceFramesInUse(CVLayoutManager& layout, IXMonitorManager& monitors);
    void RenumberAfterConfiguration(CVLayoutManager& layout, const CString& text, int pointer);
};
