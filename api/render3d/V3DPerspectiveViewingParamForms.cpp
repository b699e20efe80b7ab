// The stored forms of the perspective camera: the tagged stream and the XML children.
#include "api/render3d/V3DPerspectiveViewingParam.h"

#include "api/framework/VPresentationStateAgent.h"
#include "api/host/XmlHelpers.h"
#include "api/render3d/ParamStreamElement.h"
#include "api/render3d/Viewing3DParamIds.h"

#include <cwchar>

using render3dparam::LoadMemberElement;
using render3dparam::ParamLockScope;

namespace {
// Empty elements that frame the camera in the stream. LoadParam has no case for the start tag, so
// it must have been read before the call.
constexpr unsigned short kCameraStart = 5837;
constexpr unsigned short kCameraEnd = 5838;

// Writes the value's raw bytes, so T has to be a plain value without pointers. Arrays arrive by
// reference and keep their full size: four doubles are 32 bytes.
template <typename T>
void SaveCameraElement(CVPresentationStateAgent* agent, unsigned short tag, const T& value)
{
    agent->SaveElement(tag, sizeof value, reinterpret_cast<const unsigned char*>(&value));
}

// The array fixes the stored order as x, y, z, w, whatever the layout of CVVect4D.
void SaveCameraVector(CVPresentationStateAgent* agent, unsigned short tag, const CVVect4D& v)
{
    const double values[4] = {v.x, v.y, v.z, v.w};
    SaveCameraElement(agent, tag, values);
}

// Reads into a local first, so a failed read leaves the vector as it was.
void LoadCameraVector(CVPresentationStateAgent* agent, CVVect4D& v)
{
    double values[4];
    if (LoadMemberElement(agent, values, sizeof values))
        v = CVVect4D(values[0], values[1], values[2], values[3]);
}

CString CameraXmlText(IXMLDOMNodePtr node, const wchar_t* name, bool& found)
{
    CString text;
    found = GetNodeTextByXPath(node, name, text) != FALSE;
    return text;
}

// 1 only for a text that is the integer 1.
int CameraXmlFlag(IXMLDOMNodePtr node, const wchar_t* name)
{
    bool found = false;
    const CString text = CameraXmlText(node, name, found);
    int value = 0;
    wchar_t tail = 0;
    // The second conversion catches trailing text: "1" converts one item and counts, while "1 x"
    // and "1.5" convert two and give 0.
    return found && std::swscanf(static_cast<const wchar_t*>(text), L"%d %lc", &value, &tail) == 1 && value == 1 ? 1 : 0;
}

// All or nothing: fewer than count numbers leave out untouched, and numbers beyond count are
// ignored. count may be at most 4.
void CameraXmlDoubles(IXMLDOMNodePtr node, const wchar_t* name, double* out, int count)
{
    bool found = false;
    const CString text = CameraXmlText(node, name, found);
    double v[4] = {};
    if (found && std::swscanf(static_cast<const wchar_t*>(text), L"%lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3]) >= count)
        for (int i = 0; i < count; ++i)
            out[i] = v[i];
}
} // namespace

// The matrices are not stored, because LoadParam rebuilds them from the camera. The far distance,
// the maps and the forward step are not stored either.
int CV3DPerspectiveViewingParam::SaveParam(CVPresentationStateAgent* agent)
{
    if (agent == nullptr)
        return 0;
    const ParamLockScope lock(*this);
    agent->SaveElement(kCameraStart, 0, nullptr);
    SaveCameraElement(agent, corbant::kCameraEnable, m_cameraEnable);
    SaveCameraElement(agent, corbant::kCameraShow, m_cameraShow);
    SaveCameraElement(agent, corbant::kCameraFov, m_fov);
    SaveCameraElement(agent, corbant::kCameraFocalLength, m_focalLength);
    const double position[3] = {m_cameraPos.x, m_cameraPos.y, m_cameraPos.z};
    SaveCameraElement(agent, corbant::kCameraPosition, position);
    SaveCameraVector(agent, corbant::kCameraDirection, m_cameraDir);
    SaveCameraVector(agent, corbant::kCameraViewUp, m_cameraViewUp);
    agent->SaveElement(kCameraEnd, 0, nullptr);
    return 2;
}

// Accepts the elements in any order, a repeated one replacing the earlier. Answers -2 at the end
// tag, -1 for a null agent or a stream whose first tag is -1, and -3 for any other tag it does not
// know. On -3 the members read so far stay changed and the matrices are not rebuilt.
int CV3DPerspectiveViewingParam::LoadParam(CVPresentationStateAgent* agent)
{
    if (agent == nullptr)
        return -1;
    const ParamLockScope lock(*this);
    bool read = false;
    for (;;) {
        const int tag = agent->GetNextTag();
        switch (tag) {
        case corbant::kCameraEnable:
            LoadMemberElement(agent, &m_cameraEnable, sizeof m_cameraEnable);
            break;
        case corbant::kCameraShow:
            LoadMemberElement(agent, &m_cameraShow, sizeof m_cameraShow);
            break;
        case corbant::kCameraFov:
            LoadMemberElement(agent, &m_fov, sizeof m_fov);
            break;
        case corbant::kCameraFocalLength:
            LoadMemberElement(agent, &m_focalLength, sizeof m_focalLength);
            break;
        case corbant::kCameraPosition: {
            double position[3];
            if (LoadMemberElement(agent, position, sizeof position))
                m_cameraPos = CVPoint3D<double>(position[0], position[1], position[2]);
            break;
        }
        case corbant::kCameraDirection:
            LoadCameraVector(agent, m_cameraDir);
            break;
        case corbant::kCameraViewUp:
            LoadCameraVector(agent, m_cameraViewUp);
            break;
        case kCameraEnd:
            // Waits for the end tag because the chain needs the whole camera, not a half-read one.
            MakeViewingMatrix();
            return -2;
        default:
            return tag == -1 && !read ? -1 : -3;
        }
        read = true;
    }
}

// node points to an IXMLDOMNodePtr, not to the node itself. The format keeps six decimals, so a
// field of view of pi / 2 is written as 1.570796 and comes back slightly rounded.
int CV3DPerspectiveViewingParam::SaveParam(void* node)
{
    auto* element = static_cast<IXMLDOMNodePtr*>(node);
    if (element == nullptr || !*element)
        return 0;
    const ParamLockScope lock(*this);
    CString text;
    AppendChildElement(*element, L"CameraEnable", m_cameraEnable, 0);
    AppendChildElement(*element, L"CameraShow", m_cameraShow, 0);
    text.Format(L"%lf", m_fov);
    AppendChildElement(*element, L"FOV", text, 0);
    text.Format(L"%lf", m_focalLength);
    AppendChildElement(*element, L"FocalLength", text, 0);
    text.Format(L"%lf %lf %lf", m_cameraPos.x, m_cameraPos.y, m_cameraPos.z);
    AppendChildElement(*element, L"CameraPos", text, 0);
    text.Format(L"%lf %lf %lf %lf", m_cameraDir.x, m_cameraDir.y, m_cameraDir.z, m_cameraDir.w);
    AppendChildElement(*element, L"CameraDir", text, 0);
    text.Format(L"%lf %lf %lf %lf", m_cameraViewUp.x, m_cameraViewUp.y, m_cameraViewUp.z, m_cameraViewUp.w);
    AppendChildElement(*element, L"CameraViewUp", text, 0);
    return 2;
}

int CV3DPerspectiveViewingParam::LoadParam(void* node)
{
    auto* element = static_cast<IXMLDOMNodePtr*>(node);
    if (element == nullptr || !*element)
        return 0;
    const ParamLockScope lock(*this);
    // A missing or unreadable flag becomes 0, whereas the numbers below keep their present values
    // in that case.
    m_cameraEnable = CameraXmlFlag(*element, L"CameraEnable");
    m_cameraShow = CameraXmlFlag(*element, L"CameraShow");
    CameraXmlDoubles(*element, L"FOV", &m_fov, 1);
    CameraXmlDoubles(*element, L"FocalLength", &m_focalLength, 1);
    // Filled with the present values first, so that a missing or short text writes the same
    // position back; direction and view-up work alike.
    double position[3] = {m_cameraPos.x, m_cameraPos.y, m_cameraPos.z};
    CameraXmlDoubles(*element, L"CameraPos", position, 3);
    m_cameraPos = CVPoint3D<double>(position[0], position[1], position[2]);
    double dir[4] = {m_cameraDir.x, m_cameraDir.y, m_cameraDir.z, m_cameraDir.w};
    CameraXmlDoubles(*element, L"CameraDir", dir, 4);
    m_cameraDir = CVVect4D(dir);
    double up[4] = {m_cameraViewUp.x, m_cameraViewUp.y, m_cameraViewUp.z, m_cameraViewUp.w};
    CameraXmlDoubles(*element, L"CameraViewUp", up, 4);
    m_cameraViewUp = CVVect4D(up);
    // Must follow the last member read, as the chain is derived from them all.
    MakeViewingMatrix();
    return 2;
}
