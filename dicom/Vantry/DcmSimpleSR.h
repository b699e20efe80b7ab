// A Basic Text SR report after template 2000 (Basic Diagnostic Imaging Report).
#pragma once

#include "Ambrel/DcmCode.h"
#include "Ambrel/DcmCommon.h"
#include "Vantry/DcmSOP.h"
#include "Vantry/VantryExport.h"

#include <vector>

class CDcmObject;
class CDcmSRItem;

class VANTRY_EXPORT CDcmSimpleSR {
public:
    CDcmSimpleSR();
    CDcmSimpleSR(const CDcmSimpleSR& other) = default;
    CDcmSimpleSR& operator=(const CDcmSimpleSR& other) = default;
    virtual ~CDcmSimpleSR() = default;

    // Empties everything but VerificationDateTime.
    virtual void Clear();
    // Writes the document part of the report into the object; DCM_FAILURE for a null or
    // empty object, and when one of the writes failed.
    virtual DCMRESULT Export(CDcmObject* object);
    // Clears the record and reads the report of a message or file object (a file object is
    // turned into a message). A document without a CONTAINER root fails before anything
    // of the record changes.
    virtual DCMRESULT Import(CDcmObject* object);

    DcmCode DocumentTitle;
    DcmCode Language;
    int Complete;
    int Verified;
    CString ObserverID;
    CString ObserverName;
    CString VerifyingOrganization;
    CString VerificationDateTime;
    CString VerifyingObserverID;
    CString VerifyingObserverName;
    CString History;
    CString Findings;
    CString Addendum;
    CString Conclusions;
    std::vector<DcmSOP> ImageList;

protected:
    // Adds the content items below the root, in order.
    virtual DCMRESULT OnExport(CDcmSRItem* root);
    // Reads one child of the root.
    virtual DCMRESULT OnImport(CDcmSRItem* child);

    // A new content item (value type, relationship, conceptCode) as the last child of parent.
    static DCMRESULT AddContentItem(CDcmSRItem* parent, const wchar_t* valueType,
                                    const wchar_t* relationship, const DcmCode& conceptCode,
                                    CDcmSRItem& child);
};
