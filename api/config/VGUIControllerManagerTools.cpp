// Tools that several function units offer, or that moved from one unit to another: fixed
// tables by module file name and command id.
#include "api/config/VGUIControllerManager.h"

#include "api/config/LoadedModule.h"
#include "api/config/VGUIDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"

#include <iterator>
#include <vector>

namespace vguitoolstables {

// The module names used by the tables below. They must end in ".dll", because IsModule cuts the
// last four characters to build the other platform's name.
constexpr const wchar_t* kShell = L"Halvex.dll";
constexpr const wchar_t* k2D = L"Plimsor.dll";
constexpr const wchar_t* kMPR = L"ZeltoMPR.dll";
constexpr const wchar_t* kVR = L"ZeltoVR.dll";
constexpr const wchar_t* kMIP = L"ZeltoMIP.dll";
constexpr const wchar_t* kEndo = L"ZeltoEndo.dll";

struct Tool {
    // Null only in the source entries of kVRSingles, which are matched by id alone and never
    // returned.
    const wchar_t* module;
    UINT id;
};

// The table's "Name.dll" also names the platform's own "libName.so" of any case.
bool IsModule(const CString& name, const wchar_t* table)
{
    // The ".dll" form has to match in case; the ".so" form below does not.
    if (name == table)
        return true;
    // Example: "ZeltoMPR.dll" loses its last four characters, and the remaining "ZeltoMPR" is
    // compared as "libZeltoMPR.so".
    const CString dll(table);
    return name.CompareNoCase(L"lib" + dll.Left(dll.GetLength() - 4) + L".so") == 0;
}

// The candidates of a tool, in the order they are tried.
std::vector<Tool> Candidates(const CString& module, UINT id)
{
    // Pairs with k2DTargets by position: 29027 is at index 5 and gives 6705. The ids skip 29026
    // and 29030, so the target can't be computed from the id. Both arrays hold 14 entries and must
    // grow together, since the loop is bounded by this one alone.
    static const UINT k2DSources[] = {29021, 29022, 29023, 29024, 29025, 29027, 29028,
                                      29031, 29032, 29033, 29034, 29035, 29036, 29037};
    static const UINT k2DTargets[] = {6700, 6701, 6702, 6703, 6704, 6705, 6706, 6800, 6801, 6802, 6803, 6804, 6805, 6806};
    // Indexed by id - 3004, one entry for each id from 3004 to 3015. The range test in the branch
    // below keeps the index inside, so the two must change together.
    static const Tool kMPRTable[] = {{kVR, 7017}, {kVR, 7019}, {kVR, 7032}, {kVR, 7033}, {kVR, 7034}, {kVR, 7035},
                                     {kVR, 7036}, {kVR, 7037}, {kVR, 7038}, {kVR, 7052}, {kVR, 7053}, {kVR, 7054}};
    // Indexed by id - 1017 for the ids 1017 to 1028; for example 1023 is index 6 and gives 7075.
    static const UINT kMIPSingles[] = {8076, 8077, 8078, 7072, 7074, 8081, 7075, 7076, 7002, 7004, 7007, 7006};
    // A flat list of pairs: an id of the asked module, then the tool that replaces it. An entry
    // added without its partner would shift the pairs after it.
    static const Tool kVRSingles[] = {{nullptr, 7002}, {kMIP, 1025}, {nullptr, 7004}, {kMIP, 1026}, {nullptr, 7006},
                                      {kMIP, 1028},    {nullptr, 7007}, {kMIP, 1027}, {nullptr, 7017}, {kMPR, 3004},
                                      {nullptr, 7019}, {kMPR, 3005},    {nullptr, 7072}, {kMIP, 1020}, {nullptr, 7074},
                                      {kMIP, 1021},    {nullptr, 7075}, {kMIP, 1023},    {nullptr, 7076}, {kMIP, 1024},
                                      {nullptr, 8076}, {kMIP, 1017},    {nullptr, 8077}, {kMIP, 1018},   {nullptr, 8078},
                                      {kMIP, 1019},    {nullptr, 8081}, {kMIP, 1022}};
    std::vector<Tool> found;
    if (IsModule(module, k2D)) {
        for (size_t i = 0; i < std::size(k2DSources); ++i)
            if (k2DSources[i] == id)
                found.push_back({kShell, k2DTargets[i]});
    } else if (IsModule(module, kMPR) && id >= 3004 && id <= 3015) {
        // The ids 3006 to 3012 have two candidates, the kVR tool first: 3006 gives kVR 7032 and
        // then kMIP 1010. The order matters, as GetToolsFromOtherFU takes the first one
        // registered.
        found.push_back(kMPRTable[id - 3004]);
        if (id >= 3006 && id <= 3012)
            found.push_back({kMIP, 1010 + (id - 3006)});
    } else if (IsModule(module, kMIP) && id >= 1010 && id <= 1016) {
        found = {{kVR, 7032 + (id - 1010)}, {kMPR, 3006 + (id - 1010)}};
    } else if (IsModule(module, kMIP) && id >= 1017 && id <= 1028) {
        found.push_back({kVR, kMIPSingles[id - 1017]});
    } else if (IsModule(module, kVR) && id >= 7032 && id <= 7038) {
        // This range has to be tested before the branch below, which accepts any other kVR id and
        // has no pair for these.
        found = {{kMIP, 1010 + (id - 7032)}, {kMPR, 3006 + (id - 7032)}};
    } else if (IsModule(module, kVR)) {
        // Steps by two, so that an id is compared with sources and not with targets.
        for (size_t i = 0; i + 1 < std::size(kVRSingles); i += 2)
            if (kVRSingles[i].id == id)
                found.push_back(kVRSingles[i + 1]);
    }
    // Empty when the module or the id is in no table; the callers then find nothing to probe.
    return found;
}

// Tools that are one tool in several units; each two of a group are equivalent.
const std::vector<std::vector<Tool>>& SameToolGroups()
{
    // Narrower than the mapping in Candidates: kMPR 3005 has a candidate there but belongs to no
    // group here. A tool may stand in one group only, because GroupOf stops at the first match.
    static const std::vector<std::vector<Tool>> groups = {
        {{kMPR, 3000}, {kVR, 7013}}, {{kMPR, 3004}, {kVR, 7017}}, {{kMPR, 3006}, {kVR, 7032}, {kMIP, 1010}},
        {{kMPR, 3013}, {kVR, 7052}}, {{kMPR, 3014}, {kVR, 7053}}, {{kMIP, 1017}, {kVR, 8076}},
        {{kMIP, 1023}, {kVR, 7075}}, {{kMIP, 1025}, {kVR, 7002}}};
    return groups;
}

int GroupOf(const CString& module, UINT id)
{
    const auto& groups = SameToolGroups();
    for (size_t g = 0; g < groups.size(); ++g)
        for (const Tool& tool : groups[g])
            if (tool.id == id && IsModule(module, tool.module))
                return static_cast<int>(g);
    return -1;
}

} // namespace vguitoolstables

