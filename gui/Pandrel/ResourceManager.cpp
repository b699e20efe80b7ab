/*
 * Keeps the registered themes and builds the default slider theme from bitmap resources.
 * Construction, copying and assignment all go through Init, which empties the manager before it
 * registers a new default theme. The common module name is shared by all managers and guarded by
 * its own lock.
 */
#include "Pandrel/ResourceManager.h"

#include "Pandrel/OMultiSliderTheme.h"
#include "Pandrel/RImageMap.h"

#include <mutex>

namespace pandrelresourcemanager {

struct CommonModule {
    std::mutex lock;
    CString name = L"ZeltoSkin.DLL";
};

CommonModule& TheCommonModule()
{
    // Built on first use, so static objects that set the name while the library loads find it
    // ready.
    static CommonModule common;
    return common;
}

constexpr COLORREF kMagenta = 0xFF00FF;

pandrel::CRGrip* MakeGrip(UINT id, CSize cell, int hitX, int hitY)
{
    auto* grip = new pandrel::CRGrip;
    grip->SetResource(CString(), id, cell, 0, 0, kMagenta);
    // Must follow SetResource, which moves the spot to the cell's middle.
    grip->SetHitspot(hitX, hitY);
    return grip;
}

pandrel::CRImageMap* MakeMap(UINT id, CSize cell)
{
    auto* map = new pandrel::CRImageMap;
    map->SetResource(CString(), id, cell, 0, 0, kMagenta);
    return map;
}

} // namespace pandrelresourcemanager

namespace pandrel {

CResourceManager::CResourceManager()
{
    Init();
}

CResourceManager::CResourceManager(const CResourceManager&)
{
    Init();
}

CResourceManager& CResourceManager::operator=(const CResourceManager& other)
{
    // Self-assignment keeps the themes. Any other assignment frees them all, so pointers from an
    // earlier GetTheme become invalid.
    if (this != &other)
        Init();
    return *this;
}

CResourceManager::~CResourceManager()
{
    Empty();
}

int CResourceManager::RegTheme(UINT id, ITheme* theme)
{
    // When the answer is 0 the caller still owns the theme.
    if (theme == nullptr || GetThemeIndex(id) >= 0)
        return 0;
    m_themes.emplace_back(id, theme);
    return 1;
}

ITheme* CResourceManager::GetTheme(UINT id) const
{
    const int index = GetThemeIndex(id);
    return index >= 0 ? m_themes[static_cast<size_t>(index)].second : nullptr;
}

int CResourceManager::GetThemeIndex(UINT id) const
{
    for (size_t i = 0; i < m_themes.size(); ++i)
        if (m_themes[i].first == id)
            return static_cast<int>(i);
    return -1;
}

int CResourceManager::GetThemeIndex(const ITheme* theme) const
{
    if (theme == nullptr)
        return -1;
    for (size_t i = 0; i < m_themes.size(); ++i)
        if (m_themes[i].second == theme)
            return static_cast<int>(i);
    return -1;
}

void CResourceManager::Empty()
{
    while (!m_themes.empty()) {
        ITheme* theme = m_themes.back().second;
        // Has to come before the delete, because the theme's destructor does not free its
        // elements.
        theme->Empty();
        delete theme;
        m_themes.pop_back();
    }
}

void CResourceManager::Init()
{
    using namespace pandrelresourcemanager;
    // Without this a second Init would find the id taken, and RegTheme would refuse the new theme.
    Empty();
    auto* theme = new COMultiSlider_Theme;
    theme->m_nMargin = 10;
    theme->m_nTopMargin = 10;
    theme->m_nGap = 0;
    theme->m_nChannelHeight = 10;
    theme->m_pBackground = MakeMap(129, CSize(12, 12));
    theme->m_pChannel = MakeMap(130, CSize(18, 17));
    // The spot in the last column puts the start grip to the left of its value, and the end grip's
    // spot in column 0 puts that one to the right. At x 35 they cover 25 to 36 and 35 to 46.
    theme->m_pStartGrip = MakeGrip(132, CSize(11, 24), 10, 14);
    theme->m_pEndGrip = MakeGrip(133, CSize(11, 24), 0, 14);
    theme->m_pSelGrip = MakeGrip(134, CSize(7, 16), 3, 8);
    RegTheme(kDefaultSliderTheme, theme);
}

CString CResourceManager::GetCommonModuleName()
{
    auto& common = pandrelresourcemanager::TheCommonModule();
    const std::lock_guard<std::mutex> lock(common.lock);
    // The copy to return is made while the lock is still held.
    return common.name;
}

void CResourceManager::SetCommonModuleName(const CString& name)
{
    auto& common = pandrelresourcemanager::TheCommonModule();
    const std::lock_guard<std::mutex> lock(common.lock);
    common.name = name;
}

} // namespace pandrel
