// The headers that the series of a medium's listing leave for after their first image: read on
// the interface thread, a few a turn of a timer, so that the first image does not wait for them
// and the screen stays live meanwhile.
#include "viewer/loading/VDataManager.h"

#include "api/study/VDataStudyInfo.h"
#include "ui/User.h"
#include "ui/WinApp.h"
#include "ui/Wnd.h"

#include <vector>

namespace vdatamanagerheaders {

constexpr UINT_PTR kDeferredHeaderTimer = 5012;
constexpr UINT kTurnMs = 10;
// About a tenth of a millisecond each from the page cache: a turn of a few milliseconds.
constexpr int kHeadersPerTurn = 32;

int ReadOf(CVDataStudyInfo* study, int most)
{
    if (study == nullptr)
        return 0;
    int left = study->ReadDeferredHeaders(most);
    for (int e = 0; e < study->GetRelatedExamCount(); ++e)
        if (CVDataStudyInfo* exam = study->GetRelatedExam(e))
            left += exam->ReadDeferredHeaders(most);
    return left;
}

} // namespace vdatamanagerheaders

int CVDataManager::ReadDeferredHeaders(int most)
{
    int left = 0;
    // A header request may not change the list, but the list is copied all the same.
    std::vector<CVDataStudyInfo*> studies;
    for (const auto& study : m_loadedStudies)
        studies.push_back(study.get());
    for (CVDataStudyInfo* study : studies)
        left += vdatamanagerheaders::ReadOf(study, most);
    return left;
}

void CVDataManager::ScheduleDeferredHeaders()
{
    using namespace vdatamanagerheaders;
    if (m_deferredHeaderWindow != nullptr || ReadDeferredHeaders(0) == 0)
        return;
    CWnd* main = AfxGetMainWnd();
    HWND window = main != nullptr ? main->GetSafeHwnd() : nullptr;
    if (window != nullptr && ::SetTimer(window, kDeferredHeaderTimer, kTurnMs, &CVDataManager::DeferredHeaderTurn) != 0) {
        m_deferredHeaderWindow = window;
        return;
    }
    while (ReadDeferredHeaders(kHeadersPerTurn) > 0) {
    }
}

void CVDataManager::DeferredHeaderTurn(HWND, UINT, UINT_PTR, DWORD)
{
    CVDataManager& manager = Instance();
    if (manager.ReadDeferredHeaders(vdatamanagerheaders::kHeadersPerTurn) == 0)
        manager.StopDeferredHeaders();
}

void CVDataManager::StopDeferredHeaders()
{
    if (m_deferredHeaderWindow == nullptr)
        return;
    if (::IsWindow(m_deferredHeaderWindow))
        ::KillTimer(m_deferredHeaderWindow, vdatamanagerheaders::kDeferredHeaderTimer);
    m_deferredHeaderWindow = nullptr;
}
