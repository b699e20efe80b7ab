// Functions that callers hand to the large-value operations of CDcmObjectCommon.
#pragma once

#include "Ambrel/DcmTypes.h"

// Frame function of the tag form of GetValueEx: one event per piece of a frame.
typedef DCMRESULT (*DCMGETVALUEEXPROC)(int nMsgId, unsigned long nTag, void* pUserData, int nFrame, int nLength,
                                       void* pData, int bBegin, int bEnd);
// Frame function of the cursor form of GetValueEx.
typedef DCMRESULT (*DCMFRAMEPROC)(int nFrame, int nLength, void* pData, int bBegin, int bEnd, void* pUserData);
