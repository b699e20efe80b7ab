/*
 * Picks a study, series and sequence for an image set by testing protocol selectors against the
 * current exam and its related exams, then hands the result to a virtual monitor. ReadSelectors
 * has to run before a choice is made, because the choosing methods work from the selectors it
 * stores. The rule path finds an exam first, opens it through the data manager if it is a related
 * one, and only then picks the series in it. Choosing the next related exam depends on two
 * counters kept in the object, so one chooser has to serve a whole run of image sets. A choice
 * with an empty series key means nothing was found, and Assign turns it into a "no image" state.
 */
#include "viewer/layout/VHPImageSetChooser.h"

#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/protocol/HPValueIds.h"
#include "viewer/protocol/VHP.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "api/render2d/VWnd.h"

#include <algorithm>
#include <cwchar>

namespace vhpimagesetchooser {

// Far beyond any count of exams or series: a larger number in a protocol is bad data, held
// where negating it stays inside int.
constexpr long long kFarBeyondAnyCount = 1000000;

// Text without leading digits gives 0, and trailing text is ignored. The clamp runs on the long
// long, before the cast could cut off high digits: "5000000000" becomes 1000000.
int BoundedNumber(const CString& text)
{
    const long long value = std::wcstoll(text.GetString(), nullptr, 10);
    return static_cast<int>(std::clamp(value, -kFarBeyondAnyCount, kFarBeyondAnyCount));
}

CString TextOf(const CVHP& protocol, int code, int index)
{
    CString value;
    protocol.GetValue(code, &index, &value);
    return value;
}

int NumberOf(const CVHP& protocol, int code, int index)
{
    int value = 0;
    protocol.GetValue(code, &index, &value);
    return value;
}

// An unset selector puts no restriction on the value; a set one has to match it in full, ignoring
// case.
bool EqualOrUnset(const CString& selector, const CString& value)
{
    return selector.IsEmpty() || selector.CompareNoCase(value) == 0;
}

} // namespace vhpimagesetchooser

CVHPImageSetChooser::CVHPImageSetChooser(const CVHP& protocol, CVDataStudyInfo& current, CVDataManager* data)
    : m_protocol(protocol), m_current(current), m_pData(data)
{
}

void CVHPImageSetChooser::ReadSelectors(int set, int listIndex)
{
    using namespace vhpimagesetchooser;
    Selectors& s = m_selectors;
    s.modality = TextOf(m_protocol, corbant::kHPSelector0, set);
    s.bodyPartPattern = TextOf(m_protocol, corbant::kHPSelector1, set);
    s.abstractPrior = TextOf(m_protocol, corbant::kHPAbstractPrior, set);
    s.seriesNumber = TextOf(m_protocol, corbant::kHPSelector2, set);
    s.ordinal = TextOf(m_protocol, corbant::kHPSelector3, set);
    s.combine = NumberOf(m_protocol, corbant::kHPImageSetCombineSeries, set);
    s.requestPattern = TextOf(m_protocol, corbant::kHPSelector5, set);
    s.descriptionPattern = TextOf(m_protocol, corbant::kHPSelector6, set);
    s.sameSpecialty = NumberOf(m_protocol, corbant::kHPSelector7Number, set);
    const CString sequence = TextOf(m_protocol, corbant::kHPSelector8, set);
    // -1 stands for "no sequence asked for", which keeps an unset selector apart from "0", the
    // first sequence.
    s.sequenceIndex = sequence.IsEmpty() ? -1 : BoundedNumber(sequence);
    s.studyAlias = TextOf(m_protocol, corbant::kHPSelector9, set);
    // The protocol keeps the series-description pattern under the Series Description tag (1021)
    // and the series alias under 1037, as the editor writes them.
    s.seriesDescriptionPattern = TextOf(m_protocol, corbant::kHPSelector4, set);
    s.descriptionAlias = TextOf(m_protocol, corbant::kHPSelector10, listIndex);
    s.bodyPart = TextOf(m_protocol, corbant::kHPSelector11, set);
    s.seriesModality = TextOf(m_protocol, corbant::kHPImageSetModality, listIndex);
}

bool CVHPImageSetChooser::PassesSeriesLevel(CVDataSeriesInfo& series) const
{
    using vhpimagesetchooser::EqualOrUnset;
    const Selectors& s = m_selectors;
    return EqualOrUnset(s.seriesModality, series.GetModality()) && EqualOrUnset(s.seriesNumber, series.GetSeriesNO()) &&
           CVLayoutProtocols::MatchDescriptionSelector(s.descriptionAlias, s.seriesDescriptionPattern,
                                                       series.GetSeriesDescription()) != 0 &&
           EqualOrUnset(s.bodyPart, series.GetBodyPart());
}

