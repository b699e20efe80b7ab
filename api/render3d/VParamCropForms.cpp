// The stored forms of the volume of interest: the parameter stream and XML.
#include "api/render3d/VParamCrop.h"

#include "api/framework/CropParamIds.h"
#include "api/framework/FormattedText.h"
#include "api/framework/VPresentationStateAgent.h"
#include "api/host/XmlHelpers.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace vparamcropforms {

// Empty elements with these tags bracket the section: SaveParam writes them first and last, and
// LoadParam skips the first and returns at the second.
constexpr unsigned short kBegin = 5895;
constexpr unsigned short kEnd = 5896;
// A plane's record: 8 bytes without plane data, then the normal and the point, four doubles each.
constexpr unsigned int kPlaneRecord = 72;

// Holds the parameter's lock for a scope, so the returns inside the load loop release it too.
// Copying is deleted because a second object would unlock once more than was locked.
class CropFormLock {
public:
    explicit CropFormLock(CVParameter& param) : m_param(param) { m_param.LockParam(); }
    ~CropFormLock() { m_param.UnlockParam(); }
    CropFormLock(const CropFormLock&) = delete;
    CropFormLock& operator=(const CropFormLock&) = delete;

private:
    CVParameter& m_param;
};

void PutCropVector(unsigned char* out, const CVVect4D& v)
{
    const double values[4] = {v.x, v.y, v.z, v.w};
    std::memcpy(out, values, sizeof values);
}

CVVect4D TakeCropVector(const unsigned char* in)
{
    double values[4];
    std::memcpy(values, in, sizeof values);
    return CVVect4D(values);
}

// The current element into storage of exactly its size; an element of another length is
// stepped over and changes nothing, so that a short one never leaves part of a value.
bool LoadCropElement(CVPresentationStateAgent* agent, void* storage, unsigned int size)
{
    const unsigned int length = agent->GetDataLength();
    if (length == size) {
        // The bytes pass through a local buffer so that a short read leaves storage as it was. Its
        // 144 bytes match the largest element loaded here, the two plane records.
        unsigned char buffer[2 * kPlaneRecord];
        if (size > sizeof buffer || agent->GetData(size, buffer) != size)
            return false;
        std::memcpy(storage, buffer, size);
        return true;
    }
    // A wrong length is read off in pieces so that the stream reaches the next element: 10000
    // bytes go as 4096, 4096 and 1808. A read of 0 bytes ends the loop, which otherwise would not
    // finish on a cut-off stream.
    unsigned char chunk[4096];
    for (unsigned int left = length; left > 0;) {
        const unsigned int read = agent->GetData(std::min<unsigned int>(left, sizeof chunk), chunk);
        if (read == 0)
            break;
        left -= read;
    }
    return false;
}

// The size comes from the type, so T must be a plain value as large as the saved one. An array
// passed by reference keeps its extent: unsigned char[144] asks for 144 bytes, not for a pointer's
// size.
template <typename T>
bool LoadCropValue(CVPresentationStateAgent* agent, T& value)
{
    return LoadCropElement(agent, &value, sizeof(T));
}

// Reads count doubles of the element's text; false (values unchanged) when it holds fewer.
bool ReadCropDoubles(IXMLDOMNodePtr node, const wchar_t* name, double* values, int count)
{
    CString text;
    if (!GetNodeTextByXPath(node, name, text))
        return false;
    // Six conversions are tried whatever count is, so count must not exceed 6. For count 4 the
    // text "1 2 3" gives got = 3 and the values stay; empty text gives EOF, which is negative and
    // fails as well.
    double read[6] = {};
    const int got = std::swscanf(text.GetString(), L"%lf %lf %lf %lf %lf %lf", &read[0], &read[1], &read[2],
                                 &read[3], &read[4], &read[5]);
    if (got < count)
        return false;
    std::copy(read, read + count, values);
    return true;
}

void ReadCropInt(IXMLDOMNodePtr node, const wchar_t* name, int& value)
{
    CString text;
    int read = 0;
    if (GetNodeTextByXPath(node, name, text) && std::swscanf(text.GetString(), L"%d", &read) == 1)
        value = read;
}

} // namespace vparamcropforms

// Writes the fields as raw bytes under the parameter lock. LoadParam finds them by tag, so their
// order between the markers is free, but each size must stay equal to the one the loader expects,
// or the element is skipped.
int CVParamCrop::SaveParam(CVPresentationStateAgent* agent)
{
    using namespace vparamcropforms;
    if (agent == nullptr)
        return 0;
    const CropFormLock lock(*this);
    auto put = [agent](unsigned short tag, const void* data, unsigned int size) {
        agent->SaveElement(tag, size, static_cast<const unsigned char*>(data));
    };
    agent->SaveElement(kBegin, 0, nullptr);
    put(corbant::kCropMode, &m_mode, 4);
    put(corbant::kCropApex, m_cropApex, 48);
    // Zeroing gives the 8 leading bytes of both records a defined value. The normals then land at
    // offsets 8 and 80, the points at 40 and 112, and the array ends at 144.
    unsigned char planes[2 * kPlaneRecord] = {};
    for (int k = 0; k < 2; ++k) {
        PutCropVector(planes + k * kPlaneRecord + 8, m_planes[k].GetNormal());
        PutCropVector(planes + k * kPlaneRecord + 40, m_planes[k].GetOrientation());
    }
    put(corbant::kCropPlanes, planes, sizeof planes);
    unsigned char centre[32];
    PutCropVector(centre, m_rotateCenter);
    put(corbant::kCropRotateCentre, centre, sizeof centre);
    put(corbant::kCropEnable, &m_enable, 4);
    put(corbant::kCropInterval, &m_interval, 8);
    put(corbant::kCropThickness, &m_thickness, 8);
    put(corbant::kCropMoveByInterval, &m_moveByInterval, 4);
    agent->SaveElement(kEnd, 0, nullptr);
    return 2;
}

