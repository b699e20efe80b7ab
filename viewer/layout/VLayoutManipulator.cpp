// The layout manipulator's shared pieces: the rule of the study shown on a monitor, and the
// choice between a monitor's protocol and its default layout.
#include "viewer/layout/VLayoutManipulator.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/protocol/VHPManager.h"
#include "xml/XMLDOMNodeList.h"

#include <cwchar>
#include <string>

namespace vlayoutmanipulator {

CVLayoutManager* Layout()
{
    return GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
}

// Answers null when the data manager is absent, when the monitor has no study key, or when
// FindShownExam finds nothing for the key. Callers treat all three as one case, error 0.
CVDataStudyInfo* StudyShownOn(CVLayoutManager& layout, int monitor)
{
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    const CString key = layout.Monitors().GetMonitorCurrentStudyKey(monitor);
    return data != nullptr && !key.IsEmpty() ? data->FindShownExam(key) : nullptr;
}

// The child element of that name whose attribute equals the value; compared as texts so that
// no value ever becomes part of an XPath.
IXMLDOMNodePtr ChildWithValue(IXMLDOMNodePtr parent, const wchar_t* name, const wchar_t* attribute,
                              const CString& value)
{
    IXMLDOMNodeListPtr children = SelectNodes(parent, name);
    for (long i = 0; children && i < children->Getlength(); ++i)
        if (GetAttributeText(children->Getitem(i), attribute) == value)
            return children->Getitem(i);
    return nullptr;
}

// Plain decimal text without padding, 3 giving "3", because the result is compared as text with
// the Index attribute and used as a sequence key.
CString Number(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

} // namespace vlayoutmanipulator

// The number tells which lookup failed. In FindMonitorRule, 0 is the shown study, 1 the default
// layout node, 2 the rule and 3 the monitor sequence.
void CVLayoutManipulator::TraceError(const wchar_t* operation, int number)
{
    CString text;
    text.Format(L"Error occured in %s %d\n", operation, number);
    ZeltoTraceEx(text);
}

int CVLayoutManipulator::FindMonitorRule(CVLayoutManager& layout, int monitor, const wchar_t* operation,
                                         MonitorRule& found)
{
    using namespace vlayoutmanipulator;
    // Cleared first, so that a caller reusing the structure does not see the rule of an earlier
    // monitor after a failure.
    found = MonitorRule();
    found.study = StudyShownOn(layout, monitor);
    if (found.study == nullptr) {
        TraceError(operation, 0);
        return -1;
    }
    IXMLDOMNodePtr root = layout.GetDefaultLayoutNode();
    if (!root) {
        TraceError(operation, 1);
        return -1;
    }
    // The first series whose modality has a rule decides. With series of modalities SR and CT and
    // a rule for CT alone, the first turn finds nothing, the second finds the rule, and the
    // modality stays CT.
    for (int s = 0; s < found.study->GetNumOfSeries() && !found.rule; ++s)
        if (const CVDataSeriesInfo* series = found.study->GetSeriesInfoByIndex(s)) {
            found.modality = series->GetModality();
            found.rule = CVLayoutProtocols::FindRuleByName(root, found.modality);
        }
    // No series had a rule, so the root's Default_layout attribute names one. The modality field
    // then holds that name rather than the modality of a series.
    if (!found.rule) {
        found.modality = GetAttributeText(root, L"Default_layout");
        found.rule = CVLayoutProtocols::FindRuleByName(root, found.modality);
    }
    if (!found.rule) {
        TraceError(operation, 2);
        return -1;
    }
    // One entry serves every monitor of the multi-patient sequence.
    found.sequence = CVLayoutProtocols::FindMonitorSequence(found.rule, L"multi_patient");
    // This sequence goes before the one for the monitor count, and monitor 2 gets the entry with
    // Index 0 as well. The answer 2 vouches for the rule and the sequence; the monitor entry may
    // still be null when no child has that index.
    if (found.sequence) {
        found.monitorEntry = ChildWithValue(found.sequence, L"Monitor", L"Index", L"0");
        return 2;
    }
    // The key is the number of viewer frames: with three frames the sequence "3" is looked up, and
    // monitor 1 then takes its entry with Index "1".
    found.sequence = CVLayoutProtocols::FindMonitorSequence(found.rule, Number(layout.GetViewerFrameCount()));
    if (!found.sequence) {
        TraceError(operation, 3);
        return -1;
    }
    found.monitorEntry = ChildWithValue(found.sequence, L"Monitor", L"Index", Number(monitor));
    return 2;
}

int CVLayoutManipulator::ApplyLayoutToMonitorForMP(int monitor, int, int)
{
    using namespace vlayoutmanipulator;
    CVLayoutManager* layout = Layout();
    if (layout == nullptr || layout->FindViewerFrame(monitor) == nullptr)
        return 0;
    CVDataStudyInfo* study = StudyShownOn(*layout, monitor);
    if (study == nullptr) {
        TraceError(L"ApplyLayoutToMonitorForMP", 0);
        return -1;
    }
    if (!layout->GetDefaultLayoutNode()) {
        TraceError(L"ApplyLayoutToMonitorForMP", 1);
        return -1;
    }
    CString useProtocol;
    layout->GetDefaultLayoutOption(useProtocol, CVLayoutStudies::OpenedModalityList(study), 3);
    // Text that does not begin with a number reads as 0 and leads to the default layout. The
    // protocol search stands second, so it runs just when the option asks for a protocol.
    if (std::wcstol(useProtocol.GetString(), nullptr, 10) != 0 &&
        layout->Protocols().FindHangingProtocolForStudy(study, layout->GetViewerFrameCount(), monitor) != 0)
        return ApplyHPToMonitor(monitor, 0, 0);
    // The data step reads the current protocol back to choose its branch, so the monitor's
    // protocol is set to -1 before the default layout is built.
    if (auto* protocols = GetViewerObject<CVHPManager>(corbant::kViewerHPManager))
        protocols->SetCurrentHPinMonitor(monitor, -1, 1);
    return ApplyLayoutToMonitor(monitor, 0, 0);
}

// Expects ApplyLayoutToMonitorForMP to have run for the monitor, since it fills the image sets
// that step built and follows the same choice between protocol and default layout.
int CVLayoutManipulator::ApplyDataLayoutToMonitorForMP(int monitor, int, int)
{
    using namespace vlayoutmanipulator;
    CVLayoutManager* layout = Layout();
    if (layout == nullptr || layout->FindViewerFrame(monitor) == nullptr)
        return 0;
    if (StudyShownOn(*layout, monitor) == nullptr) {
        TraceError(L"ApplyLayoutToMonitorForMP", 0);
        return -1;
    }
    if (!layout->GetDefaultLayoutNode()) {
        TraceError(L"ApplyLayoutToMonitorForMP", 1);
        return -1;
    }
    // The layout step left the choice of protocol in the protocol manager.
    auto* protocols = GetViewerObject<CVHPManager>(corbant::kViewerHPManager);
    if (protocols != nullptr && protocols->GetCurrentHPinMonitor(monitor) != nullptr)
        return ApplyHPDataLayoutToMonitor(monitor, 0, 0);
    return ApplyDataLayoutToMonitor(monitor, 0, 0);
}
