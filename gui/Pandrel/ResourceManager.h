// Keeps themes by numeric id, in registration order, and owns them; each manager builds its
// own default slider theme (id 100100). The common module name is the library's one skin
// module name, used by every image element that names no module of its own.
#pragma once

#include "Pandrel/PandrelExport.h"
#include "base/CString.h"
#include "ui/WinDef.h"

#include <utility>
#include <vector>

namespace pandrel {

class ITheme;

class PANDREL_EXPORT CResourceManager {
public:
    static constexpr UINT kDefaultSliderTheme = 100100;

    CResourceManager();
    // Copies share no themes: a copy builds its own default theme.
    CResourceManager(const CResourceManager&);
    CResourceManager& operator=(const CResourceManager&);
    virtual ~CResourceManager();

    // 0 for a null theme or an id registered already; else 1 and the manager owns the theme.
    int RegTheme(UINT id, ITheme* theme);
    ITheme* GetTheme(UINT id) const;
    int GetThemeIndex(UINT id) const;
    int GetThemeIndex(const ITheme* theme) const;
    int GetThemeCount() const { return static_cast<int>(m_themes.size()); }
    // Empties and rebuilds the default theme.
    void Init();

    static CString GetCommonModuleName();
    static void SetCommonModuleName(const CString& name);

protected:
    // From the last theme to the first: Empty, delete, remove.
    void Empty();

private:
    std::vector<std::pair<UINT, ITheme*>> m_themes;
};

} // namespace pandrel