// Runs through the tags until the section ends or a tag is not its own, and returns the tag to go
// on from. Fields whose elements are absent or of a wrong size keep their values; -1 stands for a
// null agent.
int CVParamCrop::LoadParam(CVPresentationStateAgent* agent)
{
    using namespace vparamcropforms;
    if (agent == nullptr)
        return -1;
    const CropFormLock lock(*this);
    // Loading does not rebuild the mask, but what it holds no longer matches the slab.
    m_maskValid = 0;
    for (int tag = agent->GetNextTag();; tag = agent->GetNextTag()) {
        switch (tag) {
        case kBegin: break;
        case corbant::kCropPlanes: {
            unsigned char planes[2 * kPlaneRecord];
            if (!LoadCropValue(agent, planes))
                break;
            for (int k = 0; k < 2; ++k)
                m_planes[k] = CVPlane(TakeCropVector(planes + k * kPlaneRecord + 8),
                                      TakeCropVector(planes + k * kPlaneRecord + 40));
            break;
        }
        case corbant::kCropMode: LoadCropValue(agent, m_mode); break;
        case corbant::kCropApex: {
            double apex[6];
            if (LoadCropValue(agent, apex))
                std::copy(apex, apex + 6, m_cropApex);
            break;
        }
        case corbant::kCropRotateCentre: {
            unsigned char centre[32];
            if (LoadCropValue(agent, centre))
                m_rotateCenter = TakeCropVector(centre);
            break;
        }
        case corbant::kCropEnable: LoadCropValue(agent, m_enable); break;
        case corbant::kCropThickness: LoadCropValue(agent, m_thickness); break;
        case corbant::kCropInterval: LoadCropValue(agent, m_interval); break;
        case corbant::kCropMoveByInterval: LoadCropValue(agent, m_moveByInterval); break;
        // The end marker is used up here and the following tag returned, which matches the default
        // case: a tag whose data is still unread.
        case kEnd: return agent->GetNextTag();
        default: return tag;
        }
    }
}

// node points to a smart pointer, not to the interface itself; a null pointer and an empty smart
// pointer both give 0.
int CVParamCrop::SaveParam(void* node)
{
    using namespace vparamcropforms;
    auto* parent = static_cast<IXMLDOMNodePtr*>(node);
    if (parent == nullptr || !*parent)
        return 0;
    IXMLDOMNodePtr element = AppendChildElement(*parent, L"ParamCrop", L"", 0);
    const CropFormLock lock(*this);
    const double* a = m_cropApex;
    AppendChildElement(element, L"VOIMode", m_mode, 0);
    // %lf writes six decimals, so this form rounds where the stream keeps the full double:
    // 0.123456789 becomes 0.123457.
    AppendChildElement(element, L"CropApex",
                       FormattedText(L"%lf %lf %lf %lf %lf %lf", a[0], a[1], a[2], a[3], a[4], a[5]), 0);
    for (int k = 0; k < 2; ++k) {
        IXMLDOMNodePtr plane = AppendChildElement(element, FormattedText(L"VOIPlane%d", k), L"", 0);
        m_planes[k].SaveParam(&plane);
    }
    const CVVect4D& c = m_rotateCenter;
    AppendChildElement(element, L"RotateCenter", FormattedText(L"%lf %lf %lf %lf", c.x, c.y, c.z, c.w), 0);
    AppendChildElement(element, L"VOIEnable", m_enable, 0);
    AppendChildElement(element, L"VOIInterval", FormattedText(L"%lf", m_interval), 0);
    AppendChildElement(element, L"VOIThickness", FormattedText(L"%lf", m_thickness), 0);
    AppendChildElement(element, L"VOIMoveByInterval", m_moveByInterval, 0);
    return 2;
}

// A parent without ParamCrop returns 2, as a finished load does, and leaves the parameter and its
// mask as they were. Otherwise the elements that can be read replace their fields one by one.
int CVParamCrop::LoadParam(void* node)
{
    using namespace vparamcropforms;
    auto* parent = static_cast<IXMLDOMNodePtr*>(node);
    if (parent == nullptr || !*parent)
        return 0;
    IXMLDOMNodePtr element = SelectSingleNode(*parent, L"ParamCrop");
    if (!element)
        return 2;
    const CropFormLock lock(*this);
    ReadCropInt(element, L"VOIMode", m_mode);
    ReadCropDoubles(element, L"CropApex", m_cropApex, 6);
    for (int k = 0; k < 2; ++k) {
        IXMLDOMNodePtr plane = SelectSingleNode(element, FormattedText(L"VOIPlane%d", k));
        if (plane)
            m_planes[k].LoadParam(&plane);
    }
    double centre[4] = {m_rotateCenter.x, m_rotateCenter.y, m_rotateCenter.z, m_rotateCenter.w};
    if (ReadCropDoubles(element, L"RotateCenter", centre, 4))
        m_rotateCenter = CVVect4D(centre);
    ReadCropInt(element, L"VOIEnable", m_enable);
    ReadCropDoubles(element, L"VOIInterval", &m_interval, 1);
    ReadCropDoubles(element, L"VOIThickness", &m_thickness, 1);
    ReadCropInt(element, L"VOIMoveByInterval", m_moveByInterval);
    // The planes may have moved, so MakeVOIMask must build the mask again on its next use.
    m_maskValid = 0;
    return 2;
}
