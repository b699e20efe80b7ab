// The editor's control names as its traces spell them.
#include "viewer/protocol/VHPDlg.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/IXLogManager.h"
#include "api/host/ObjectIds.h"

namespace vhpdlgcontrolnames {

// Turns a control id into the resource-style name that trace lines use, and brackets a handler's
// run with a Start and an End line. TraceControl asks ControlName for the name, which searches a
// constant table, then passes the finished text to Trace. Nothing here changes the dialog. A
// handler that wants a matched pair calls TraceControl twice with the same id, first with start
// true and then with start false.
struct Name {
    UINT id;
    const wchar_t* name;
};

using D = CVHPDlg;
// The three list filters and the search item share one name, so a trace line alone does not tell
// these four controls apart. Controls such as kStation and kSeriesAlias have no row here and are
// traced without a name.
constexpr Name kNames[] = {
    {D::kLevelFilter, L"IDC_COM_SEARCH_ITEM"}, {D::kModalityFilter, L"IDC_COM_SEARCH_ITEM"},
    {D::kAETitleFilter, L"IDC_COM_SEARCH_ITEM"}, {D::kSearchItem, L"IDC_COM_SEARCH_ITEM"},
    {D::kSearchCategory, L"IDC_COM_SEARCH_CATEGORY"}, {D::kNew, L"IDC_BTN_HP_NEW"}, {D::kEdit, L"IDC_BTN_HP_EDIT"},
    {D::kDelete, L"IDC_BTN_HP_DEL"}, {D::kCopy, L"IDC_BTN_HP_COPY"}, {D::kPriorityUp, L"IDC_BTN_HP_UP"},
    {D::kPriorityDown, L"IDC_BTN_HP_DOWN"}, {D::kMatchModality, L"IDC_COM_MATCH_MODALITY"},
    {D::kMatchCategory, L"IDC_COM_MATCH_CATEGORY"}, {D::kMatchItem, L"IDC_COM_MATCH_ITEM"},
    {D::kUseRelated, L"IDC_BTN_MATCH_RELATED"}, {D::kRelatedModality, L"IDC_COM_MATCH_RELATED_MODALITY"},
    {D::kRelatedCategory, L"IDC_COM_MATCH_RELATED_CATEGORY"}, {D::kRelatedItem, L"IDC_COM_MATCH_RELATED_ITEM"},
    {D::kDedicatedFunctionCheck, L"IDC_BTN_MATCH_DEDICATED_FUNCTION"},
    {D::kDedicatedFunction, L"IDC_COM_MATCH_DEDICATED_FUNCTION"}, {D::kPreprocessorCheck, L"IDC_BTN_MATCH_PREPROCESSOR"},
    {D::kMonitorLayout, L"IDC_COM_MONITOR_MLAYOUT"}, {D::kImageSetLayout, L"IDC_COM_MONITOR_VMLAYOUT"},
    {D::kMonitorPrev, L"IDC_BTN_MONITOR_PREV"}, {D::kMonitorNext, L"IDC_BTN_MONITOR_NEXT"},
    {D::kWorklist, L"IDC_BTN_MONITOR_WORKLIST"}, {D::kMammo, L"IDC_BTN_MONITOR_MAMMO"},
    {D::kToolbarPos, L"IDC_COM_MONITOR_TBPOS"}, {D::kThumbnailPos, L"IDC_COM_MONITOR_TNPOS"},
    {D::kToolbarPreset, L"IDC_COM_MONITOR_TBPRESET"}, {D::kThumbnailMode, L"IDC_CHK_MONITOR_TNMODE"},
    {D::kDSLayout, L"IDC_COM_SM_PRESET"}, {D::kSMPrev, L"IDC_BTN_SM_PREV"}, {D::kSMNext, L"IDC_BTN_SM_NEXT"},
    {D::kDedicatedSolution, L"IDC_COM_SM_DEDICATEDSOL"}, {D::kSMModality, L"IDC_COM_SM_MODALITY"},
    {D::kSMCategory, L"IDC_COM_SM_CATEGORY"}, {D::kSMItem, L"IDC_COM_SM_ITEM"},
    {D::kHistoricOrder, L"IDC_COM_SM_HISTORICORDER"}, {D::kSameSpecialty, L"IDC_BTN_SM_SPECIALTY"},
    {D::kCombineSeries, L"IDC_BTN_SM_COMBINESERIES"}, {D::kSeriesNumberCheck, L"IDC_BTN_SM_SERIESNUM"},
    {D::kSeriesOrderCheck, L"IDC_BTN_SM_SERIESORDER"}, {D::kSeriesDescCheck, L"IDC_BTN_SM_SERIESDESC"},
    {D::kSequenceCheck, L"IDC_BTN_SM_SEQUENCE"}, {D::kBodyPartCheck, L"IDC_BTN_SM_BODYPART"},
    {D::kSeriesAliasCheck, L"IDC_BTN_SM_SERIESALIAS"}, {D::kLaterality, L"IDC_BTN_SM_IMG_LAT"},
    {D::kSeriesModality, L"IDC_COM_SM_SRS_MODALITY"}, {D::kViewType, L"IDC_COM_VP_VIEWTYPE"},
    {D::kVPPrev, L"IDC_BTN_VP_PREV"}, {D::kVPNext, L"IDC_BTN_VP_NEXT"}, {D::kImport, L"IDC_BTN_IMPORT"},
    {D::kExport, L"IDC_BTN_EXPORT"}, {D::kApply, L"IDC_BTN_APPLY"}, {D::kSave, L"IDC_BTN_SAVE"},
    {D::kCancel, L"IDC_BTN_CANCEL"}, {D::kClose, L"IDC_BTN_CLOSE"},
};

} // namespace vhpdlgcontrolnames

const wchar_t* CVHPDlg::ControlName(UINT id)
{
    for (const auto& n : vhpdlgcontrolnames::kNames)
        if (n.id == id)
            return n.name;
    // An id without a row gives an empty string and not null, because TraceControl hands the
    // result straight to a %s.
    return L"";
}

void CVHPDlg::TraceControl(const wchar_t* handler, UINT id, bool start) const
{
    // With handler "OnClick" and kNew the text is "OnClick::IDC_BTN_HP_NEW Start"; an id without a
    // row gives "OnClick:: Start".
    CString text;
    text.Format(L"%s::%s %s", handler, ControlName(id), start ? L"Start" : L"End");
    Trace(text);
}
