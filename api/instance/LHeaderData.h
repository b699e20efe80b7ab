// A pixel store's header record: the DICOM object a reader made for an instance, kept under
// the name of its owner ("CVLOADER" for headers the loader read). The record holds no pixels.
#pragma once

#include "api/framework/CorbantExport.h"
#include "Ostrel/LData.h"

#include <memory>

class CORBANT_EXPORT CLHeaderData : public CLData {
public:
    // Owns the object and deletes it with the record.
    CLHeaderData(const CString& owner, std::unique_ptr<CDcmObject> header);
    // Refers to an object that its owner keeps alive beyond the record.
    CLHeaderData(const CString& owner, CDcmObject* borrowed);
    ~CLHeaderData() override;

    CString GetOwnerName() const { return m_strOwner; }
    CDcmObject* GetDcmObject() const { return m_pDcmObject.get(); }
};
