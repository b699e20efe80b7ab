// A pixel store's header record: the DICOM object a reader made for an instance, kept under
// the name of its owner ("CVLOADER" for headers read when a series was built).
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/instance/LData.h"

#include <memory>

class CDcmObject;

class CORBANT_EXPORT CLHeaderData : public CLData {
public:
    CLHeaderData(const CString& owner, std::unique_ptr<CDcmObject> header);
    ~CLHeaderData() override;

    const CString& GetOwnerName() const { return m_strOwner; }
    CDcmObject* GetDcmObject() const { return m_header.get(); }

private:
    CString m_strOwner;
    std::unique_ptr<CDcmObject> m_header;
};
