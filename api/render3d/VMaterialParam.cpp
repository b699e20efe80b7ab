/*
 * Hands the material record in and out as a whole: by parameter id, as a duplicate, or as XML
 * child elements. Each accessor holds ParamLockScope while it copies the record, so the colours
 * and the power stay consistent with each other. The result is 2 for done and 0 for refused, and a
 * refusal changes neither the record nor the caller's buffer.
 */
#include "api/render3d/VMaterialParam.h"

#include "api/framework/VParamIDGen.h"
#include "api/host/XmlHelpers.h"
#include "api/render3d/LightingParamIds.h"

namespace {
constexpr unsigned short kMaterialStart = 5891;
constexpr unsigned short kMaterialEnd = 5892;
using corbant::kMaterialRecord;
} // namespace

using render3dparam::ParamLockScope;

CVMaterialParam::CVMaterialParam()
    : CVRecordParam({kMaterialStart, kMaterialEnd, static_cast<unsigned short>(kMaterialRecord)})
{
    const VLIGHT_COLOR white{1.0f, 1.0f, 1.0f, 0.0f};
    m_record = {white, white, white, white, 20.0f};
}

// No size is passed that could be checked, so value must point to a full VMATERIAL_RECORD.
int CVMaterialParam::GetParam(std::uint64_t id, void* value, void* /*extra*/)
{
    const ParamLockScope lock(*this);
    if (value == nullptr || CVParamIDGen::FetchID(id) != kMaterialRecord)
        return 0;
    *static_cast<VMATERIAL_RECORD*>(value) = m_record;
    return 2;
}

int CVMaterialParam::SetParam(std::uint64_t id, void* value, void* /*extra*/)
{
    const ParamLockScope lock(*this);
    if (value == nullptr || CVParamIDGen::FetchID(id) != kMaterialRecord)
        return 0;
    m_record = *static_cast<const VMATERIAL_RECORD*>(value);
    return 2;
}

// The caller owns the result. Only the source is locked, because no other thread can know the new
// object yet.
IVParameter* CVMaterialParam::Duplicate()
{
    auto* copy = new CVMaterialParam();
    const ParamLockScope lock(*this);
    copy->m_record = m_record;
    return copy;
}

int CVMaterialParam::SaveParam(void* node)
{
    // The argument is the address of a smart pointer, not the DOM node itself, so both levels are
    // tested.
    auto* element = static_cast<IXMLDOMNodePtr*>(node);
    if (element == nullptr || !*element)
        return 0;
    const ParamLockScope lock(*this);
    // LoadParam looks up these same five names; a rename on one side alone would lose the value.
    lightxmlform::AppendColorElement(node, L"Diffuse", m_record.diffuse);
    lightxmlform::AppendColorElement(node, L"Ambient", m_record.ambient);
    lightxmlform::AppendColorElement(node, L"Specular", m_record.specular);
    lightxmlform::AppendColorElement(node, L"Emissive", m_record.emissive);
    lightxmlform::AppendFloatElement(node, L"Power", m_record.power);
    return 2;
}

int CVMaterialParam::LoadParam(void* node)
{
    auto* element = static_cast<IXMLDOMNodePtr*>(node);
    if (element == nullptr || !*element)
        return 0;
    const ParamLockScope lock(*this);
    lightxmlform::ReadColorElement(node, L"Diffuse", m_record.diffuse);
    lightxmlform::ReadColorElement(node, L"Ambient", m_record.ambient);
    lightxmlform::ReadColorElement(node, L"Specular", m_record.specular);
    lightxmlform::ReadColorElement(node, L"Emissive", m_record.emissive);
    lightxmlform::ReadFloatElement(node, L"Power", m_record.power);
    return 2;
}
