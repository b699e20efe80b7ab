#include "viewer/toolbox/VDlgVMToolbarStudyList.h"

#include "api/study/VDataStudyInfo.h"
#include "viewer/layout/VLayoutManipulator.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/vmonitor/VVirtualMonitor.h"

std::vector<CVDlgVMToolbarListBase::Column> CVDlgVMToolbarStudyList::Columns() const
{
    return {{CString(), 22}, {L"Date", 80}, {CVViewerMLSupport::GetString(1096), 64}, {CVViewerMLSupport::GetString(1101), 120}};
}

void CVDlgVMToolbarStudyList::FillStudies(CVDataStudyInfo* study, const CString& shownStudyUID, int rebuildColumns,
                                          int select)
{
    if (study == nullptr)
        return;
    if (rebuildColumns != 0)
        InitColumns();
    ClearList();
    const auto addStudy = [this](CVDataStudyInfo* each) {
        if (each != nullptr && !each->GetStudyUID().IsEmpty())
            AddRow(each->GetStudyUID(), {each->GetStudyDate(), each->GetModality(), each->GetStudyDescription()});
    };
    addStudy(study);
    for (int i = 0; i < study->GetRelatedExamCount(); ++i)
        addStudy(study->GetRelatedExam(i));
    AutoSizeColumns();
    if (select != 0)
        MarkStudy(shownStudyUID);
}

void CVDlgVMToolbarStudyList::MarkStudy(const CString& studyUID)
{
    const int shown = FindRow(studyUID);
    CheckRows([shown](int row) { return row == shown; });
}

void CVDlgVMToolbarStudyList::RefreshList()
{
    if (CVVirtualMonitor* monitor = GetOwner())
        MarkStudy(monitor->GetStudyUID());
}

void CVDlgVMToolbarStudyList::ApplySelection()
{
    CVVirtualMonitor* monitor = GetOwner();
    const CString studyUID = GetRowKey(GetCheckedIndex(1));
    if (monitor == nullptr || studyUID.IsEmpty())
        return;
    CVLayoutManipulator().ShowExamOnMonitor(monitor->GetFirstMonitor(), studyUID);
}
