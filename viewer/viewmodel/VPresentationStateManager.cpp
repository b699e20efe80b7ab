#include "viewer/viewmodel/VPresentationStateManager.h"

#include "api/framework/VPresentationStateAgent.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/ZeltoTrace.h"
#include "base/MemFile.h"
#include "viewer/layout/VLayoutManager.h"

#include <cwchar>
#include "viewer/viewmodel/PresentationMap.h"

namespace vpresentationstatemanager {

// The memory file grows by a kilobyte at a time.
constexpr UINT kFileGrowBytes = 1024;

} // namespace vpresentationstatemanager

CVPresentationStateManager::CVPresentationStateManager() = default;
CVPresentationStateManager::~CVPresentationStateManager() = default;

std::unique_ptr<CVPresentationStateAgent> CVPresentationStateManager::NewPresentationStateAgent()
{
    auto file = std::make_unique<CMemFile>(vpresentationstatemanager::kFileGrowBytes);
    auto agent = std::make_unique<CVPresentationStateAgent>();
    agent->SetTarget(file.get());
    m_pending[agent.get()] = std::move(file);
    return agent;
}

int CVPresentationStateManager::AddPresentationState(std::unique_ptr<CVPresentationStateAgent> agent, CString key)
{
    if (agent == nullptr)
        return 0;
    const auto pending = m_pending.find(agent.get());
    if (pending == m_pending.end())
        return 0;
    m_states[key] = std::move(pending->second);
    m_pending.erase(pending);
    return 2;
}

bool CVPresentationStateManager::IsPresentationKey(const CString& key)
{
    static const wchar_t* const kEndings[] = {L"2D",   L"Mammo", L"FMX",     L"DataUnit", L"VR",    L"MIP",
                                              L"Endo", L"Axial", L"Coronal", L"Sagittal", L"3DMPR", L"VolumeData"};
    for (const wchar_t* ending : kEndings) {
        const int length = static_cast<int>(wcslen(ending));
        if (key.GetLength() >= length && key.Right(length) == ending)
            return true;
    }
    return false;
}

int CVPresentationStateManager::OpenPresentation(CVPresentationStateAgent* agent, CString key)
{
    const auto state = m_states.find(key);
    if (agent == nullptr || state == m_states.end() || !IsPresentationKey(key))
        return 0;
    agent->SetTarget(state->second.get());
    return 1;
}

int CVPresentationStateManager::RemovePresentationFile(CString key)
{
    m_states.erase(key);
    return 2;
}

int CVPresentationStateManager::StorePresentationFile(CString key, std::unique_ptr<CMemFile> file)
{
    if (file != nullptr)
        m_states[key] = std::move(file);
    return 2;
}

int CVPresentationStateManager::ClearPresentationFiles()
{
    m_states.clear();
    return 2;
}

int CVPresentationStateManager::HasPresentation(CString key) const
{
    return m_studyPresentations.count(key) != 0 || m_states.count(key) != 0 ? 1 : 0;
}

void CVPresentationStateManager::SetSeriesMemo(CString key, CString studyUID, CString seriesKey)
{
    m_seriesMemos[key] = {studyUID, seriesKey};
}

int CVPresentationStateManager::GetSeriesMemo(CString key, CString& studyUID, CString& seriesKey) const
{
    const auto memo = m_seriesMemos.find(key);
    if (memo == m_seriesMemos.end())
        return 0;
    studyUID = memo->second.first;
    seriesKey = memo->second.second;
    return 1;
}

int CVPresentationStateManager::NewStudyPresentation(CString studyUID)
{
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    if (layout != nullptr && layout->GetMode() == 1)
        return 0;
    m_strCurrentStudyUID = studyUID;
    m_bNewPresentation = true;
    StudyPresentationMap presentation;
    if (layout != nullptr)
        layout->SaveLayoutPSToAgent(presentation);
    RemovePresentation(studyUID);
    m_studyPresentations[studyUID] = std::move(presentation);
    return 2;
}

int CVPresentationStateManager::LoadPresentation(CString studyKey)
{
    CString text;
    text.Format(L"CVPresentationStateManager::LoadPresentation S(%s)\n", studyKey.GetString());
    ZeltoTraceEx(text);
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    // The map stays stored while it is read: the restore may register layout maps anew.
    if (const StudyPresentationMap* presentation = FindStudyPresentation(studyKey);
        presentation != nullptr && layout != nullptr)
        layout->Load(*presentation);
    const int restarted = m_bNewPresentation ? 0 : 1;
    m_bNewPresentation = true;
    text.Format(L"CVPresentationStateManager::LoadPresentation E(%d)\n", restarted);
    ZeltoTraceEx(text);
    return 2;
}

int CVPresentationStateManager::RemovePresentation(CString studyKey)
{
    m_studyPresentations.erase(studyKey);
    m_presentationTexts.erase(studyKey);
    return 2;
}

