// The technologist's note: a private template with language, observer and one note text.
#pragma once

#include "Ambrel/DcmCode.h"
#include "Ambrel/DcmCommon.h"
#include "Vantry/VantryExport.h"

class CDcmObject;

class VANTRY_EXPORT CDcmSimpleSR011 {
public:
    CDcmSimpleSR011();
    CDcmSimpleSR011(const CDcmSimpleSR011&) = default;
    CDcmSimpleSR011& operator=(const CDcmSimpleSR011&) = default;
    virtual ~CDcmSimpleSR011() = default;

    virtual void Clear();
    // DCM_FAILURE for a null or empty object and when a write failed.
    virtual DCMRESULT Export(CDcmObject* object);
    // Reads a note into the record as it is (nothing is cleared first); a document of
    // another title fails without reading.
    virtual DCMRESULT Import(CDcmObject* object);

    DcmCode Language;
    CString ObserverID;
    CString ObserverName;
    CString NoteText;
};
