/*
 * Looks up a tool's key, action and name in one fixed table, by key or by tool.
 */
#include "units3d/mpr/V3DUnitMPRToolChoice.h"

namespace v3dmprtool {
namespace {

// The pointer has to stay first, since Of falls back to the first entry. Freehand and polyline
// have the same action, so an action alone does not identify a tool.
constexpr V3DMPRToolChoice kChoices[] = {
    {V3DMPRTool::Pointer, 0x1B, 10101, L"Pointer"},
    {V3DMPRTool::Freehand, 0x46, 10503, L"Freehand curved MPR"},
    {V3DMPRTool::Polyline, 0x50, 10503, L"Polyline curved MPR"},
    {V3DMPRTool::DefinePath, 0x44, 10502, L"Path on the curved image"},
};

} // namespace

const V3DMPRToolChoice* Choices(int& count)
{
    count = static_cast<int>(sizeof(kChoices) / sizeof(kChoices[0]));
    return kChoices;
}

const V3DMPRToolChoice* ForKey(unsigned int key)
{
    for (const V3DMPRToolChoice& choice : kChoices)
        if (choice.key == key)
            return &choice;
    return nullptr;
}

const V3DMPRToolChoice& Of(V3DMPRTool tool)
{
    for (const V3DMPRToolChoice& choice : kChoices)
        if (choice.tool == tool)
            return choice;
    return kChoices[0];
}

} // namespace v3dmprtool
