// The definition of a protocol saved from the screen: the protocol-level conditions of the save
// dialog, and one image set per virtual monitor showing data, with the selectors that find its
// study and series again in a later exam.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/layout/HPSaveChoices.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/protocol/HPValueIds.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPDefinitionModule.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"

namespace vlayoutmanagersavehpdefinition {

// Sets one text condition of an image set. Both parameters are taken by value so that the setter,
// which takes plain pointers, gets the address of a local: callers may pass literals and fields of
// a const record, and the caller's number and text stay untouched.
void SetImageSetText(CVHP& protocol, int code, int imageSet, CString value)
{
    protocol.SetDefinitionValue(code, &imageSet, &value);
}

// The same write for a condition held as a number; SetDefinitionValue gets the address of an int
// here and of a CString in the text form, so the code must fit the form used.
void SetImageSetNumber(CVHP& protocol, int code, int imageSet, int value)
{
    protocol.SetDefinitionValue(code, &imageSet, &value);
}

// Joins a prior's place and the number of related exams with a backslash: PriorText(-2, 5) gives
// "-2\5". The callers below pass 0 for the current study, a positive place for an earlier exam, a
// negative one for a later exam, and -100 when another study is shown without historic order.
CString PriorText(int first, int related)
{
    CString text;
    text.Format(L"%d\\%d", first, related);
    return text;
}

// The key of the protocol manager's AE title equal to the text (any case); -1 for none.
int StationKeyOf(const CVHPManager* protocols, const CString& aeTitle)
{
    // Without a title to look for no entry is read, so the station condition is later saved as -1.
    if (protocols == nullptr || aeTitle.IsEmpty())
        return -1;
    int key = -1;
    CString text;
    for (int place = 0;; ++place) {
        // The result says whether more entries follow, so the title just read is compared before
        // the result is tested; the other order would pass over the last entry.
        const int more = protocols->GetAETitle(place, &key, &text);
        if (!text.IsEmpty() && text.CompareNoCase(aeTitle) == 0)
            return key;
        if (more == 0)
            return -1;
    }
}

// The image set's conditions copied from the current protocol's image set of that number.
void CopyImageSetFromCurrent(CVHP& protocol, const CVHP& current, int n)
{
    // The numeric conditions are copied apart from the texts because the getter writes through a
    // pointer of the matching type. Each value starts at 0, and that 0 is saved if the getter
    // writes nothing.
    for (const int code : {corbant::kHPImageSetCombineSeries, corbant::kHPSelector7Number}) {
        int value = 0;
        int index = n;
        current.GetDefinitionValue(code, &index, &value);
        SetImageSetNumber(protocol, code, n, value);
    }
    for (const int code : {corbant::kHPSelector0, corbant::kHPSelector5, corbant::kHPSelector6, corbant::kHPSelector9,
                           corbant::kHPSelector10, corbant::kHPAbstractPrior, corbant::kHPSelector2,
                           corbant::kHPSelector4, corbant::kHPSelector11}) {
        CString value;
        // A fresh copy of the number for each call, since the getter takes it by a writable
        // pointer and n is still needed for the write.
        int index = n;
        current.GetDefinitionValue(code, &index, &value);
        SetImageSetText(protocol, code, n, value);
    }
}

// A series of the exam that meets the record's study conditions.
bool ExamSeriesMatches(const _HPSAVEISINFO& record, const CVDataStudyInfo& exam, const CVDataSeriesInfo& series,
                       const CVDataStudyInfo& current)
{
    // An empty modality does not restrict the search; otherwise the whole text has to be equal, in
    // any case.
    if (!record.Modality.IsEmpty() && series.GetModality().CompareNoCase(record.Modality) != 0)
        return false;
    if (record.UseSameSpecialty != 0 && exam.Record().GetSpecialty() != current.Record().GetSpecialty())
        return false;
    // With none of the three text conditions switched on, the modality and specialty tests above
    // decide alone.
    if (record.UseBodyPart == 0 && record.UseRequestName == 0 && record.UseStudyDescription == 0)
        return true;
    // One matching text is enough, the three are not required together. A switched-on condition
    // with an empty pattern adds nothing, because MatchSelectorPattern answers 0 for it: body part
    // "CHEST" with an empty request name passes only through the body part.
    return (record.UseBodyPart != 0 && CVLayoutProtocols::MatchSelectorPattern(record.BodyPart, series.GetBodyPart())) ||
           (record.UseRequestName != 0 &&
            CVLayoutProtocols::MatchSelectorPattern(record.RequestName, exam.Record().GetRequestName())) ||
           (record.UseStudyDescription != 0 &&
            CVLayoutProtocols::MatchSelectorPattern(record.StudyDescription, exam.GetStudyDescription()));
}

// One matching series is enough to count the exam; an exam without series, or with null entries
// only, does not count.
bool AnySeriesMatches(const _HPSAVEISINFO& record, const CVDataStudyInfo& exam, const CVDataStudyInfo& current)
{
    for (int s = 0; s < exam.GetNumOfSeries(); ++s)
        if (const CVDataSeriesInfo* series = exam.GetSeriesInfo(s))
            if (ExamSeriesMatches(record, exam, *series, current))
                return true;
    return false;
}

// The place of the shown series among the study's series the record's conditions count, from
// 1; 0 when it is not among them.
int CountSeriesUpTo(const _HPSAVEISINFO& record, const CVDataStudyInfo& study, const CString& seriesUID,
                    bool bySeriesNumber)
{
    int counted = 0;
    for (int s = 0; s < study.GetNumOfSeries(); ++s) {
        CVDataSeriesInfo* series = study.GetSeriesInfo(s);
        if (series == nullptr)
            continue;
        // The series number takes part only when the caller asks for it: PlacePrior does, the
        // direct count in SaveHPImageSet does not.
        if (bySeriesNumber && record.UseSeriesNumber != 0 &&
            series->GetSeriesNO().CompareNoCase(record.SeriesNumber) != 0)
            continue;
        if (record.UseSeriesDescription != 0 &&
            CVLayoutProtocols::MatchSelectorPattern(record.SeriesDescription, series->GetSeriesDescription()) == 0)
            continue;
        // Counted before the UID is compared, so the first place is 1. If the second of four
        // series fails the description and the fourth is shown, the result is 3. A shown series
        // that itself fails a condition is skipped above, and the walk ends with 0.
        ++counted;
        if (series->GetSeriesUID(0, 0).CompareNoCase(seriesUID) == 0)
            return counted;
    }
    return 0;
}

// A prior's place among the current study's related exams, counted toward the shown one:
// later exams from the last, earlier ones from the first.
void PlacePrior(CVHP& protocol, int n, const _HPSAVEISINFO& record, const CVDataStudyInfo& current,
                CVDataStudyInfo& shown, CVDataSeriesInfo* shownSeries)
{
    // Equal dates count as not later, so the walk then goes forward from the first related exam.
    const bool later = shown.GetStudyDate() > current.GetStudyDate();
    const int related = current.GetRelatedExamCount();
    int counted = 0;
    CVDataStudyInfo* stopped = nullptr;
    for (int step = 0; step < related; ++step) {
        // For a later exam the list is walked backwards: with 5 related exams the indices are 4,
        // 3, 2, 1, 0.
        CVDataStudyInfo* exam = current.GetRelatedExam(later ? related - 1 - step : step);
        if (exam == nullptr)
            continue;
        // Only exams strictly on the shown exam's side of the current study are candidates; one
        // with the current study's own date is passed over.
        const bool considered =
            later ? exam->GetStudyDate() > current.GetStudyDate() : exam->GetStudyDate() < current.GetStudyDate();
        if (considered && AnySeriesMatches(record, *exam, current))
            ++counted;
        // The stop comes after the count, so the shown exam is included when it meets the
        // conditions itself. Its entry is kept for counting the series below.
        if (exam->GetStudyUID() == shown.GetStudyUID()) {
            stopped = exam;
            break;
        }
    }
    // The sign carries the direction. If the shown exam is later and is the second match from the
    // end of 5 related exams, "-2\5" is saved; the second earlier match gives "2\5". With nothing
    // counted no prior condition is written.
    if (counted > 0)
        SetImageSetText(protocol, corbant::kHPAbstractPrior, n, PriorText(later ? -counted : counted, related));
    // A series place has no use when the series are combined, and it cannot be counted when the
    // shown exam was not met among the related ones or no series is shown.
    if (record.CombineSeries != 0 || stopped == nullptr || record.UseSeriesOrder == 0 || shownSeries == nullptr)
        return;
    const CString uid = shownSeries->GetSeriesUID(0, 0);
    if (const int place = CountSeriesUpTo(record, *stopped, uid, true); place > 0) {
        CString text;
        text.Format(L"%d", place);
        SetImageSetText(protocol, corbant::kHPSelector3, n, text);
    }
}

} // namespace vlayoutmanagersavehpdefinition

