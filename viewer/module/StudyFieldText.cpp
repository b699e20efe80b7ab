/*
 * Builds one line of text about a study, and where given a series, from a configured list of field
 * codes. The overload without a toolbox fetches the viewer's own and passes it to the other, which
 * walks the variant's list, drops the codes that variant does not take, asks StudyFieldValue for
 * the rest and finishes the ends of the line per variant. FieldCount and FieldCodeAt must pick the
 * same list for a variant, because the count of one bounds the index given to the other.
 */
#include "viewer/module/StudyFieldText.h"

#include "api/config/VToolboxDataManager.h"
#include "api/host/ObjectIds.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/layout/VLayoutManipulator.h"
#include "viewer/module/ViewerObject.h"
#include "api/framework/CorbantEntry.h"

namespace {

// Codes 13 and 14 read the series, so the two exam entries refuse them. Code 21 is taken by the
// titles and the related entry but not by the opened entry. A refused code is skipped and the rest
// of the line still appears.
bool FieldCodeAccepted(StudyFieldVariant variant, int code)
{
    switch (variant) {
    case StudyFieldVariant::VirtualMonitorTitle:
    case StudyFieldVariant::EnhancedToolbarTitle:
        return code >= 0 && code <= 21;
    case StudyFieldVariant::OpenedExamEntry:
        return code >= 0 && code <= 20 && code != 13 && code != 14;
    case StudyFieldVariant::RelatedExamEntry:
        return code == 0 || code == 5 || code == 6 || (code >= 8 && code <= 12) || (code >= 15 && code <= 21);
    }
    // Reached only by a value outside the four enumerators.
    return false;
}

int FieldCount(StudyFieldVariant variant, const CVToolboxDataManager& toolbox)
{
    switch (variant) {
    case StudyFieldVariant::OpenedExamEntry: return toolbox.GetExamInfoCount();
    case StudyFieldVariant::RelatedExamEntry: return toolbox.GetRelatedExamInfoCount();
    // Both title variants share one list.
    default: return toolbox.GetISTitleBarInfoCount();
    }
}

int FieldCodeAt(StudyFieldVariant variant, const CVToolboxDataManager& toolbox, int index)
{
    switch (variant) {
    case StudyFieldVariant::OpenedExamEntry: return toolbox.GetExamInfo(index);
    case StudyFieldVariant::RelatedExamEntry: return toolbox.GetRelatedExamInfo(index);
    default: return toolbox.GetISTitleBarInfo(index);
    }
}

} // namespace

CString StudyFieldValue(int code, CVDataStudyInfo* study, CVDataSeriesInfo* series)
{
    // Has to come first, since nearly every case below reads through study; the series is checked
    // only in the two cases that use it.
    if (study == nullptr)
        return CString();
    switch (code) {
    case 1: return study->GetPatientID();
    case 2: return study->GetPatientName();
    case 3: return study->Record().GetPatientSex();
    case 4: return study->Record().GetPatientBirthDate();
    case 7: return study->Record().GetPatientAge();
    case 13: return series != nullptr ? series->GetSeriesNO() : CString();
    case 14: return series != nullptr ? series->GetSeriesDescription() : CString();
    default: return CVLayoutManipulator::GetStudyInfoText(study, code);
    }
}

CString MakeStudyFieldText(StudyFieldVariant variant, CVDataStudyInfo* study, CVDataSeriesInfo* series,
                           const CVToolboxDataManager* toolbox)
{
    CString text;
    // Without a toolbox the count is 0, so the loop never dereferences the null pointer.
    const int count = toolbox != nullptr ? FieldCount(variant, *toolbox) : 0;
    for (int i = 0; i < count; ++i) {
        const int code = FieldCodeAt(variant, *toolbox, i);
        if (!FieldCodeAccepted(variant, code))
            continue;
        const CString value = StudyFieldValue(code, study, series);
        // Empty values add no separator. The text is therefore either empty or ends in ", ", which
        // the cuts of two characters below rely on.
        if (!value.IsEmpty())
            text += value + L", ";
    }
    switch (variant) {
    case StudyFieldVariant::VirtualMonitorTitle:
    case StudyFieldVariant::EnhancedToolbarTitle:
        if (!text.IsEmpty())
            text = text.Left(text.GetLength() - 2);
        // The values A and B give "A, B, ", which is cut to "A, B" and led by two spaces. With no
        // values the title is just the two spaces.
        return L"  " + text;
    case StudyFieldVariant::OpenedExamEntry:
        if (study == nullptr || text.IsEmpty())
            return CString();
        // Here the two spaces come after the text: "A, B  ".
        return text.Left(text.GetLength() - 2) + L"  ";
    case StudyFieldVariant::RelatedExamEntry:
        return text;
    }
    return text;
}

CString MakeStudyFieldText(StudyFieldVariant variant, CVDataStudyInfo* study, CVDataSeriesInfo* series)
{
    // With no such viewer object the pointer stays null and the list counts as empty.
    return MakeStudyFieldText(variant, study, series,
                              static_cast<CVToolboxDataManager*>(GetViewerObject(corbant::kViewerToolboxDataManager)));
}
