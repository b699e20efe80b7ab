/*
 * Holds one light's colours, direction and flag and serves them by numeric id. GetParam and
 * SetParam copy through untyped pointers, so the caller must pass storage of the type the id calls
 * for; they return 2 when the id was handled and 0 for a null pointer or an unknown id. These two,
 * Duplicate and the XML pair hold ParamLockScope while they touch the record.
 */
#include "api/render3d/VLightParam.h"

#include "api/framework/VParamIDGen.h"
#include "api/framework/VVect4D.h"
#include "api/host/XmlHelpers.h"
#include "api/render3d/LightingParamIds.h"

namespace {
constexpr unsigned short kLightStart = 5893;
constexpr unsigned short kLightEnd = 5894;
constexpr unsigned int kLightFlag = 33110;
using corbant::kLightRecord;
constexpr unsigned int kLightDirection = 34017;
} // namespace

using render3dparam::ParamLockScope;

CVLightParam::CVLightParam() : CVRecordParam({kLightStart, kLightEnd, static_cast<unsigned short>(kLightRecord)})
{
    m_record.diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
    m_record.specular = {1.0f, 1.0f, 1.0f, 0.0f};
    m_record.ambient = {1.0f, 1.0f, 1.0f, 0.0f};
    m_record.direction = {0.0f, 0.0f, 1.0f};
}

// m_flag lies outside the record and so is copied here by hand, as in operator= and Duplicate; a
// new field needs the same in all three.
CVLightParam::CVLightParam(const CVLightParam& source) : CVRecordParam(source), m_flag(source.m_flag) {}

CVLightParam& CVLightParam::operator=(const CVLightParam& source)
{
    if (this != &source) {
        CVRecordParam::operator=(source);
        m_flag = source.m_flag;
    }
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
        *static_cast<VLIGHT_RECORD*>(value) = m_record;
        return 2;
    // Widened to doubles with a fourth component of 0, which marks a direction and not a point.
    case kLightDirection:
        *static_cast<CVVect4D*>(value) =
            CVVect4D(m_record.direction.x, m_record.direction.y, m_record.direction.z, 0.0);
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
        m_record = *static_cast<const VLIGHT_RECORD*>(value);
        return 2;
    case kLightDirection: {
        // Reads three doubles and narrows them to float; the length is kept as given, not
        // normalized.
        const auto* d = static_cast<const double*>(value);
        m_record.direction = {static_cast<float>(d[0]), static_cast<float>(d[1]), static_cast<float>(d[2])};
        return 2;
    }
    default:
        return 0;
    }
}

IVParameter* CVLightParam::Duplicate()
{
    // The caller owns the copy. Only this object is locked, since no other thread can know the new
    // one yet.
    auto* copy = new CVLightParam();
    const ParamLockScope lock(*this);
    copy->m_record = m_record;
    copy->m_flag = m_flag;
    return copy;
}

int CVLightParam::SaveParam(void* node)
{
    auto* element = static_cast<IXMLDOMNodePtr*>(node);
    if (element == nullptr || !*element)
        return 0;
    const ParamLockScope lock(*this);
    // Only the three colours are written; direction and flag do not go through the XML, so
    // LoadParam leaves them as they were.
    lightxmlform::AppendColorElement(node, L"Diffuse", m_record.diffuse);
    lightxmlform::AppendColorElement(node, L"Ambient", m_record.ambient);
    lightxmlform::AppendColorElement(node, L"Specular", m_record.specular);
    return 2;
}

int CVLightParam::LoadParam(void* node)
{
    auto* element = static_cast<IXMLDOMNodePtr*>(node);
    if (element == nullptr || !*element)
        return 0;
    const ParamLockScope lock(*this);
    lightxmlform::ReadColorElement(node, L"Diffuse", m_record.diffuse);
    lightxmlform::ReadColorElement(node, L"Ambient", m_record.ambient);
    lightxmlform::ReadColorElement(node, L"Specular", m_record.specular);
    return 2;
}
