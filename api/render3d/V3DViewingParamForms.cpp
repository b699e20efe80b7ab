// The stored forms of the 3D viewing parameter: the tagged stream and the XML children.
#include "api/render3d/V3DViewingParam.h"

#include "api/framework/VPresentationStateAgent.h"
#include "api/host/XmlHelpers.h"
#include "api/render3d/ParamStreamElement.h"
#include "api/render3d/Viewing3DParamIds.h"

#include <cwchar>

using render3dparam::LoadMemberElement;
using render3dparam::ParamLockScope;

namespace {
// The start and end tags frame this parameter's elements in the stream and carry no data of their
// own. LoadParam has no case for the start tag, so the caller must have read it before calling.
constexpr unsigned short kViewingStart = 5837;
constexpr unsigned short kViewingEnd = 5838;

// Writes the array's raw bytes, so the values keep every bit, and the memory layout of the matrix
// becomes part of the stored format.
void SaveViewingMatrixElement(CVPresentationStateAgent* agent, unsigned short tag, const CVMatrix4D& matrix)
{
    agent->SaveElement(tag, sizeof matrix.m, reinterpret_cast<const unsigned char*>(matrix.m));
}

void SaveViewingExtentElement(CVPresentationStateAgent* agent, unsigned short tag, const CVPoint2D<double>& extent)
{
    // The pair is copied into a plain array so that the stored order is x then y, whatever the
    // layout of the point class. LoadViewingExtentElement reads it back in the same order.
    const double values[2] = {extent.x, extent.y};
    agent->SaveElement(tag, sizeof values, reinterpret_cast<const unsigned char*>(values));
}

bool LoadViewingExtentElement(CVPresentationStateAgent* agent, CVPoint2D<double>& extent)
{
    // Read into a local first, so a failed read leaves the caller's extent as it was.
    double values[2];
    if (!LoadMemberElement(agent, values, sizeof values))
        return false;
    extent = {values[0], values[1]};
    return true;
}

void ReadViewingExtentXml(void* node, const wchar_t* name, CVPoint2D<double>& extent)
{
    CString text;
    if (!GetNodeTextByXPath(*static_cast<IXMLDOMNodePtr*>(node), name, text))
        return;
    double lo = 0.0;
    double hi = 0.0;
    // Both numbers must parse: "-1.5 2" gives the extent (-1.5, 2), while "-1.5" alone counts one
    // and keeps the present extent.
    if (std::swscanf(static_cast<const wchar_t*>(text), L"%lf %lf", &lo, &hi) == 2)
        extent = {lo, hi};
}
} // namespace

int CV3DViewingParam::SaveParam(CVPresentationStateAgent* agent)
{
    if (agent == nullptr)
        return 0;
    // Held until the return, so code that takes the same lock cannot change the matrices between
    // two elements.
    const ParamLockScope lock(*this);
    agent->SaveElement(kViewingStart, 0, nullptr);
    SaveViewingMatrixElement(agent, corbant::kViewing3DMatrix, m_viewing);
    SaveViewingMatrixElement(agent, corbant::kViewing3DInverse, m_invViewing);
    SaveViewingMatrixElement(agent, corbant::kViewing3DTransform, m_transform);
    SaveViewingMatrixElement(agent, corbant::kViewing3DViewport, m_viewport);
    SaveViewingExtentElement(agent, corbant::kViewing3DExtentU, m_uMinMax);
    SaveViewingExtentElement(agent, corbant::kViewing3DExtentV, m_vMinMax);
    SaveViewingExtentElement(agent, corbant::kViewing3DExtentW, m_wMinMax);
    agent->SaveElement(kViewingEnd, 0, nullptr);
    return 2;
}

