/*
 * Holds the record of one object and moves it between memory and two stored forms: tagged elements
 * written through the agent, and child elements of an XML node. Box edges are inclusive voxel
 * indices. Loading works on top of the values already held, so most fields absent from the XML
 * keep what they had, while its two on/off flags fall back to 0. Resetting and copying a record
 * leave its temporary flag alone.
 */
#include "api/render3d/VObjectInfo.h"

#include "api/framework/VPresentationStateAgent.h"
#include "api/host/XmlHelpers.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VVolumeData.h"
#include "api/segmentation/SegmentStream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <vector>

namespace {

constexpr wchar_t kNameless[] = L"!nameless!";

// The four tags from kTagProtected to kTagTemporary must stay consecutive and in this order,
// because saving and loading use the distance from kTagProtected as an index into their flag
// arrays.
enum : unsigned short { kTagBox = 40000, kTagProtected, kTagShow, kTagVolume, kTagTemporary, kTagName };

// Writes the value only when a number was read, so callers can pass a field directly and keep its
// old content on failure. Text after the number is ignored: "12 x" reads as 12.
int ObjectInfoIntChild(IXMLDOMNodePtr node, const wchar_t* name, int* value)
{
    CString text;
    if (!GetNodeTextByXPath(node, name, text))
        return 0;
    int read = 0;
    if (std::swscanf(static_cast<const wchar_t*>(text), L"%d", &read) != 1)
        return 0;
    *value = read;
    return 1;
}

} // namespace

CVObjectInfo::CVObjectInfo() : m_box{0, 0, 0, 0, 0, 0}
{
    // m_name has no initialiser of its own, so this call is what gives it a terminated string.
    SetName(kNameless);
}

void CVObjectInfo::InitObjectInfo(CVDataUnit* unit)
{
    InitObjectInfo(unit != nullptr ? unit->GetVolumeData() : nullptr);
}

void CVObjectInfo::InitObjectInfo(CVVolumeData* volume)
{
    m_nProtected = m_nShow = m_nVolume = 0;
    SetName(kNameless);
    // Without a volume the flags and name are reset but the box keeps its former edges.
    if (volume == nullptr)
        return;
    int cx = 0, cy = 0, cz = 0;
    volume->GetVolumeDimension(cx, cy, cz);
    // Both edges belong to the box, hence the minus one: a width of 512 gives 0 to 511.
    const int box[6] = {0, cx - 1, 0, cy - 1, 0, cz - 1};
    SetBoundingBox(box);
}

void CVObjectInfo::CopyFrom(const CVObjectInfo& other)
{
    m_nVolume = other.m_nVolume;
    m_nShow = other.m_nShow;
    m_nProtected = other.m_nProtected;
    std::memcpy(m_name, other.m_name, sizeof m_name);
    SetBoundingBox(other.m_box);
}

void CVObjectInfo::GetBoundingBox(int box[6]) const
{
    std::copy(m_box, m_box + 6, box);
}

void CVObjectInfo::SetBoundingBox(const int box[6])
{
    std::copy(box, box + 6, m_box);
}

CString CVObjectInfo::GetName() const
{
    return CString(m_name);
}

void CVObjectInfo::SetName(const CString& name)
{
    if (name.IsEmpty())
        return;
    const wchar_t* text = static_cast<const wchar_t*>(name);
    // m_name has one element more than kNameLength, so a name cut to 255 characters still has room
    // for the terminator at index 255.
    const size_t length = std::min<size_t>(std::wcslen(text), kNameLength);
    std::wmemcpy(m_name, text, length);
    m_name[length] = L'\0';
}

int CVObjectInfo::SaveParam(CVPresentationStateAgent* agent) const
{
    agent->SaveElement(kTagBegin, 0, nullptr);
    agent->SaveElement(kTagBox, sizeof m_box, reinterpret_cast<const unsigned char*>(m_box));
    const int* flags[4] = {&m_nProtected, &m_nShow, &m_nVolume, &m_nTemporary};
    for (int i = 0; i < 4; ++i)
        agent->SaveElement(static_cast<unsigned short>(kTagProtected + i), 4, reinterpret_cast<const unsigned char*>(flags[i]));
    // The name is stored as 255 units of 16 bits, zero-padded, so the element is 510 bytes
    // whatever the platform's size of wchar_t. A name of full length is stored without a
    // terminator.
    std::uint16_t name[kNameLength] = {};
    for (int i = 0; i < kNameLength && m_name[i] != L'\0'; ++i)
        name[i] = static_cast<std::uint16_t>(m_name[i]);
    agent->SaveElement(kTagName, sizeof name, reinterpret_cast<const unsigned char*>(name));
    agent->SaveElement(kTagEnd, 0, nullptr);
    return 2;
}