// Works in a fixed order: name and item 0, conditions from the choices and the current study,
// level and priority, and last the image sets through SaveHPImageSet. The screen count is read
// from the protocol, so its environment has to be filled before this runs.
int CVLayoutProtocols::SaveHPDefinition(CVHPDefinitionModule* definition, CVHP* protocol, const HPSaveChoices* choices)
{
    using namespace vlayoutmanagersavehpdefinition;
    if (definition == nullptr || protocol == nullptr || choices == nullptr)
        return 1;
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    auto* protocols = GetViewerObject<CVHPManager>(corbant::kViewerHPManager);
    CVDataStudyInfo* current = data != nullptr ? data->GetCurrentStudy() : nullptr;
    // An empty choice leaves the name the definition already has.
    if (!choices->HPName.IsEmpty())
        definition->SetName(choices->HPName);
    // The modality and region conditions below are written under index 0, so item 0 is made first
    // when it is missing.
    if (definition->GetDefinitionItem(0) == nullptr)
        definition->SetDefinitionItem(0, _HPDEFINITION());
    if (current != nullptr && current->GetNumOfSeries() > 0 && current->GetSeriesInfo(0) != nullptr) {
        // The choice only switches this condition on; the value saved is the modality of the
        // current study's first series. The other three conditions save the chosen text itself.
        if (!choices->Modality.IsEmpty())
            SetImageSetText(*protocol, corbant::kHPItemModality, 0, current->GetSeriesInfo(0)->GetModality());
        if (!choices->BodyPart.IsEmpty())
            SetImageSetText(*protocol, corbant::kHPItemRegionCode, 0, choices->BodyPart);
        // Copied because the choices are const and the setter takes a writable pointer; the same
        // variable then serves the study description.
        CString text = choices->RequestName;
        if (!text.IsEmpty())
            protocol->SetDefinitionValue(corbant::kHPRequestName, &text, nullptr);
        text = choices->StudyDescription;
        if (!text.IsEmpty())
            protocol->SetDefinitionValue(corbant::kHPStudyDescription, &text, nullptr);
    }
    int crossLink = 0;
    m_core.m_pParamLayout->GetParam(CVParamLayout::kCrossLink, 0, &crossLink, nullptr);
    protocol->SetDefinitionValue(corbant::kHPCrosslink, &crossLink, nullptr);
    int station = StationKeyOf(protocols, choices->AETitle);
    protocol->SetDefinitionValue(corbant::kHPStationKey, &station, nullptr);
    CVHP* currentHP = protocols != nullptr ? protocols->GetCurrentHP() : nullptr;
    // The description is carried over from the current protocol; without one, the protocol keeps
    // its own.
    if (currentHP != nullptr) {
        CString description;
        currentHP->GetDefinitionValue(corbant::kHPDescription, &description, nullptr);
        protocol->SetDefinitionValue(corbant::kHPDescription, &description, nullptr);
        int priority = -1;
        currentHP->GetDefinitionValue(corbant::kHPPriority, &priority, nullptr);
        protocol->SetDefinitionValue(corbant::kHPPriority, &priority, nullptr);
    }
    int screens = 0;
    protocol->GetEnvironmentValue(corbant::kHPScreenCount, &screens, nullptr);
    CString modality;
    int item = 0;
    // The modality is read back from the protocol, not from the choices, so the lookup below also
    // works when no modality was chosen and the protocol already held one. The condition has to be
    // written before this point.
    protocol->GetDefinitionValue(corbant::kHPItemModality, &item, &modality);
    int level = CVHPDefinitionModule::kLevelSingleUser;
    protocol->SetDefinitionValue(corbant::kHPLevel, &level, nullptr);
    // Asked for the level just set, with the screen count and modality read above; 0 without a
    // protocol manager.
    int priority = protocols != nullptr ? protocols->GetLastPriority(L"SINGLE_USER", screens, modality) : 0;
    protocol->SetDefinitionValue(corbant::kHPPriority, &priority, nullptr);
    // Earlier image sets are dropped before the loop, because the loop writes only for monitors
    // with data and would leave the others standing.
    definition->RemoveAllImageSets();
    for (int n = 0; n < m_manager.GetVirtualMonitorCount(); ++n) {
        CVVirtualMonitor* monitor = m_manager.GetVirtualMonitor(n);
        // The numbers are not closed up: if monitor 1 of 0 to 2 is empty, image sets 0 and 2 are
        // written.
        if (monitor == nullptr || monitor->GetDataUnit() == nullptr)
            continue;
        // The dialog may have given fewer records than there are monitors; the rest use a default
        // record.
        const _HPSAVEISINFO record =
            n < static_cast<int>(choices->ImageSets.size()) ? choices->ImageSets[static_cast<size_t>(n)] : _HPSAVEISINFO();
        SaveHPImageSet(*protocol, n, record, current, currentHP, *monitor);
    }
    return 1;
}

