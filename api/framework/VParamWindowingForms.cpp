// The stored forms of the windowing parameter: the parameter stream and XML.
#include "api/framework/VParamWindowing.h"

#include "api/framework/FormattedText.h"
#include "api/framework/VPresentationStateAgent.h"
#include "api/framework/WindowingParamIds.h"
#include "api/host/XmlHelpers.h"

#include <cwchar>

namespace vparamwindowingforms {

// In the stream a parameter is a begin tag, its width and level, then an end tag. LoadParam relies
// on the end tag to know when both values are in.
constexpr unsigned short kBegin = 5831;
constexpr unsigned short kEnd = 5832;
constexpr int kUnknownTag = -3;

class WindowingFormLock {
public:
    explicit WindowingFormLock(CVParameter& param) : m_param(param) { m_param.LockParam(); }
    ~WindowingFormLock() { m_param.UnlockParam(); }
    WindowingFormLock(const WindowingFormLock&) = delete;
    WindowingFormLock& operator=(const WindowingFormLock&) = delete;

private:
    CVParameter& m_param;
};

// Leaves value as it was when the element is missing or its text does not start with a decimal
// number, so a partial record changes just the fields it holds. Text after the number is ignored:
// "40 HU" reads as 40.
void ReadWindowingInt(IXMLDOMNodePtr node, const wchar_t* name, int& value)
{
    CString text;
    int read = 0;
    if (GetNodeTextByXPath(node, name, text) && std::swscanf(text.GetString(), L"%d", &read) == 1)
        value = read;
}

} // namespace vparamwindowingforms

int CVParamWindowing::SaveParam(CVPresentationStateAgent* agent)
{
    using namespace vparamwindowingforms;
    if (agent == nullptr)
        return 0;
    const WindowingFormLock lock(*this);
    agent->SaveElement(kBegin, 0, nullptr);
    // The raw bytes of the int field are written, so the length of 4 has to match the size of
    // m_width and m_level.
    agent->SaveElement(corbant::kWindowWidth, 4, reinterpret_cast<const unsigned char*>(&m_width));
    agent->SaveElement(corbant::kWindowCentre, 4, reinterpret_cast<const unsigned char*>(&m_level));
    agent->SaveElement(kEnd, 0, nullptr);
    return 2;
}

// Reads tags until the end tag and returns the tag that follows it, which lets the caller carry on
// from there. Width and level may come in either order. A negative tag ends the read and is
// returned as it is; a tag outside this form gives kUnknownTag.
int CVParamWindowing::LoadParam(CVPresentationStateAgent* agent)
{
    using namespace vparamwindowingforms;
    if (agent == nullptr)
        return -1;
    for (int tag = agent->GetNextTag();; tag = agent->GetNextTag()) {
        if (tag < 0)
            return tag;
        int value = 0;
        switch (tag) {
        case kBegin: break;
        case corbant::kWindowWidth:
            if (agent->LoadElement(value))
                m_width = value;
            break;
        case corbant::kWindowCentre:
            if (agent->LoadElement(value))
                m_level = value;
            break;
        case kEnd:
            // The table depends on both values, so it is rebuilt once, after the last of them.
            UpdateWindowingTable();
            return agent->GetNextTag();
        default: return kUnknownTag;
        }
    }
}

int CVParamWindowing::SaveParam(void* node)
{
    // The node argument is the address of a smart pointer, not the raw interface, hence the two
    // tests: one for the address and one for the node it holds.
    auto* parent = static_cast<IXMLDOMNodePtr*>(node);
    if (parent == nullptr || !*parent)
        return 0;
    const vparamwindowingforms::WindowingFormLock lock(*this);
    AppendChildElement(*parent, L"Width", FormattedText(L"%d", m_width), 0);
    AppendChildElement(*parent, L"Level", FormattedText(L"%d", m_level), 0);
    return 2;
}

int CVParamWindowing::LoadParam(void* node)
{
    auto* parent = static_cast<IXMLDOMNodePtr*>(node);
    if (parent == nullptr || !*parent)
        return 0;
    vparamwindowingforms::ReadWindowingInt(*parent, L"Width", m_width);
    vparamwindowingforms::ReadWindowingInt(*parent, L"Level", m_level);
    // Runs even when neither element was found; the table is then rebuilt from the values already
    // held.
    UpdateWindowingTable();
    return 2;
}