// Hands LoadBlock a callback that stores the fields it knows and answers false for other tags. The
// order of the fields does not matter, since each is picked by its tag; 40003, for example,
// selects index 2, m_nVolume.
int CVObjectInfo::LoadParam(CVPresentationStateAgent* agent)
{
    int* flags[4] = {&m_nProtected, &m_nShow, &m_nVolume, &m_nTemporary};
    return segmentstream::LoadBlock(agent, kTagEnd, [&](int tag) {
        if (tag == kTagBox) {
            segmentstream::LoadBoundedField(agent, m_box, sizeof m_box);
        } else if (tag >= kTagProtected && tag <= kTagTemporary) {
            segmentstream::LoadBoundedField(agent, flags[tag - kTagProtected], 4);
        } else if (tag == kTagName) {
            // The one extra unit stays zero, so a stored name of 255 units still ends in a
            // terminator once the loop has copied it too.
            std::uint16_t name[kNameLength + 1] = {};
            segmentstream::LoadBoundedField(agent, name, kNameLength * 2);
            for (int i = 0; i <= kNameLength; ++i)
                m_name[i] = static_cast<wchar_t>(name[i]);
        } else {
            return false;
        }
        return true;
    });
}

// The node argument points to an IXMLDOMNodePtr, not to the node itself; a null pointer or an
// empty smart pointer gives 0.
int CVObjectInfo::SaveParam(void* node) const
{
    if (node == nullptr || !*static_cast<IXMLDOMNodePtr*>(node))
        return 0;
    IXMLDOMNodePtr parent = *static_cast<IXMLDOMNodePtr*>(node);
    CString text;
    text.Format(L"%d %d %d %d %d %d", m_box[0], m_box[1], m_box[2], m_box[3], m_box[4], m_box[5]);
    AppendChildElement(parent, L"BoundingBox", text, 0);
    const wchar_t* names[4] = {L"Protected", L"Show", L"Volume", L"Temporary"};
    const int values[4] = {m_nProtected, m_nShow, m_nVolume, m_nTemporary};
    for (int i = 0; i < 4; ++i) {
        text.Format(L"%d", values[i]);
        AppendChildElement(parent, names[i], text, 0);
    }
    AppendChildElement(parent, L"Name", GetName(), 0);
    return 2;
}

int CVObjectInfo::LoadParam(void* node)
{
    if (node == nullptr || !*static_cast<IXMLDOMNodePtr*>(node))
        return 0;
    IXMLDOMNodePtr parent = *static_cast<IXMLDOMNodePtr*>(node);
    CString text;
    if (GetNodeTextByXPath(parent, L"BoundingBox", text)) {
        // Starting from the current box means a text with fewer than six numbers replaces just the
        // leading edges: "5 20" changes the first two.
        int box[6];
        GetBoundingBox(box);
        std::swscanf(static_cast<const wchar_t*>(text), L"%d %d %d %d %d %d", &box[0], &box[1], &box[2], &box[3],
                     &box[4], &box[5]);
        SetBoundingBox(box);
    }
    int value = 0;
    // Only a stored 1 switches these flags on; a missing element, unreadable text or another
    // number gives 0. Volume and Temporary below take the number as it is and keep their old value
    // when it cannot be read.
    m_nProtected = ObjectInfoIntChild(parent, L"Protected", &value) != 0 && value == 1 ? 1 : 0;
    value = 0;
    m_nShow = ObjectInfoIntChild(parent, L"Show", &value) != 0 && value == 1 ? 1 : 0;
    ObjectInfoIntChild(parent, L"Volume", &m_nVolume);
    ObjectInfoIntChild(parent, L"Temporary", &m_nTemporary);
    // The whole text: a name of several words ("Left kidney") comes back as it was saved.
    if (GetNodeTextByXPath(parent, L"Name", text) && !text.IsEmpty())
        SetName(text);
    return 2;
}