int CVPresentationStateManager::ClearStudyPresentations(CString studyKey)
{
    const auto study = m_layouts.find(studyKey);
    if (study == m_layouts.end())
        return 2;
    // Taken out of the book first: a monitor told to forget its map may ask the manager again.
    const LayoutList list = std::move(study->second);
    m_layouts.erase(study);
    ForgetLayoutMaps(list);
    return 2;
}

const StudyPresentationMap* CVPresentationStateManager::FindStudyPresentation(const CString& studyUID) const
{
    const auto found = m_studyPresentations.find(studyUID);
    return found != m_studyPresentations.end() ? &found->second : nullptr;
}

CVPresentationMap* CVPresentationStateManager::CreatePresentationMap()
{
    return new CVPresentationMap();
}

void CVPresentationStateManager::ForgetLayoutMap(CVPresentationMap* map)
{
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    if (layout != nullptr && map != nullptr)
        layout->CleanUpLayoutPS(map);
}

void CVPresentationStateManager::ForgetLayoutMaps(const LayoutList& list)
{
    for (const auto& entry : list)
        ForgetLayoutMap(entry.second.get());
}

std::unique_ptr<CVPresentationMap> CVPresentationStateManager::TakeHeld(const CVPresentationMap* map)
{
    for (auto study = m_layouts.begin(); study != m_layouts.end(); ++study) {
        for (auto entry = study->second.begin(); entry != study->second.end(); ++entry) {
            if (entry->second.get() != map)
                continue;
            std::unique_ptr<CVPresentationMap> held = std::move(entry->second);
            study->second.erase(entry);
            if (study->second.empty())
                m_layouts.erase(study);
            return held;
        }
    }
    return nullptr;
}

int CVPresentationStateManager::AddLayoutPresentation(int monitorIndex, CVPresentationMap* map)
{
    if (map == nullptr)
        return 0;
    // A map registered again moves to its new place rather than being held twice.
    std::unique_ptr<CVPresentationMap> owned = TakeHeld(map);
    if (owned == nullptr)
        owned.reset(map);
    LayoutList& list = m_layouts[m_strCurrentStudyUID];
    if (m_bNewPresentation) {
        ForgetLayoutMaps(list);
        list.clear();
        m_bNewPresentation = false;
    }
    std::unique_ptr<CVPresentationMap>& place = list[monitorIndex];
    ForgetLayoutMap(place.get());
    place = std::move(owned);
    return 2;
}

CVPresentationMap* CVPresentationStateManager::ClearLayoutPresentation(CString studyUID, int monitorIndex)
{
    const auto study = m_layouts.find(studyUID);
    if (study != m_layouts.end()) {
        if (const auto entry = study->second.find(monitorIndex); entry != study->second.end())
            ForgetLayoutMap(entry->second.get());
        study->second.erase(monitorIndex);
        if (study->second.empty())
            m_layouts.erase(study);
    }
    return new CVPresentationMap();
}

CVPresentationMap* CVPresentationStateManager::LoadLayoutPresentation(CString studyUID, int position) const
{
    const auto study = m_layouts.find(studyUID);
    if (study == m_layouts.end())
        return nullptr;
    const auto entry = study->second.find(position);
    return entry == study->second.end() ? nullptr : entry->second.get();
}

bool CVPresentationStateManager::HoldsLayoutPresentation(const CVPresentationMap* map) const
{
    for (const auto& study : m_layouts) {
        for (const auto& entry : study.second) {
            if (entry.second.get() == map)
                return true;
        }
    }
    return false;
}

int CVPresentationStateManager::FindLayoutPresentation(CString studyUID, int monitorIndex,
                                                       const CVPresentationMap* map) const
{
    if (LoadLayoutPresentation(studyUID, monitorIndex) != nullptr)
        return 1;
    return map != nullptr && HoldsLayoutPresentation(map) ? 1 : 0;
}

int CVPresentationStateManager::RemoveLayoutPresentation(CString studyUID, int monitorIndex, CVPresentationMap* map)
{
    const auto study = m_layouts.find(studyUID);
    if (study == m_layouts.end())
        return 0;
    const auto entry = study->second.find(monitorIndex);
    if (entry == study->second.end() || entry->second.get() != map)
        return 0;
    ForgetLayoutMap(map);
    study->second.erase(entry);
    if (study->second.empty())
        m_layouts.erase(study);
    return 2;
}

int CVPresentationStateManager::RemoveAllPresentations()
{
    // Agents handed out and not yet stored keep their files: their owners still write to them.
    m_states.clear();
    m_seriesMemos.clear();
    m_studyPresentations.clear();
    m_presentationTexts.clear();
    for (const auto& study : m_layouts)
        ForgetLayoutMaps(study.second);
    m_layouts.clear();
    return 2;
}

void CVPresentationStateManager::SetPresentationKey(CString key, CString name, CString text)
{
    m_presentationTexts[key][name] = text;
}

CString CVPresentationStateManager::LookupPresentationKey(CString key, CString name) const
{
    const auto texts = m_presentationTexts.find(key);
    if (texts == m_presentationTexts.end())
        return CString();
    const auto text = texts->second.find(name);
    return text != texts->second.end() ? text->second : CString();
}
