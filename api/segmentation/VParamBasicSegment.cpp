#include "api/segmentation/VParamBasicSegment.h"

#include "api/config/VToolboxDataManager.h"
#include "api/config/VToolsInfoData.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VPresentationStateAgent.h"
#include "api/host/ObjectIds.h"
#include "api/segmentation/VBasicSegment.h"
#include "api/xmlhelpers/XmlHelpers.h"

#include <cstring>
#include <cwchar>

namespace {
constexpr unsigned int kParamResetAll = 10417;
constexpr unsigned int kParamSegmentRefresh = 10473;

SEG_INFO_CMD* TemplateAt(const CPtrArray& list, INT_PTR index)
{
    return static_cast<SEG_INFO_CMD*>(list.GetAt(index));
}

SEG_INFO_CMD* DeepCopyOf(const SEG_INFO_CMD* request)
{
    SEG_INFO_CMD* copy = nullptr;
    CVBasicSegment::CopyTemplate(&copy, request);
    return copy;
}

void ReplaceCopy(SEG_INFO_CMD*& slot, const SEG_INFO_CMD* source)
{
    CVBasicSegment::RemoveTemplate(slot);
    slot = source != nullptr ? DeepCopyOf(source) : nullptr;
}
} // namespace

CVParamBasicSegment::CVParamBasicSegment(int fuIndex, int paramId) : CVParameter(paramId), m_fuIndex(fuIndex)
{
    Valid(1);
}

CVParamBasicSegment::CVParamBasicSegment(const CVParamBasicSegment&) : CVParameter(0)
{
    Valid(1);
}

CVParamBasicSegment& CVParamBasicSegment::operator=(const CVParamBasicSegment&) { return *this; }

CVParamBasicSegment::~CVParamBasicSegment()
{
    RemoveAllTemplate();
    FreeCopies();
}

void CVParamBasicSegment::RemoveAllTemplate()
{
    for (INT_PTR i = 0; i < m_templates.GetSize(); ++i)
        CVBasicSegment::RemoveTemplate(TemplateAt(m_templates, i));
    m_templates.RemoveAll();
}

void CVParamBasicSegment::FreeCopies()
{
    ReplaceCopy(m_lastAdded, nullptr);
    ReplaceCopy(m_lastRemoved, nullptr);
}

int CVParamBasicSegment::Reset(int mode)
{
    std::lock_guard<std::mutex> guard(m_lock);
    RemoveAllTemplate();
    FreeCopies();
    if (mode != 101)
        m_enable = 0;
    return 2;
}

IVParameter* CVParamBasicSegment::Duplicate() { return new CVParamBasicSegment(0, 0); }

int CVParamBasicSegment::GetParam(std::uint64_t id, void* value, void* extra)
{
    if (CVParamIDGen::FetchFUIndex(id) != m_fuIndex)
        return 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const int own = GetOwn(CVParamIDGen::FetchID(id), value, extra);
        if (own != 0)
            return own;
    }
    return CVParameter::GetParam(id, value, extra);
}

int CVParamBasicSegment::GetOwn(unsigned int id, void* value, void* extra)
{
    switch (id) {
    case MV_BASIC_SEGMENT_COUNT:
        if (value != nullptr)
            *static_cast<int*>(value) = static_cast<int>(m_templates.GetSize());
        return 2;
    case MV_BASIC_SEGMENT_FIND: {
        if (value == nullptr || extra == nullptr)
            return 2;
        const int wanted = *static_cast<const int*>(extra);
        for (INT_PTR i = 0; i < m_templates.GetSize(); ++i)
            if (TemplateAt(m_templates, i)->ownerValue == wanted)
                CVBasicSegment::CopyTemplate(static_cast<SEG_INFO_CMD**>(value), TemplateAt(m_templates, i));
        return 2;
    }
    case MV_BASIC_SEGMENT_TEMPLATE: {
        if (value == nullptr)
            return 2;
        auto** out = static_cast<SEG_INFO_CMD**>(value);
        const SEG_INFO_CMD* source = m_lastAdded;
        if (extra != nullptr) {
            const int d = *static_cast<const int*>(extra);
            source = d < 0 ? m_lastRemoved : (d < m_templates.GetSize() ? TemplateAt(m_templates, d) : nullptr);
        }
        if (source != nullptr)
            CVBasicSegment::CopyTemplate(out, source);
        return 2;
    }
    case MV_BASIC_SEGMENT_ENABLE:
        if (value != nullptr)
            *static_cast<int*>(value) = m_enable == 1 ? 1 : 0;
        return 2;
    default: return 0;
    }
}

int CVParamBasicSegment::SetParam(std::uint64_t id, void* value, void* extra)
{
    if (CVParamIDGen::FetchFUIndex(id) != m_fuIndex || !IsValid())
        return 0;
    int handled = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        handled = SetOwn(CVParamIDGen::FetchID(id), value, extra);
    }
    if (handled == 0)
        return CVParameter::SetParam(id, value, extra);
    if (IsValid())
        Notify(id);
    return 2;
}

int CVParamBasicSegment::SetOwn(unsigned int id, void* value, void* extra)
{
    switch (id) {
    case MV_BASIC_SEGMENT_TEMPLATE:
    case MV_BASIC_SEGMENT_ADD:
    case MV_BASIC_SEGMENT_ADD_3D: AddTemplate(static_cast<const SEG_INFO_CMD*>(value)); return 2;
    case MV_BASIC_SEGMENT_UPDATE:
        if (extra != nullptr)
            UpdateTemplate(static_cast<const SEG_INFO_CMD*>(value), *static_cast<const int*>(extra));
        return 2;
    case MV_BASIC_SEGMENT_REMOVE:
    case MV_BASIC_SEGMENT_DELETE:
        if (value != nullptr)
            RemoveTemplateById(*static_cast<const int*>(value));
        return 2;
    case MV_BASIC_SEGMENT_REMOVE_ALL:
        RemoveAllTemplate();
        FreeCopies();
        return 2;
    case MV_BASIC_SEGMENT_ENABLE:
        if (value != nullptr)
            SetEnable(*static_cast<const int*>(value));
        return 2;
    case kParamResetAll:
        RemoveAllTemplate();
        FreeCopies();
        m_enable = 0;
        return 2;
    case kParamSegmentRefresh: return 2;
    default: return 0;
    }
}

