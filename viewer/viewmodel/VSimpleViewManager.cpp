#include "viewer/viewmodel/VSimpleViewManager.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/ObjectIds.h"
#include "api/framework/StandInJournal.h"
#include "api/host/IVScoutManager.h"
#include "ui/User.h"
#include "ui/WinApp.h"
#include "ui/Wnd.h"
#include "viewer/workflow/VDlgImageFusionSimpleView.h"
#include "viewer/workflow/VDlgSimpleView.h"

namespace vsimpleviewmanager {

POINT Cursor()
{
    POINT cursor = {0, 0};
    ::GetCursorPos(&cursor);
    return cursor;
}

// The viewer's frame owns the modeless dialogs.
CWnd* DialogParent()
{
    return AfxGetMainWnd();
}

} // namespace vsimpleviewmanager

CVSimpleViewManager::CVSimpleViewManager() = default;

CVSimpleViewManager::~CVSimpleViewManager() = default;

int CVSimpleViewManager::ShowSimpleView(CVDataStudyInfo* study, int seriesIndex, int imageIndex)
{
    m_simpleView.reset();
    m_simpleView = std::make_unique<CVDlgSimpleView>(m_nextId++);
    if (!m_simpleView->CreateAt(vsimpleviewmanager::Cursor(), vsimpleviewmanager::DialogParent()))
        return 2;
    m_simpleView->SetStudy(study, seriesIndex, imageIndex);
    return 2;
}

int CVSimpleViewManager::IsSimpleViewVisible()
{
    return m_simpleView != nullptr ? m_simpleView->IsShown() : 0;
}

CWnd* CVSimpleViewManager::GetPreviewWnd() const
{
    return m_simpleView.get();
}

int CVSimpleViewManager::ShowFusionView(CVDataStudyInfo* study, int seriesIndex, CString key)
{
    m_fusionView.reset();
    m_fusionView = std::make_unique<CVDlgImageFusionSimpleView>(m_nextFusionId++);
    if (!m_fusionView->CreateAt(vsimpleviewmanager::Cursor(), vsimpleviewmanager::DialogParent()))
        return 2;
    m_fusionView->SetStudy(study, seriesIndex, key, 0);
    return 2;
}

int CVSimpleViewManager::IsFusionViewShown()
{
    return m_fusionView != nullptr ? m_fusionView->IsShown() : 0;
}

int CVSimpleViewManager::SetFusionStudy(CVDataStudyInfo* study, int seriesIndex, CString key, int /*unused*/)
{
    if (m_fusionView != nullptr)
        m_fusionView->SetStudy(study, seriesIndex, key, 1);
    return 2;
}

int CVSimpleViewManager::IsPointInFusionView(int x, int y)
{
    return m_fusionView != nullptr && m_fusionView->Contains(POINT{x, y}) ? 1 : 0;
}

void CVSimpleViewManager::ClosePreviews()
{
    NoteStandInCall("CVSimpleViewManager::ClosePreviews");
    if (m_simpleView != nullptr)
        if (auto* scouts = GetViewerObject<IVScoutManager>(corbant::kViewerScoutManager))
            scouts->SetNavigatorDialog(nullptr);
    m_simpleView.reset();
    m_fusionView.reset();
}
