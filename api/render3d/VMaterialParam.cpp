#include "api/render3d/VMaterialParam.h"

#include "api/framework/VParamIDGen.h"
#include "api/framework/VPresentationStateAgent.h"
#include "api/host/XmlHelpers.h"
#include "api/render3d/LightXmlForm.h"
#include "api/render3d/ParamStreamElement.h"

namespace {
constexpr unsigned short kMaterialStart = 5891;
constexpr unsigned short kMaterialEnd = 5892;
constexpr unsigned int kMaterialRecord = 34011;
} // namespace

using render3dparam::ParamLockScope;

CVMaterialParam::CVMaterialParam()
{
    const VLIGHT_COLOR white{1.0f, 1.0f, 1.0f, 0.0f};
    m_material = {white, white, white, white, 20.0f};
}

CVMaterialParam::CVMaterialParam(const CVMaterialParam& source) : CVParameter(source), m_material(source.m_material)
{
}

CVMaterialParam& CVMaterialParam::operator=(const CVMaterialParam& source)
{
    if (this != &source) {
        CVParameter::operator=(source);
        m_material = source.m_material;
    }
    return *this;
}

CVParameter& CVMaterialParam::operator=(const CVParameter& source)
{
    if (const auto* material = dynamic_cast<const CVMaterialParam*>(&source))
        m_material = material->m_material;
    return *this;
}

int CVMaterialParam::GetParam(std::uint64_t id, void* value, void* /*extra*/)
{
    const ParamLockScope lock(*this);
    if (value == nullptr || CVParamIDGen::FetchID(id) != kMaterialRecord)
        return 0;
    *static_cast<VMATERIAL_RECORD*>(value) = m_material;
    return 2;
}

int CVMaterialParam::SetParam(std::uint64_t id, void* value, void* /*extra*/)
{
    const ParamLockScope lock(*this);
    if (value == nullptr || CVParamIDGen::FetchID(id) != kMaterialRecord)
        return 0;
    m_material = *static_cast<const VMATERIAL_RECORD*>(value);
    return 2;
}

IVParameter* CVMaterialParam::Duplicate()
{
    auto* copy = new CVMaterialParam();
    const ParamLockScope lock(*this);
    copy->m_material = m_material;
    return copy;
}

int CVMaterialParam::CopyParam(CVParameter* target)
{
    auto* material = dynamic_cast<CVMaterialParam*>(target);
    if (material == nullptr)
        return 0;
    if (material == this)
        return 2;
    VMATERIAL_RECORD record;
    {
        const ParamLockScope lock(*this);
        record = m_material;
    }
    const ParamLockScope lock(*material);
    material->m_material = record;
    return 2;
}

int CVMaterialParam::SaveParam(void* node)
{
    auto* element = static_cast<IXMLDOMNodePtr*>(node);
    if (element == nullptr || !*element)
        return 0;
    const ParamLockScope lock(*this);
    lightxmlform::AppendColorElement(node, L"Diffuse", m_material.diffuse);
    lightxmlform::AppendColorElement(node, L"Ambient", m_material.ambient);
    lightxmlform::AppendColorElement(node, L"Specular", m_material.specular);
    lightxmlform::AppendColorElement(node, L"Emissive", m_material.emissive);
    lightxmlform::AppendFloatElement(node, L"Power", m_material.power);
    return 2;
}

int CVMaterialParam::LoadParam(void* node)
{
    auto* element = static_cast<IXMLDOMNodePtr*>(node);
    if (element == nullptr || !*element)
        return 0;
    const ParamLockScope lock(*this);
    lightxmlform::ReadColorElement(node, L"Diffuse", m_material.diffuse);
    lightxmlform::ReadColorElement(node, L"Ambient", m_material.ambient);
    lightxmlform::ReadColorElement(node, L"Specular", m_material.specular);
    lightxmlform::ReadColorElement(node, L"Emissive", m_material.emissive);
    lightxmlform::ReadFloatElement(node, L"Power", m_material.power);
    return 2;
}

int CVMaterialParam::SaveParam(CVPresentationStateAgent* agent)
{
    if (agent == nullptr)
        return 0;
    const ParamLockScope lock(*this);
    agent->SaveElement(kMaterialStart, 0, nullptr);
    agent->SaveElement(static_cast<unsigned short>(kMaterialRecord), sizeof m_material,
                       reinterpret_cast<const unsigned char*>(&m_material));
    agent->SaveElement(kMaterialEnd, 0, nullptr);
    return 2;
}

int CVMaterialParam::LoadParam(CVPresentationStateAgent* agent)
{
    if (agent == nullptr)
        return -1;
    const ParamLockScope lock(*this);
    return lightxmlform::LoadRecordStream(agent, static_cast<unsigned short>(kMaterialRecord), kMaterialEnd,
                                          &m_material, sizeof m_material);
}
