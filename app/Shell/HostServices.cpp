#include "Shell/HostServices.h"

#include "Shell/XCaptureSet.h"
#include "base/FileStatus.h"
#include "base/PrivateFolder.h"
#include "ui/Wnd.h"

#include <algorithm>

CXCaptureManager::CXCaptureManager() = default;

CXCaptureManager::~CXCaptureManager()
{
    m_sets.clear();
    if (!m_folder.IsEmpty())
        RemoveDirectoryW(m_folder);
}

void CXCaptureManager::ReleaseAll()
{
    m_windows.clear();
    m_sets.clear();
}

CString CXCaptureManager::CaptureFolder()
{
    if (m_folder.IsEmpty()) {
        const CString parent = UserTempFolder();
        if (!parent.IsEmpty())
            m_folder = CreatePrivateFolder(parent, L"captures");
    }
    return m_folder;
}

int CXCaptureManager::SelectCaptureSet(CString studyUID)
{
    m_current = studyUID;
    return 1;
}

void* CXCaptureManager::AddCaptureSet(CString studyUID, int nextSeriesNumber)
{
    if (studyUID.IsEmpty())
        return nullptr;
    m_seriesNumbers.emplace(studyUID, nextSeriesNumber);
    return GetCaptureSet(studyUID);
}

IXCaptureSet* CXCaptureManager::GetCaptureSet(CString key)
{
    if (key.IsEmpty())
        return nullptr;
    std::unique_ptr<CXCaptureSet>& set = m_sets[key];
    if (!set) {
        // "Presentation" captures are series 1000; a study's follow its own series.
        const auto number = m_seriesNumbers.find(key);
        const int series = key == L"Presentation" ? 1000 : number != m_seriesNumbers.end() ? number->second : 1;
        set = std::make_unique<CXCaptureSet>(key, CaptureFolder(), series, this);
    }
    return set.get();
}

IXCaptureSet* CXCaptureManager::GetCurrentCaptureSet()
{
    const auto it = m_sets.find(m_current);
    return it != m_sets.end() ? it->second.get() : nullptr;
}

IXCaptureSet* CXCaptureManager::GetSet(CString name)
{
    const auto it = m_sets.find(name);
    return it != m_sets.end() ? it->second.get() : nullptr;
}

int CXCaptureManager::RemoveCaptureSet(CString name)
{
    const auto it = m_sets.find(name);
    if (it == m_sets.end())
        return 0;
    m_sets.erase(it);
    RedrawWindows();
    return 1;
}

int CXCaptureManager::RemoveAllCaptureSets()
{
    for (auto it = m_sets.begin(); it != m_sets.end();)
        it = it->first == L"Presentation" ? std::next(it) : m_sets.erase(it);
    RedrawWindows();
    IXCaptureSet* presentation = GetSet(L"Presentation");
    return presentation != nullptr ? presentation->GetCount() : 0;
}

int CXCaptureManager::RegisterWindow(CWnd* window)
{
    if (window == nullptr || std::find(m_windows.begin(), m_windows.end(), window) != m_windows.end())
        return 0;
    m_windows.push_back(window);
    return 1;
}

void CXCaptureManager::UnregisterWindow(CWnd* window)
{
    m_windows.erase(std::remove(m_windows.begin(), m_windows.end(), window), m_windows.end());
}

void CXCaptureManager::RedrawWindows()
{
    for (CWnd* window : std::vector<CWnd*>(m_windows))
        if (window->GetSafeHwnd() != nullptr && ::IsWindow(window->GetSafeHwnd())) {
            window->Invalidate(TRUE);
            window->UpdateWindow();
        }
}
