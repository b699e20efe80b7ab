/*
 * Finds the objects that hold a view's presets through its relation number and forwards reads and
 * writes to them. The relation manager is looked up on each call, so nothing is cached here and a
 * missing manager simply gives false or 0. The parameter set is asked first and the data unit's
 * root parameter second. Number texts are checked separately, before a caller applies them.
 */
#include "api/render2d/WindowingPresetOps.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render3d/VDataUnit.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace windowingpresets {

IVRelationManager* Relations()
{
    return static_cast<IVRelationManager*>(GetViewerObjectAPI(corbant::kViewerRelationManager));
}

namespace {

CVParameter* RootParameterOf(IVRelationManager& relations, unsigned int relation)
{
    // The cast gives null both for missing data and for data of another type.
    auto* unit = dynamic_cast<CVDataUnit*>(relations.GetData(static_cast<int>(relation), 0));
    return unit != nullptr ? unit->GetRootParameter() : nullptr;
}

} // namespace

bool HasTarget(unsigned int relation)
{
    IVRelationManager* relations = Relations();
    return relations != nullptr &&
           (relations->GetParamSet(static_cast<int>(relation), 0) != nullptr || RootParameterOf(*relations, relation) != nullptr);
}

int Ask(unsigned int relation, bool set, unsigned int id, void* value, void* extra, bool plain)
{
    IVRelationManager* relations = Relations();
    if (relations == nullptr)
        return 0;
    const std::uint64_t packed = plain ? static_cast<std::uint64_t>(id) : CVParamIDGen::GenID(CString(), 0, id, 0);
    int answer = 0;
    if (CVParameter* paramSet = relations->GetParamSet(static_cast<int>(relation), 0))
        answer = set ? paramSet->SetParam(packed, value, extra) : paramSet->GetParam(packed, value, extra);
    // A lower answer falls through, so the root parameter is then asked with the same value and
    // extra pointers.
    if (answer >= 2)
        return answer;
    CVParameter* root = RootParameterOf(*relations, relation);
    if (root == nullptr)
        return answer;
    return set ? root->SetParam(packed, value, extra) : root->GetParam(packed, value, extra);
}

bool ReadPresetNumber(const CString& text, int& value)
{
    std::string narrow;
    // A character from 128 up becomes '?', which stops strtol, so it cannot turn into a digit by
    // being cut to one byte.
    for (int i = 0; i < text.GetLength() && i < 255; ++i)
        narrow.push_back(static_cast<char>(text[i] < 128 ? text[i] : '?'));
    const char* begin = narrow.c_str();
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(begin, &end, 10);
    // Where long has 64 bits, 3000000000 raises no ERANGE, so the int range is tested as well.
    if (end == begin || errno == ERANGE || number < -2147483647L - 1 || number > 2147483647L)
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    // "40 " gives 40, while "40.5" stops at the point and is refused with value unchanged.
    if (*end != '\0')
        return false;
    value = static_cast<int>(number);
    return true;
}

} // namespace windowingpresets
