#include "Shell/HostServices.h"

#include "Shell/XCaptureSet.h"
#include "base/FileStatus.h"
#include "base/PrivateFolder.h"

CXCaptureManager::CXCaptureManager() = default;

CXCaptureManager::~CXCaptureManager()
{
    m_sets.clear();
    if (!m_folder.IsEmpty())
        RemoveDirectoryW(m_folder);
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
        set = std::make_unique<CXCaptureSet>(key, CaptureFolder(), series);
    }
    return set.get();
}

IXCaptureSet* CXCaptureManager::GetCurrentCaptureSet()
{
    const auto it = m_sets.find(m_current);
    return it != m_sets.end() ? it->second.get() : nullptr;
}
