/*
 * New series numbers come from one map, shared by the whole process, that remembers the last
 * number given per study UID. LargestHeld scans the study's own series, and Take goes one above
 * the larger of that and the remembered number. The map lives in memory only, so after a restart
 * counting resumes from what the study holds.
 */
#include "api/study/VNewSeriesNumbers.h"

#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"

#include <algorithm>
#include <cwchar>
#include <map>
#include <mutex>
#include <string>

namespace vnewseriesnumbers {

// The last number handed out for each study, by its UID; writers run on more than one thread.
std::mutex g_lock;
// Call this with g_lock held, since a lookup may insert into the shared map.
std::map<std::wstring, int>& LastTaken()
{
    static std::map<std::wstring, int> taken;
    return taken;
}

// A missing series and text that is not a positive number in range count as 0, which leaves the
// maximum unchanged.
int NumberOf(const CVDataSeriesInfo* series)
{
    if (series == nullptr)
        return 0;
    const long number = std::wcstol(series->GetSeriesNO().GetString(), nullptr, 10);
    return number > 0 && number < 0x7FFFFFFF ? static_cast<int>(number) : 0;
}

} // namespace vnewseriesnumbers

int CVNewSeriesNumbers::LargestHeld(const CVDataStudyInfo& study)
{
    using vnewseriesnumbers::NumberOf;
    int largest = 0;
    for (int i = 0; i < study.GetNumOfSeries(); ++i)
        largest = std::max(largest, NumberOf(study.GetSeriesInfoByIndex(i)));
    for (int i = 0; i < study.GetNumOfNonImageSeries(); ++i)
        largest = std::max(largest, NumberOf(study.GetNonImageSeriesInfoByIndex(i)));
    for (int i = 0; i < study.GetNumOfSRSeries(); ++i)
        largest = std::max(largest, NumberOf(study.GetSRSeriesInfoByIndex(i)));
    for (int i = 0; i < study.GetNumOfECGSeries(); ++i)
        largest = std::max(largest, NumberOf(study.GetECGSeriesInfoByIndex(i)));
    return largest;
}

int CVNewSeriesNumbers::Take(const CVDataStudyInfo& study)
{
    return Take(study.GetStudyUID(), LargestHeld(study));
}

int CVNewSeriesNumbers::Take(const CString& studyUID, int largestHeld)
{
    std::lock_guard<std::mutex> hold(vnewseriesnumbers::g_lock);
    // An unseen study starts at 0. With 7 held, the first call gives 8; if the study still shows
    // 7, the next gives 9. The cap comes before the + 1, so the sum cannot overflow.
    int& last = vnewseriesnumbers::LastTaken()[std::wstring(studyUID.GetString())];
    // Series Number is an IS: the numbers stay within its range.
    last = std::min(std::max(last, std::max(largestHeld, 0)), 0x7FFFFFFE) + 1;
    return last;
}
