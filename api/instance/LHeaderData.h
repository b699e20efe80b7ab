// A pixel store's header record: the DICOM object a reader made for an instance, kept under
// the name of its owner ("CVLOADER" for headers the loader read). The record holds no pixels,
// so it carries none of a frame record's values: a series keeps one for each of its images.
#pragma once

#include "api/host/CorbantExport.h"
#include "Ostrel/LAsciiText.h"
#include "base/CString.h"

#include <memory>

class CDcmObject;

class CORBANT_EXPORT CLHeaderData {
public:
    // Owns the object and deletes it with the record.
    CLHeaderData(const CString& owner, std::unique_ptr<CDcmObject> header);
    // Refers to an object that its owner keeps alive beyond the record.
    CLHeaderData(const CString& owner, CDcmObject* borrowed);
    CLHeaderData(const CLHeaderData&) = delete;
    CLHeaderData& operator=(const CLHeaderData&) = delete;
    ~CLHeaderData();

    CString GetOwnerName() const { return m_strOwner; }
    CDcmObject* GetDcmObject() const { return m_pDcmObject.get(); }
    // 1 when the object belongs to someone else and the record only refers to it.
    int IsObjectBorrowed() const { return m_bObjectNotOwned; }

private:
    // ASCII in practice: one byte a character.
    CLAsciiText m_strOwner;
    std::shared_ptr<CDcmObject> m_pDcmObject;
    int m_bObjectNotOwned = 0;
};
