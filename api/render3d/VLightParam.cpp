#include "api/render3d/VLightParam.h"

#include "api/framework/VParamIDGen.h"
#include "api/framework/VPresentationStateAgent.h"
#include "api/host/XmlHelpers.h"
#include "api/render3d/LightXmlForm.h"
#include "api/render3d/ParamStreamElement.h"
#include "api/render3d/VVect4D.h"

namespace {
constexpr unsigned short kLightStart = 5893;
constexpr unsigned short kLightEnd = 5894;
constexpr unsigned int kLightFlag = 33110;
constexpr unsigned int kLightRecord = 34012;
constexpr unsigned int kLightDirection = 34017;
} // namespace

using render3dparam::ParamLockScope;

CVLightParam::CVLightParam()
{
    m_light.diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
    m_light.specular = {1.0f, 1.0f, 1.0f, 0.0f};
    m_light.ambient = {1.0f, 1.0f, 1.0f, 0.0f};
    m_light.direction = {0.0f, 0.0f, 1.0f};
}

CVLightParam::CVLightParam(const CVLightParam& source) : CVParameter(source), m_light(source.m_light), m_flag(source.m_flag)
{
}

CVLightParam& CVLightParam::operator=(const CVLightParam& source)
{
    if (this != &source) {
        CVParameter::operator=(source);
        m_light = source.m_light;
        m_flag = source.m_flag;
    }
    return *this;
}

CVParameter& CVLightParam::operator=(const CVParameter& source)
{
    if (const auto* light = dynamic_cast<const CVLightParam*>(&source))
        m_light = light->m_light;
    return *this;
}

int CVLightParam::GetParam(std::uint64_t id, void* value, void* /*extra*/)
{
    const ParamLockScope lock(*this);
    if (value == nullptr)
        return 0;
    switch (CVParamIDGen::FetchID(id)) {
    case kLightFlag:
        *static_cast<int*>(value) = m_flag;
        return 2;
    case kLightRecord:
        *static_cast<VLIGHT_RECORD*>(value) = m_light;
        return 2;
    case kLightDirection:
        *static_cast<CVVect4D*>(value) = CVVect4D(m_light.direction.x, m_light.direction.y, m_light.direction.z, 0.0);
        return 2;
    default:
        return 0;
    }
}

int CVLightParam::SetParam(std::uint64_t id, void* value, void* /*extra*/)
{
    const ParamLockScope lock(*this);
    if (value == nullptr)
        return 0;
    switch (CVParamIDGen::FetchID(id)) {
    case kLightFlag:
        m_flag = *static_cast<const int*>(value);
        return 2;
    case kLightRecord:
        m_light = *static_cast<const VLIGHT_RECORD*>(value);
        return 2;
    case kLightDirection: {
        const auto* d = static_cast<const double*>(value);
        m_light.direction = {static_cast<float>(d[0]), static_cast<float>(d[1]), static_cast<float>(d[2])};
        return 2;
    }
    default:
        return 0;
    }
}

IVParameter* CVLightParam::Duplicate()
{
    auto* copy = new CVLightParam();
    const ParamLockScope lock(*this);
    copy->m_light = m_light;
    copy->m_flag = m_flag;
    return copy;
}

int CVLightParam::CopyParam(CVParameter* target)
{
    auto* light = dynamic_cast<CVLightParam*>(target);
    if (light == nullptr || light == this)
        return light == this ? 2 : 0;
    VLIGHT_RECORD record;
    {
        const ParamLockScope lock(*this);
        record = m_light;
    }
    const ParamLockScope lock(*light);
    light->m_light = record;
    return 2;
}

int CVLightParam::SaveParam(void* node)
{
    auto* element = static_cast<IXMLDOMNodePtr*>(node);
    if (element == nullptr || !*element)
        return 0;
    const ParamLockScope lock(*this);
    lightxmlform::AppendColorElement(node, L"Diffuse", m_light.diffuse);
    lightxmlform::AppendColorElement(node, L"Ambient", m_light.ambient);
    lightxmlform::AppendColorElement(node, L"Specular", m_light.specular);
    return 2;
}

int CVLightParam::LoadParam(void* node)
{
    auto* element = static_cast<IXMLDOMNodePtr*>(node);
    if (element == nullptr || !*element)
        return 0;
    const ParamLockScope lock(*this);
    lightxmlform::ReadColorElement(node, L"Diffuse", m_light.diffuse);
    lightxmlform::ReadColorElement(node, L"Ambient", m_light.ambient);
    lightxmlform::ReadColorElement(node, L"Specular", m_light.specular);
    return 2;
}

int CVLightParam::SaveParam(CVPresentationStateAgent* agent)
{
    if (agent == nullptr)
        return 0;
    const ParamLockScope lock(*this);
    agent->SaveElement(kLightStart, 0, nullptr);
    agent->SaveElement(static_cast<unsigned short>(kLightRecord), sizeof m_light,
                       reinterpret_cast<const unsigned char*>(&m_light));
    agent->SaveElement(kLightEnd, 0, nullptr);
    return 2;
}

int CVLightParam::LoadParam(CVPresentationStateAgent* agent)
{
    if (agent == nullptr)
        return -1;
    const ParamLockScope lock(*this);
    return lightxmlform::LoadRecordStream(agent, static_cast<unsigned short>(kLightRecord), kLightEnd, &m_light,
                                          sizeof m_light);
}
