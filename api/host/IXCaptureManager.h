// The host's screen-capture manager (global object 1006), as far as the view windows ask it.
#pragma once

#include "base/CString.h"

class CDcmObject;

// The pixel description of an image handed to a capture set.
struct _CAPTURE_IMAGE_HEADER {
    int SamplesPerPixel = 3;
    CString PhotometricInterpretation = L"RGB";
    int BitsAllocated = 8;
    int BitsStored = 8;
    int PixelRepresentation = 0;
    int Width = 0;
    int Height = 0;
};

// One named set of captured images of the capture manager.
class IXCaptureSet {
public:
    virtual ~IXCaptureSet() = default;
    virtual CString GetName() = 0;
    // Adds a secondary-capture image: its attributes (the set copies what it keeps), the pixel
    // description and the pixels, rows from the top, samples interleaved; 0 when not added.
    virtual int AddImage(CString label, CDcmObject* attributes, const _CAPTURE_IMAGE_HEADER& header,
                         const unsigned char* pixels) = 0;
};

class IXCaptureManager {
public:
    virtual ~IXCaptureManager() = default;
    // Whether the manager takes captures of the named capture function.
    virtual bool IsAcceptableFunction(const CString& name) = 0;
    // Makes the capture set of that study the current one.
    virtual int SelectCaptureSet(CString /*studyUID*/) { return 0; }
    // The capture set of the study, made with that next series number when the study has none
    // yet; null for an empty UID.
    virtual void* AddCaptureSet(CString /*studyUID*/, int /*nextSeriesNumber*/) { return nullptr; }
    // The set new captures go to; null when there is none.
    virtual IXCaptureSet* GetCurrentSet() { return nullptr; }
    virtual IXCaptureSet* GetSet(CString /*name*/) { return nullptr; }
    virtual int SetCurrentSet(CString /*name*/) { return 0; }
};