// Modality and body part are read from the series, the other values from the study, so one exam
// can pass with one of its series and fail with another.
bool CVHPImageSetChooser::PassesStudyLevel(const CVDataStudyInfo& study, const CVDataSeriesInfo& series) const
{
    const Selectors& s = m_selectors;
    if (!vhpimagesetchooser::EqualOrUnset(s.modality, series.GetModality()))
        return false;
    if (s.sameSpecialty != 0 && study.Record().GetSpecialty() != m_current.Record().GetSpecialty())
        return false;
    return CVLayoutProtocols::MatchStudySelectors(s.bodyPartPattern, s.requestPattern, s.descriptionPattern,
                                                  s.studyAlias, series.GetBodyPart(), study.Record().GetRequestName(),
                                                  study.GetStudyDescription()) != 0;
}

// With seriesLevelToo, one and the same series has to pass both levels; two series passing one
// level each are not enough.
bool CVHPImageSetChooser::HasSeriesPassing(CVDataStudyInfo& study, bool seriesLevelToo) const
{
    for (int i = 0; i < study.GetNumOfSeries(); ++i)
        if (CVDataSeriesInfo* series = study.GetSeriesInfo(i);
            series != nullptr && PassesStudyLevel(study, *series) && (!seriesLevelToo || PassesSeriesLevel(*series)))
            return true;
    return false;
}

bool CVHPImageSetChooser::StudyLevelIsEmpty() const
{
    const Selectors& s = m_selectors;
    return s.modality.IsEmpty() && s.bodyPartPattern.IsEmpty() && s.requestPattern.IsEmpty() &&
           s.descriptionPattern.IsEmpty() && s.studyAlias.IsEmpty() && s.sameSpecialty == 0;
}

// The ordinal counts from 1 and counts only series that pass. With ordinal "2" and passing series
// at indexes 0 and 3, the series at index 3 is returned. An unset ordinal means the first; zero,
// negative or non-numeric text skips the loop and gives null.
CVDataSeriesInfo* CVHPImageSetChooser::ChooseSeries(CVDataStudyInfo& study) const
{
    const int wanted = m_selectors.ordinal.IsEmpty() ? 1 : vhpimagesetchooser::BoundedNumber(m_selectors.ordinal);
    int passed = 0;
    for (int i = 0; wanted >= 1 && i < study.GetNumOfSeries(); ++i)
        if (CVDataSeriesInfo* series = study.GetSeriesInfo(i); series != nullptr && PassesSeriesLevel(*series))
            if (++passed == wanted)
                return series;
    return nullptr;
}

// Without a matching series the choice still carries the study UID and sequence index, but its
// series key stays empty, which Assign checks for.
_HPIMAGESET_CHOICE CVHPImageSetChooser::ChoiceIn(CVDataStudyInfo& study) const
{
    _HPIMAGESET_CHOICE choice;
    choice.StudyUID = study.GetStudyUID();
    choice.SequenceIndex = m_selectors.sequenceIndex;
    CVDataSeriesInfo* series = ChooseSeries(study);
    if (series == nullptr)
        return choice;
    if (m_selectors.combine != 0) {
        choice.SeriesKey = choice.StudyUID;
        return choice;
    }
    choice.SeriesKey = series->GetSeriesUID(0, -1);
    // An index past the series' sequences selects none.
    if (choice.SequenceIndex >= 0 && choice.SequenceIndex < series->GetSequenceCount())
        choice.SequenceUID = series->GetSequenceUID(choice.SequenceIndex);
    return choice;
}

// Returns the list index of the n-th related exam strictly older or newer than the current one; an
// exam of the same date counts for neither. Older exams are searched from the front of the list
// and newer ones from the back, so in a list sorted newest first the nearest exam in time counts
// as number 1.
int CVHPImageSetChooser::CountPrior(int n, bool newer) const
{
    const CString date = m_current.GetStudyDate();
    const int count = m_current.GetRelatedExamCount();
    int counted = 0;
    for (int k = 0; k < count; ++k) {
        const int i = newer ? count - 1 - k : k;
        CVDataStudyInfo* exam = m_current.GetRelatedExam(i);
        if (exam == nullptr)
            continue;
        const CString examDate = exam->GetStudyDate();
        // The order of the tests matters: the counter goes up only for an exam that passed both
        // the date and the study-level test.
        if ((newer ? examDate.Compare(date) > 0 : examDate.Compare(date) < 0) && HasSeriesPassing(*exam, false) &&
            ++counted == n)
            return i;
    }
    return -1;
}

int CVHPImageSetChooser::ChoosePrior(int first) const
{
    const int count = m_current.GetRelatedExamCount();
    // These two values are not counts. They take the first match from the front (-100) or the back
    // (-200) of the list whatever its date, and require a series that passes both levels.
    if (first == -100 || first == -200) {
        for (int k = 0; k < count; ++k) {
            const int i = first == -200 ? count - 1 - k : k;
            if (CVDataStudyInfo* exam = m_current.GetRelatedExam(i); exam != nullptr && HasSeriesPassing(*exam, true))
                return i;
        }
        return -1;
    }
    // A negative number counts newer exams, a positive one older exams: -2 asks for the second
    // newer exam. Zero must not arrive here; ChooseByRules handles it beforehand.
    return first < 0 ? CountPrior(-first, true) : CountPrior(first, false);
}