int CVGUIControllerManager::ProbeTool(CString& module, UINT id)
{
    auto* buttons = GetViewerObject<CVGUIDataManager>(corbant::kViewerGUIDataManager);
    const HMODULE handle = FindLoadedModule(module);
    // A null handle must not reach GetBtnInfo, which compares it with the handle found for each
    // button's module: a button whose module is not loaded could then match.
    _BUTTON_INFO* button = buttons != nullptr && handle != nullptr ? buttons->GetBtnInfo(handle, id) : nullptr;
    if (button == nullptr)
        return 0;
    // Changed on success only; on 0 the caller's name stays as it was.
    module = button->moduleFileName;
    return 1;
}

// Replaces module and id with the first candidate that is registered, and leaves both untouched
// when there is none. The tool passed in is not probed itself.
void CVGUIControllerManager::GetToolsFromOtherFU(CString& module, UINT& id)
{
    for (const vguitoolstables::Tool& candidate : vguitoolstables::Candidates(module, id)) {
        // ProbeTool overwrites its argument with the registry's name, so it gets a copy; the
        // caller receives the table's name.
        CString name = candidate.module;
        if (ProbeTool(name, candidate.id) != 0) {
            module = candidate.module;
            id = candidate.id;
            return;
        }
    }
}

// Rewrites the stored item of a tool that moved out of kVR and returns 2, or returns 0 with the
// item unchanged. Whether the new unit is loaded is not checked. The parameters keep the old tool,
// so the new one has to be read from the item. Example: 7063 becomes "ZeltoEndo.dll" with ID
// "3001".
int CVGUIControllerManager::CorrectionFUToolbox(const CString& module, UINT id, IXMLDOMNodePtr item)
{
    using namespace vguitoolstables;
    static const struct {
        UINT from;
        Tool to;
    } moved[] = {{7013, {kMPR, 3000}},  {7014, {kMPR, 3001}},  {7016, {kMPR, 3002}},  {7023, {kMPR, 3003}},
                 {7062, {kEndo, 3000}}, {7063, {kEndo, 3001}}, {7067, {kEndo, 3002}}, {7068, {kEndo, 3003}}};
    if (!IsModule(module, kVR))
        return 0;
    for (const auto& entry : moved) {
        if (entry.from != id)
            continue;
        CString number;
        number.Format(L"%u", entry.to.id);
        SetAttributeValue(item, L"Module_Name", entry.to.module);
        SetAttributeValue(item, L"ID", number);
        return 2;
    }
    return 0;
}

int CVGUIControllerManager::IsSameTools(const CString& module1, UINT id1, const CString& module2, UINT id2)
{
    const int group = vguitoolstables::GroupOf(module1, id1);
    // A tool is not its own equivalent: the same module and id give 0, as does a tool outside the
    // groups.
    if (group < 0 || (id1 == id2 && module1 == module2))
        return 0;
    // Example: kMPR 3006 and kMIP 1010 share a group and give 1. The test on module1 also rules
    // out one unit under its two names, such as "ZeltoMPR.dll" and "libZeltoMPR.so" with the same
    // id, which the string comparison above lets through.
    for (const vguitoolstables::Tool& tool : vguitoolstables::SameToolGroups()[static_cast<size_t>(group)])
        if (tool.id == id2 && vguitoolstables::IsModule(module2, tool.module) &&
            !vguitoolstables::IsModule(module1, tool.module))
            return 1;
    return 0;
}

int CVGUIControllerManager::ExistSameTools(const CString& module, UINT id)
{
    using namespace vguitoolstables;
    // The tools whose equivalents are looked for; the candidates come from the mapping table.
    static const Tool checked[] = {{kMPR, 3004}, {kMPR, 3006}, {kMPR, 3013}, {kMPR, 3014}, {kMIP, 1010},
                                   {kMIP, 1017}, {kMIP, 1025}, {kVR, 7002},  {kVR, 7017},  {kVR, 7032},
                                   {kVR, 8076}};
    // A tool that is not listed gives 0 even if Candidates has an entry for it, as with kVR 7019.
    bool listed = false;
    for (const Tool& tool : checked)
        listed = listed || (tool.id == id && IsModule(module, tool.module));
    if (!listed)
        return 0;
    // One registered candidate is enough. For kVR 7032, kMIP 1010 is probed first and then kMPR
    // 3006.
    for (const Tool& candidate : Candidates(module, id)) {
        CString name = candidate.module;
        if (ProbeTool(name, candidate.id) != 0)
            return 1;
    }
    return 0;
}
