/*
 * Builds a header record that either deletes its DICOM object with itself or only points at one,
 * depending on the constructor chosen.
 */
#include "api/instance/LHeaderData.h"

#include "Ambrel/DcmObject.h"

CLHeaderData::CLHeaderData(const CString& owner, std::unique_ptr<CDcmObject> header)
    : m_strOwner(owner), m_pDcmObject(std::move(header))
{
}

CLHeaderData::CLHeaderData(const CString& owner, CDcmObject* borrowed)
    : m_strOwner(owner),
      // Shares no ownership: the object outlives the record.
      m_pDcmObject(std::shared_ptr<CDcmObject>(), borrowed), m_bObjectNotOwned(1)
{
}

CLHeaderData::~CLHeaderData() = default;
