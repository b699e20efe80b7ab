/*
 * Owns the simple-view dialog, the fusion dialog and the preview containers placed in windows of
 * other owners. Each dialog exists at most once, and showing it again replaces it. Containers are
 * addressed by index: CreateContainer hands one out, and MoveContainer and OpenPreview look it up
 * through FindContainer, after those whose host window is gone have been dropped. The scout
 * manager is given a plain pointer to the simple-view dialog, so closing or hiding that dialog
 * also has to withdraw it there.
 */
#include "viewer/viewmodel/VSimpleViewManager.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/IVScoutManager.h"
#include "ui/User.h"
#include "ui/WinApp.h"
#include "ui/Wnd.h"
#include "viewer/workflow/VDlgImageFusionSimpleView.h"
#include "viewer/workflow/VDlgSimpleView.h"
#include "viewer/viewmodel/VSimpleViewContainer.h"
#include "api/xmlhelpers/XmlHelpers.h"

#include <cwchar>

namespace vsimpleviewmanager {

POINT Cursor()
{
    // Starts at the origin so that a failed query does not return uninitialised coordinates.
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

CVSimpleViewManager::~CVSimpleViewManager()
{
    CloseAll();
}

int CVSimpleViewManager::ShowSimpleView(CVDataStudyInfo* study, int seriesIndex, int imageIndex)
{
    // The old dialog is destroyed before its successor is built, so two never stand side by side.
    // If CreateAt fails, the new object stays held without a study, and the return value is 2 as
    // on success.
    m_simpleView.reset();
    m_simpleView = std::make_unique<CVDlgSimpleView>(m_nextId++);
    if (!m_simpleView->CreateAt(vsimpleviewmanager::Cursor(), vsimpleviewmanager::DialogParent()))
        return 2;
    m_simpleView->SetStudy(study, seriesIndex, imageIndex);
    // The scout manager feeds the dialog the unit read in the main view, for its scout lines.
    if (auto* scouts = GetViewerObject<IVScoutManager>(corbant::kViewerScoutManager))
        scouts->SetNavigatorDialog(m_simpleView.get());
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
    // The last argument is 0 for a freshly made dialog; SetFusionStudy passes 1 for one already
    // open.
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

// Returns 0 when there is no dialog, 1 when it took the new study, and -1 when a null study closed
// it.
int CVSimpleViewManager::UpdateSimpleView(CVDataStudyInfo* study, int seriesIndex, int imageIndex)
{
    if (m_simpleView == nullptr)
        return 0;
    if (study != nullptr) {
        m_simpleView->SetStudy(study, seriesIndex, imageIndex);
        return 1;
    }
    m_simpleView.reset();
    if (auto* scouts = GetViewerObject<IVScoutManager>(corbant::kViewerScoutManager))
        scouts->SetNavigatorDialog(nullptr);
    return -1;
}

// Hides without destroying: both dialogs stay held, so UpdateSimpleView and SetFusionStudy still
// reach them. Within this class only ShowSimpleView registers a dialog with the scout manager
// again.
void CVSimpleViewManager::HideViews()
{
    if (m_simpleView != nullptr) {
        m_simpleView->Hide();
        if (auto* scouts = GetViewerObject<IVScoutManager>(corbant::kViewerScoutManager))
            scouts->SetNavigatorDialog(nullptr);
        m_simpleView->ClearScoutLines();
    }
    if (m_fusionView != nullptr)
        m_fusionView->Hide();
}

void CVSimpleViewManager::DropOrphans()
{
    // Erasing a container runs its destructor, which takes down its window and relation.
    std::erase_if(m_containers, [](const std::unique_ptr<CVSimpleViewContainer>& preview) {
        CWnd* host = preview->GetHost();
        return host == nullptr || !::IsWindow(host->GetSafeHwnd());
    });
}

// Asking twice for the same window yields the same index, so a host never gets two containers. A
// null or dead window gives -1.
int CVSimpleViewManager::CreateContainer(HWND window)
{
    DropOrphans();
    if (window == nullptr || !::IsWindow(window))
        return -1;
    for (const auto& preview : m_containers)
        if (preview->GetHost() != nullptr && preview->GetHost()->GetSafeHwnd() == window)
            return preview->GetIndex();
    CWnd* host = CWnd::FromHandlePermanent(window);
    if (host == nullptr)
        host = CWnd::FromHandle(window);
    // The counter is shared with the simple-view dialogs, so container indexes may have gaps: if a
    // dialog takes 5, the next container gets 6.
    const int index = m_nextId++;
    m_containers.push_back(std::make_unique<CVSimpleViewContainer>(host, index));
    return index;
}

// The pointer stays owned by the list and may die at the next call that drops orphans, so look it
// up anew instead of keeping it.
CVSimpleViewContainer* CVSimpleViewManager::FindContainer(int index)
{
    DropOrphans();
    for (const auto& preview : m_containers)
        if (preview->GetIndex() == index)
            return preview.get();
    return nullptr;
}

int CVSimpleViewManager::MoveContainer(int index, int left, int top, int right, int bottom)
{
    if (CVSimpleViewContainer* preview = FindContainer(index))
        preview->MoveWindow(left, top, right, bottom);
    return 2;
}

int CVSimpleViewManager::OpenPreview(IXMLDOMNodePtr request)
{
    if (request == nullptr)
        return 2;
    CString id;
    if (!GetNodeTextByXPath(request, L"//preview_id", id) || id.IsEmpty())
        return 2;
    wchar_t* end = nullptr;
    const long index = std::wcstol(id.GetString(), &end, 10);
    // The whole text must be a number: "12" is taken, while "12a" and "abc" are ignored.
    if (end == id.GetString() || *end != L'\0')
        return 2;
    if (CVSimpleViewContainer* preview = FindContainer(static_cast<int>(index))) {
        // Resets the parameters before the request is opened, so the new image does not start with
        // the previous one's settings.
        preview->ResetParam();
        preview->OpenFromRequest(request);
    }
    return 2;
}

void CVSimpleViewManager::DeleteContainers()
{
    m_containers.clear();
}

void CVSimpleViewManager::CloseAll()
{
    DeleteContainers();
    // The scout manager lets go of the dialog before it is destroyed. A second call finds nothing
    // left to close, so the destructor may follow an explicit CloseAll.
    if (m_simpleView != nullptr)
        if (auto* scouts = GetViewerObject<IVScoutManager>(corbant::kViewerScoutManager))
            scouts->SetNavigatorDialog(nullptr);
    m_simpleView.reset();
    m_fusionView.reset();
}
