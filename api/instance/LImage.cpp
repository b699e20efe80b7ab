#include "api/instance/LImage.h"

#include "api/instance/LHeaderData.h"

CLImage::CLImage() = default;

CLImage::~CLImage() = default;

CDcmObject* CLImage::GetDcmObject() const
{
    return m_header ? m_header->GetDcmObject() : nullptr;
}

void CLImage::SetHeaderData(std::unique_ptr<CLHeaderData> header)
{
    m_header = std::move(header);
}
