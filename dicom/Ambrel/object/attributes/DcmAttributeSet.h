// The attributes of a data set by standard tag: adding, deleting and inspecting them, walking
// them in ascending tag order, and their names in the toolkit's data dictionary.
#pragma once

#include "Ambrel/AmbrelExport.h"
#include "Ambrel/object/handle/DcmObjectHandle.h"
#include "base/CString.h"
#include "dicomkit/McTypes.h"

class CDcmObjectCommon;

// Called for each attribute by GetAttribute; anything but DCM_SUCCESS ends the walk.
typedef DCMRESULT (*DCM_ATTRIBUTE_PROC)(CDcmObjectCommon* object, unsigned long tag, MC_VR vr, int valueCount,
                                        void* userData);

class AMBREL_EXPORT DcmAttributeSet {
public:
    explicit DcmAttributeSet(const DcmObjectHandle& object) : m_object(object) {}

    DCMRESULT AddStandardAttribute(unsigned long tag);
    DCMRESULT AddNonStandardAttribute(unsigned long tag, MC_VR vr);
    DCMRESULT DeleteAttribute(unsigned long tag);
    // The value read last of a multi-valued attribute.
    DCMRESULT DeleteCurrentValue(unsigned long tag);
    DCMRESULT DeleteRange(unsigned long firstTag, unsigned long lastTag);
    DCMRESULT SetValueRepresentation(unsigned long tag, MC_VR vr);
    DCMRESULT GetAttributeInfo(unsigned long tag, MC_VR* vr, int* valueCount);
    DCMRESULT GetValueCount(unsigned long tag, int* valueCount);
    DCMRESULT GetValueLength(unsigned long tag, int valueNumber, unsigned long* length);
    // A zero-length value (present and empty) / no value at all.
    DCMRESULT SetNullValue(unsigned long tag);
    DCMRESULT RemoveValue(unsigned long tag);
    DCMRESULT GetFirstAttribute(unsigned long* tag, MC_VR* vr, int* valueCount);
    DCMRESULT GetNextAttribute(unsigned long* tag, MC_VR* vr, int* valueCount);

    // Walks all attributes in ascending tag order: the callback, or the object's OnGetAttribute
    // when it is null, is called for each until it returns anything but DCM_SUCCESS. Always
    // succeeds.
    DCMRESULT GetAttribute(void* userData, DCM_ATTRIBUTE_PROC proc);

    static DCMRESULT GetTagInfo(unsigned long tag, int bufferSize, char* name, MC_STATUS* pStatus = nullptr);
    static DCMRESULT GetTagInfo(unsigned long tag, CString& name, MC_STATUS* pStatus = nullptr);

private:
    DcmObjectHandle m_object;
};
