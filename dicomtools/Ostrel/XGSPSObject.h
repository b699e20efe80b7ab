// Grayscale softcopy presentation states: reads one into the presentation record of a
// referenced image (or reads an image's own presentation values when no UID is matched),
// and builds a new presentation-state object from records.
#pragma once

#include "Ostrel/OstrelExport.h"
#include "base/CString.h"

class CDcmObject;
class CDcmObjectCommon;
class CDcmItem;
class CXGSPSInfo;

class OSTREL_EXPORT CXGSPSObject {
public:
    CXGSPSObject() = default;
    virtual ~CXGSPSObject() = default;
    CXGSPSObject(const CXGSPSObject&) = default;
    CXGSPSObject& operator=(const CXGSPSObject&) = default;

    // A new presentation state for the source image, one record per referenced image or
    // frame. 1, or 0 when source or records is null (or a write failed); the caller owns
    // result.
    int MakeGSPSObject(CDcmObject* source, CXGSPSInfo** records, int count, CDcmObject*& result);

    // Everything of the object that applies to that image and frame, into record. An empty
    // UID reads the image's own presentation values. 0 when object is null, else 1.
    int GSPSApplier(CDcmObjectCommon* presentationState, CXGSPSInfo* record, const CString& sopInstanceUID,
                    int frame);

    // One part: 0 modality LUT, 1 shutter, 2 VOI LUT, 3 presentation LUT, 5 spatial
    // transformation, 6 displayed area; other values read nothing. Always 1.
    int GetGSPSModule(unsigned int module, CDcmObjectCommon* object, CXGSPSInfo* record);

    // The first Mask Subtraction Sequence item into the record; no reader step calls it.
    int GetMask(CDcmObjectCommon* object, CXGSPSInfo* record);

private:
    // Reading steps (XGSPSObject.cpp).
    int GetModalityLUT(CDcmObjectCommon* object, CXGSPSInfo* record);
    int GetVOILUT(CDcmObjectCommon* object, CXGSPSInfo* record);
    int GetPresentationLUT(CDcmObjectCommon* object, CXGSPSInfo* record);
    int GetShutter(CDcmObjectCommon* object, CXGSPSInfo* record);
    int GetSpatialTransformation(CDcmObjectCommon* object, CXGSPSInfo* record);
    int GetDisplayTransformation(CDcmObjectCommon* object, CXGSPSInfo* record);
    int GetAnnotation(CDcmObjectCommon* object, CXGSPSInfo* record);

    // Writing steps (XGSPSObjectWriter.cpp); each returns 1 on success, 0 on a failed write.
    int SetPresentationStateModule(CDcmObject* source, CXGSPSInfo** records, int count, CDcmObject* result);
    int SetDisplayedAreaModule(CXGSPSInfo** records, int count, CDcmObject* result);
    int SetSoftcopyPresentationLUTModule(CXGSPSInfo* record, CDcmObject* result);
    int SetMaskModule(CDcmObject* source, CDcmObject* result);
    int SetDisplayShutterModule(CXGSPSInfo* record, CDcmObject* result);
    int SetBitmapDisplayShutterModule() { return 1; }
    int SetOverlayPlaneModule() { return 1; }
    int SetOverlayCurveActivationModule() { return 1; }
    int SetGraphicAnnotationModule(CXGSPSInfo** records, int count, CDcmObject* result);
    int SetGraphicLayerModule(CDcmObject* result);
    int SetSpatialTransformationModule(CXGSPSInfo* record, CDcmObject* result);
    int SetModalityLUTModule(CDcmObject* source, CDcmObject* result);
    int SetSoftcopyVOILUTModule(CXGSPSInfo** records, int count, CDcmObject* result);

    CString m_strSOPInstanceUID;  // of the image being matched; empty for the image itself
    int m_nFrame = -1;
};
