// The user data the library hands to the toolkit when a caller gives no function of
// its own, so that the library's adapters reach the object's virtual handler.
#pragma once

#include "Ambrel/AmbrelExport.h"
#include "Ambrel/DcmValueProcs.h"

#include <memory>

class CDcmObjectCommon;
struct GetValueExContext;

struct AMBREL_EXPORT DataWrapper {
    DataWrapper(void* userData, CDcmObjectCommon* object);
    virtual ~DataWrapper();

    void* pUserData;
    CDcmObjectCommon* pObject;
    DCMGETVALUEEXPROC pfnFrame = nullptr;   // GetValueEx only
    unsigned long nTag = 0;                 // GetValueEx only
    std::unique_ptr<GetValueExContext> pContext;  // the frame splitter's, GetValueEx only
    int nFrameSize = 0;                     // native frame size, GetValueEx only
};
