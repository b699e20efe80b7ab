/*
 * Carries out the plug-in's entry points around one module-wide record of the host lookup and the
 * live units. Init fills a single info record and publishes the tools and property sets, and
 * CreateUnit builds units by declared name. Units enter and leave the list in their own
 * constructor and destructor, and Shutdown deletes those left before it withdraws what Init
 * published.
 */
#include "units3d/common/Units3DEntry.h"
#include "units3d/common/V3DUnitPropertySets.h"

#include "api/framework/VDisplay.h"
#include "units3d/common/Units3DToolsEntry.h"
#include "units3d/common/V3DUnit.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace units3dentry {

struct ModuleState {
    PFN_GLOBAL_OBJECT lookup = nullptr;
    std::vector<CV3DUnit*> units;
};

ModuleState& State()
{
    static ModuleState state;
    return state;
}

} // namespace units3dentry

namespace units3d {

void RegisterUnit(CV3DUnit* unit) { units3dentry::State().units.push_back(unit); }

void UnregisterUnit(CV3DUnit* unit)
{
    auto& units = units3dentry::State().units;
    units.erase(std::remove(units.begin(), units.end(), unit), units.end());
}

int LiveUnitCount() { return static_cast<int>(units3dentry::State().units.size()); }

const std::vector<CV3DUnit*>& LiveUnits() { return units3dentry::State().units; }

int Init(PFN_GLOBAL_OBJECT lookup, _FU_INFO** info, int* count)
{
    // Tested before anything is stored, so a refused call changes nothing.
    if (info == nullptr || count == nullptr)
        return 0;
    units3dentry::State().lookup = lookup;
    constexpr int n = static_cast<int>(std::size(kUnitNames));
    auto* records = new _FU_INFO[1];
    records[0].count = n;
    records[0].names = new CString[n];
    records[0].startupFlags = new int[n];
    records[0].secondNumbers = new int[n];
    for (int i = 0; i < n; ++i) {
        records[0].names[i] = kUnitNames[i];
        records[0].startupFlags[i] = 1;
        records[0].secondNumbers[i] = 1;
    }
    *info = records;
    *count = 1;
    PublishTools();
    AddPropertySets();
    return 1;
}

CVFunctionUnit* CreateUnit(const CString& name, void* display)
{
    for (const wchar_t* known : kUnitNames)
        if (name == known) {
            // A second unit of the same name finds its group already listed and adds none.
            AddToolStates(name);
            return new CV3DUnit(name, static_cast<CVDisplay*>(display));
        }
    return nullptr;
}

int Shutdown()
{
    // Each unit takes itself off the list as it goes.
    auto& units = units3dentry::State().units;
    // The destructor erases from this same vector, which would invalidate an iterator, so the last
    // entry is fetched afresh.
    while (!units.empty())
        delete units.back();
    WithdrawTools();
    DropPropertySets();
    return 1;
}

} // namespace units3d