void CVParamBasicSegment::AddTemplate(const SEG_INFO_CMD* request)
{
    SEG_INFO_CMD* copy = DeepCopyOf(request);
    if (copy == nullptr)
        return;
    m_templates.Add(copy);
    ReplaceCopy(m_lastAdded, copy);
    ReplaceCopy(m_lastRemoved, nullptr);
}

void CVParamBasicSegment::UpdateTemplate(const SEG_INFO_CMD* request, int templateId)
{
    if (request == nullptr)
        return;
    for (INT_PTR i = 0; i < m_templates.GetSize(); ++i) {
        SEG_INFO_CMD* stored = TemplateAt(m_templates, i);
        if (stored->ownerValue != templateId)
            continue;
        // Only grows and regions take an update; a request of another kind is not copied in.
        const bool grow = stored->kind == SEG_KIND_GROW && request->kind == SEG_KIND_GROW;
        const bool roi = stored->kind == SEG_KIND_ROI && request->kind == SEG_KIND_ROI;
        if (grow || roi) {
            ReplaceCopy(m_lastRemoved, stored);
            if (grow)
                CVBasicSegment::CopyGrow(static_cast<SEG_INFO_GROW*>(stored), static_cast<const SEG_INFO_GROW*>(request));
            else
                CVBasicSegment::CopyRoi(static_cast<SEG_INFO_ROI*>(stored), static_cast<const SEG_INFO_ROI*>(request));
            ReplaceCopy(m_lastAdded, stored);
        }
        return;
    }
}

void CVParamBasicSegment::RemoveTemplateById(int templateId)
{
    for (INT_PTR i = 0; i < m_templates.GetSize(); ++i) {
        SEG_INFO_CMD* stored = TemplateAt(m_templates, i);
        if (stored->ownerValue != templateId)
            continue;
        const bool kept = stored->kind == SEG_KIND_ROI || (stored->kind == SEG_KIND_GROW && stored->tool == SEG_TOOL_SEED);
        ReplaceCopy(m_lastRemoved, kept ? stored : nullptr);
        CVBasicSegment::RemoveTemplate(stored);
        m_templates.RemoveAt(i);
        return;
    }
}

void CVParamBasicSegment::SetEnable(int flag)
{
    m_enable = flag;
    auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
    if (toolbox == nullptr)
        return;
    if (CVToolsInfoData* info = toolbox->GetToolsInfoData(0))
        info->SetParamInfo(MV_BASIC_SEGMENT_ENABLE, &flag, nullptr);
}

int CVParamBasicSegment::SaveParam(void* node)
{
    if (node == nullptr || !*static_cast<IXMLDOMNodePtr*>(node))
        return 0;
    std::lock_guard<std::mutex> guard(m_lock);
    CString text;
    text.Format(L"%d", m_enable == 1 ? 1 : 0);
    AppendChildElement(*static_cast<IXMLDOMNodePtr*>(node), L"SegmentEnable", text, 0);
    return 2;
}

int CVParamBasicSegment::LoadParam(void* node)
{
    if (node == nullptr || !*static_cast<IXMLDOMNodePtr*>(node))
        return 0;
    CString text;
    int value = 0;
    if (GetNodeTextByXPath(*static_cast<IXMLDOMNodePtr*>(node), L"SegmentEnable", text))
        value = static_cast<int>(std::wcstol(static_cast<const wchar_t*>(text), nullptr, 10));
    std::lock_guard<std::mutex> guard(m_lock);
    m_enable = value == 1 ? 1 : 0;
    return 2;
}

int CVParamBasicSegment::SaveParam(CVPresentationStateAgent* agent)
{
    if (agent == nullptr)
        return 0;
    std::lock_guard<std::mutex> guard(m_lock);
    agent->SaveElement(kTagBegin, 0, nullptr);
    agent->SaveElement(kTagEnable, sizeof(m_enable), reinterpret_cast<const unsigned char*>(&m_enable));
    agent->SaveElement(kTagEnd, 0, nullptr);
    return 2;
}

int CVParamBasicSegment::LoadParam(CVPresentationStateAgent* agent)
{
    if (agent == nullptr)
        return -1;
    int tag = agent->GetNextTag();
    if (tag == kTagBegin)
        tag = agent->GetNextTag();
    if (tag < 0)
        return -1;
    // At most four bytes are taken; longer data is stepped over.
    const unsigned int length = agent->GetDataLength();
    unsigned char bytes[4] = {0, 0, 0, 0};
    const unsigned int taken = length < 4 ? length : 4;
    agent->GetData(taken, bytes);
    for (unsigned int rest = length - taken; rest > 0;) {
        unsigned char skip[64];
        const unsigned int step = rest < sizeof(skip) ? rest : static_cast<unsigned int>(sizeof(skip));
        if (agent->GetData(step, skip) != step)
            break;
        rest -= step;
    }
    int value = 0;
    std::memcpy(&value, bytes, sizeof(value));
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_enable = value == 1 ? 1 : 0;
    }
    const int next = agent->GetNextTag();
    return next == kTagEnd ? agent->GetNextTag() : next;
}
