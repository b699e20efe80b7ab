#include "api/instance/LHeaderData.h"

#include "Ambrel/DcmObject.h"

CLHeaderData::CLHeaderData(const CString& owner, std::unique_ptr<CDcmObject> header)
    : m_strOwner(owner), m_header(std::move(header))
{
}

CLHeaderData::~CLHeaderData() = default;