// The exam is opened before its series are chosen, and a failed opening gives a wholly empty
// choice, without even a study UID.
_HPIMAGESET_CHOICE CVHPImageSetChooser::OpenRelated(int position) const
{
    CVDataStudyInfo* exam = m_current.GetRelatedExam(position);
    if (exam == nullptr || m_pData == nullptr || m_pData->OpenRelatedExamByIndex(position, 0, L"", 0, 0) == -1)
        return {};
    _HPIMAGESET_CHOICE choice = ChoiceIn(*exam);
    // The second lookup is needed only when a sequence was asked for, its UID is still empty and
    // the series are not combined.
    if (!choice.SequenceUID.IsEmpty() || choice.SequenceIndex < 0 || m_selectors.combine != 0)
        return choice;
    // The opened exam's own record knows the sequences of its series.
    CVDataStudyInfo* opened = m_pData->GetStudyInfoByKey(choice.StudyUID);
    CVDataSeriesInfo* series = opened != nullptr ? opened->GetSeriesInfo(choice.SeriesKey, 0) : nullptr;
    if (series != nullptr && choice.SequenceIndex < series->GetSequenceCount())
        choice.SequenceUID = series->GetSequenceUID(choice.SequenceIndex);
    return choice;
}

_HPIMAGESET_CHOICE CVHPImageSetChooser::ChooseByRules()
{
    const CString& prior = m_selectors.abstractPrior;
    const int slash = prior.Find(L'\\');
    // A prior without a backslash is treated as -100, the first matching related exam. With one,
    // the number before it decides: "0\" stays on the current exam, "1\" takes the nearest counted
    // older one.
    const int first = slash < 0 ? -100 : vhpimagesetchooser::BoundedNumber(prior.Left(slash));
    // The current exam is not tested against study-level selectors; if one of them is set, the
    // choice is empty.
    if (first == 0)
        return StudyLevelIsEmpty() ? ChoiceIn(m_current) : _HPIMAGESET_CHOICE();
    const int position = ChoosePrior(first);
    return position >= 0 ? OpenRelated(position) : _HPIMAGESET_CHOICE();
}

_HPIMAGESET_CHOICE CVHPImageSetChooser::ChooseNextRelated()
{
    if (m_nCounted++ == 0)
        return ChoiceIn(m_current);
    for (; m_nNextRelated < m_current.GetRelatedExamCount(); ++m_nNextRelated) {
        CVDataStudyInfo* exam = m_current.GetRelatedExam(m_nNextRelated);
        // The increment moves the position past this exam even if opening it fails, so the next
        // call goes on to the following one instead of repeating it.
        if (exam != nullptr && exam->GetSelectedFlag() != 0)
            return OpenRelated(m_nNextRelated++);
    }
    return {};
}

// Only the combine selector matters here; the others are not tested, and the sequence index keeps
// its default of -1.
_HPIMAGESET_CHOICE CVHPImageSetChooser::ChooseByPosition(int position) const
{
    _HPIMAGESET_CHOICE choice;
    choice.StudyUID = m_current.GetStudyUID();
    CVDataSeriesInfo* series = m_current.GetSeriesInfo(position);
    if (series != nullptr)
        choice.SeriesKey = m_selectors.combine != 0 ? choice.StudyUID : series->GetSeriesUID(0, -1);
    return choice;
}

bool CVHPImageSetChooser::IsWorklistScreen(const CVHP& protocol, int screen)
{
    CString name;
    protocol.GetValue(corbant::kHPScreenVirtualMonitorLayout, &screen, &name);
    return name.Left(8) == L"Worklist";
}

// Dimension mode is handled first and takes the study UID alone, so there an empty series key does
// not lead to the "no image" state.
void CVHPImageSetChooser::Assign(CVVirtualMonitor& target, const _HPIMAGESET_CHOICE& choice, Form form)
{
    if (target.IsDimensionMode() != 0) {
        target.SetDataByDimension(choice.StudyUID, L"", L"", L"", 0);
        return;
    }
    if (choice.StudyUID.IsEmpty() || choice.SeriesKey.IsEmpty()) {
        target.SetImageSetKeys(choice.StudyUID, choice.SeriesKey, L"", L"");
        target.SetLoadingStatus(CVWnd::kNoImage);
        return;
    }
    // The layout presentation form names the sequence by UID, the mammography form by index, which
    // is why a choice carries both.
    if (form == Form::LayoutPS)
        target.SetDataFromLayoutPS(choice.StudyUID, choice.SeriesKey, L"", choice.SequenceUID, -1);
    else
        target.SetMammoData(choice.StudyUID, choice.SeriesKey, L"", L"", choice.SequenceIndex);
}