// Writes only the conditions whose flags are on. There are two early ends: a copy from the current
// protocol replaces all other steps, and a study that is no longer found leaves just the combine
// flag.
void CVLayoutProtocols::SaveHPImageSet(CVHP& protocol, int n, const _HPSAVEISINFO& record, CVDataStudyInfo* current,
                                     CVHP* currentHP, CVVirtualMonitor& monitor)
{
    using namespace vlayoutmanagersavehpdefinition;
    // The reset goes ahead of the writes, since a condition whose flag is off is not written below
    // at all.
    int reset = n;
    protocol.SetDefinitionValue(corbant::kHPResetImageSet, &reset, nullptr);
    if (record.CopyFromCurrentHP != 0) {
        // When a copy is asked for but no protocol is current, nothing follows the reset.
        if (currentHP != nullptr)
            CopyImageSetFromCurrent(protocol, *currentHP, n);
        return;
    }
    SetImageSetNumber(protocol, corbant::kHPImageSetCombineSeries, n, record.CombineSeries);
    CString studyKey, seriesKey, sequenceKey, dimensionKey;
    monitor.GetImageSetKeys(studyKey, seriesKey, sequenceKey, dimensionKey);
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    CVDataStudyInfo* shown = data != nullptr ? data->FindStudyByUID(studyKey) : nullptr;
    if (shown == nullptr)
        return;
    // May be null when the study no longer has the series; the sequence and series-place steps
    // test for it.
    CVDataSeriesInfo* series = shown->GetSeriesInfo(seriesKey, 0);
    if (record.UseModality != 0)
        SetImageSetText(protocol, corbant::kHPSelector0, n, record.Modality);
    SetImageSetNumber(protocol, corbant::kHPSelector7Number, n, record.UseSameSpecialty);
    if (record.UseBodyPart != 0)
        SetImageSetText(protocol, corbant::kHPSelector1, n, record.BodyPart);
    if (record.UseRequestName != 0)
        SetImageSetText(protocol, corbant::kHPSelector5, n, record.RequestName);
    if (record.UseStudyDescription != 0)
        SetImageSetText(protocol, corbant::kHPSelector6, n, record.StudyDescription);
    const bool sameStudy = current != nullptr && shown->GetStudyUID().CompareNoCase(current->GetStudyUID()) == 0;
    const int related = current != nullptr ? current->GetRelatedExamCount() : 0;
    // With 4 related exams the current study gives "0\4", and another study without historic order
    // "-100\4". Another study with historic order gets its place from PlacePrior at the end.
    if (sameStudy)
        SetImageSetText(protocol, corbant::kHPAbstractPrior, n, PriorText(0, related));
    else if (record.UseHistoricOrder == 0)
        SetImageSetText(protocol, corbant::kHPAbstractPrior, n, PriorText(-100, related));
    if (record.UseSeriesNumber != 0)
        SetImageSetText(protocol, corbant::kHPSelector2, n, record.SeriesNumber);
    if (record.UseSeriesDescription != 0)
        SetImageSetText(protocol, corbant::kHPSelector4, n, record.SeriesDescription);
    if (record.UseLastSelector != 0)
        SetImageSetText(protocol, corbant::kHPSelector11, n, record.LastSelector);
    if (record.UseSequenceNumber != 0 && series != nullptr && !sequenceKey.IsEmpty()) {
        for (int q = 0; q < series->GetSequenceCount(); ++q) {
            if (series->GetSequenceUID(q) != sequenceKey)
                continue;
            CString text;
            // The sequence is saved by its index from 0, so the third one gives "2"; the series
            // place further down counts from 1.
            text.Format(L"%d", q);
            SetImageSetText(protocol, corbant::kHPSelector8, n, text);
            break;
        }
    }
    // This step and PlacePrior both write kHPSelector3, but the historic-order flag lets only one
    // of them run. Here the place is counted in the shown study itself, and a place of 0 is not
    // written.
    if (record.UseHistoricOrder == 0 && record.UseSeriesOrder != 0 && series != nullptr) {
        if (const int place = CountSeriesUpTo(record, *shown, series->GetSeriesUID(0, 0), false); place > 0) {
            CString text;
            text.Format(L"%d", place);
            SetImageSetText(protocol, corbant::kHPSelector3, n, text);
        }
    }
    if (record.UseHistoricOrder != 0 && current != nullptr && shown->GetStudyUID() != current->GetStudyUID())
        PlacePrior(protocol, n, record, *current, *shown, series);
}
