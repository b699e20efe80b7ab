#include "api/instance/LHeaderData.h"

#include "Ambrel/DcmObject.h"

CLHeaderData::CLHeaderData(const CString& owner, std::unique_ptr<CDcmObject> header) : CLData(owner)
{
    m_bMemoryManaged = 0;
    m_pDcmObject = std::shared_ptr<CDcmObject>(std::move(header));
}

CLHeaderData::CLHeaderData(const CString& owner, CDcmObject* borrowed) : CLData(owner)
{
    m_bMemoryManaged = 0;
    m_bObjectNotOwned = 1;
    // Shares no ownership: the object outlives the record.
    m_pDcmObject = std::shared_ptr<CDcmObject>(std::shared_ptr<CDcmObject>(), borrowed);
}

CLHeaderData::~CLHeaderData() = default;