// Reads elements in whatever order they come until a tag ends the run. An element that is absent
// leaves its member unchanged, as do the members that neither form stores, such as m_nvsToGcs and
// the perspective pair.
int CV3DViewingParam::LoadParam(CVPresentationStateAgent* agent)
{
    if (agent == nullptr)
        return -1;
    for (;;) {
        const int tag = agent->GetNextTag();
        switch (tag) {
        case corbant::kViewing3DMatrix:
            LoadMemberElement(agent, m_viewing.m, sizeof m_viewing.m);
            break;
        case corbant::kViewing3DInverse:
            LoadMemberElement(agent, m_invViewing.m, sizeof m_invViewing.m);
            break;
        case corbant::kViewing3DTransform:
            LoadMemberElement(agent, m_transform.m, sizeof m_transform.m);
            break;
        case corbant::kViewing3DViewport:
            LoadMemberElement(agent, m_viewport.m, sizeof m_viewport.m);
            break;
        case corbant::kViewing3DExtentU:
            LoadViewingExtentElement(agent, m_uMinMax);
            break;
        case corbant::kViewing3DExtentV:
            LoadViewingExtentElement(agent, m_vMinMax);
            break;
        case corbant::kViewing3DExtentW:
            LoadViewingExtentElement(agent, m_wMinMax);
            break;
        case kViewingEnd:
            // The tag after the end mark has to be fetched to move on, so it is handed to the
            // caller to continue with.
            return agent->GetNextTag();
        default:
            // A tag this parameter does not know also ends the loop and goes back unconsumed, for
            // the caller to handle.
            return tag;
        }
    }
}

void CV3DViewingParam::SaveParamMatrix(void* node, const wchar_t* name, const CVMatrix4D& matrix) const
{
    CString text;
    for (const auto& row : matrix.m) {
        CString line;
        // The trailing space keeps a row's last number apart from the next row's first once the
        // rows are joined. %e writes seven significant digits, so one third becomes 3.333333e-01
        // and the XML form is rounded where the stream form is not.
        line.Format(L"%e %e %e %e ", row[0], row[1], row[2], row[3]);
        text += line;
    }
    AppendChildElement(*static_cast<IXMLDOMNodePtr*>(node), name, text, 0);
}

void CV3DViewingParam::LoadParamMatrix(void* node, const wchar_t* name, CVMatrix4D& matrix)
{
    CString text;
    if (!GetNodeTextByXPath(*static_cast<IXMLDOMNodePtr*>(node), name, text))
        return;
    double v[16];
    const int read = std::swscanf(static_cast<const wchar_t*>(text),
                                  L"%lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf", &v[0], &v[1],
                                  &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &v[11], &v[12],
                                  &v[13], &v[14], &v[15]);
    // A matrix is taken whole or not at all.
    if (read != 16)
        return;
    // The text is row by row: i = 6 lands in row 1, column 2.
    for (int i = 0; i < 16; ++i)
        matrix.m[i / 4][i % 4] = v[i];
}

int CV3DViewingParam::SaveParam(void* node)
{
    auto* element = static_cast<IXMLDOMNodePtr*>(node);
    if (element == nullptr || !*element)
        return 0;
    const ParamLockScope lock(*this);
    SaveParamMatrix(node, L"Viewing", m_viewing);
    SaveParamMatrix(node, L"InvViewing", m_invViewing);
    SaveParamMatrix(node, L"Transform", m_transform);
    SaveParamMatrix(node, L"Viewport", m_viewport);
    const struct {
        const wchar_t* name;
        // References, so the table reads the members themselves while the lock is held.
        const CVPoint2D<double>& extent;
    } extents[] = {{L"UMinMax", m_uMinMax}, {L"VMinMax", m_vMinMax}, {L"WMinMax", m_wMinMax}};
    for (const auto& e : extents) {
        CString text;
        text.Format(L"%lf %lf", e.extent.x, e.extent.y);
        AppendChildElement(*element, e.name, text, 0);
    }
    return 2;
}

// Children are found by name, so their order does not matter. One that is missing or does not
// parse leaves its member as it was, and the result is still 2.
int CV3DViewingParam::LoadParam(void* node)
{
    auto* element = static_cast<IXMLDOMNodePtr*>(node);
    if (element == nullptr || !*element)
        return 0;
    const ParamLockScope lock(*this);
    LoadParamMatrix(node, L"Viewing", m_viewing);
    LoadParamMatrix(node, L"InvViewing", m_invViewing);
    LoadParamMatrix(node, L"Transform", m_transform);
    LoadParamMatrix(node, L"Viewport", m_viewport);
    ReadViewingExtentXml(node, L"UMinMax", m_uMinMax);
    ReadViewingExtentXml(node, L"VMinMax", m_vMinMax);
    ReadViewingExtentXml(node, L"WMinMax", m_wMinMax);
    return 2;
}
