// Values the toolkit takes from or hands to a function piece by piece (a null function means
// the object's handler: OnSetValue, OnGetValue, ...), encapsulated pixel data, and large values
// made of frames or handed out frame by frame.
#pragma once

#include "Ambrel/AmbrelExport.h"
#include "Ambrel/DcmValueProcs.h"
#include "Ambrel/object/handle/DcmAttributeName.h"
#include "Ambrel/object/handle/DcmObjectHandle.h"
#include "base/CString.h"
#include "dicomkit/McFileTypes.h"

class AMBREL_EXPORT DcmLargeValues {
public:
    explicit DcmLargeValues(const DcmObjectHandle& object) : m_object(object) {}

    DCMRESULT SetValue(unsigned long tag, void* userData, MC_VALUE_SUPPLY_FUNC supply);
    DCMRESULT GetValue(unsigned long tag, void* userData, MC_VALUE_RECEIVE_FUNC receive);
    // The same for any attribute, standard or private.
    DCMRESULT SetFromFunction(const DcmAttributeName& name, void* userData, MC_VALUE_SUPPLY_FUNC supply);
    DCMRESULT GetToFunction(const DcmAttributeName& name, void* userData, MC_VALUE_RECEIVE_FUNC receive);

    // Encapsulated pixel data: the first call starts the value with one frame, each further
    // call appends one, and closing ends it. Reading hands every frame to the function.
    DCMRESULT SetEncapsulatedValue(unsigned long tag, void* userData, MC_VALUE_SUPPLY_FUNC supply);
    DCMRESULT SetNextEncapsulatedValue(unsigned long tag, void* userData, MC_VALUE_SUPPLY_FUNC supply);
    DCMRESULT CloseEncapsulatedValue(unsigned long tag);
    DCMRESULT GetEncapsulatedValue(unsigned long tag, void* userData, MC_VALUE_RECEIVE_FUNC receive);
    DCMRESULT GetNextEncapsulatedValue(unsigned long tag, void* userData, MC_VALUE_RECEIVE_FUNC receive);

    // Encapsulated pixel data made of frames (one fragment each), from memory or from a named
    // file mapping in which they lie one after the other.
    DCMRESULT SetValueEx(unsigned long tag, int frames, int* frameSizes, void** frameAddresses);
    DCMRESULT SetValueExForFileMap(unsigned long tag, int frames, int* frameSizes, void** frameAddresses,
                                   const CString& mappingName);
    // The value handed out frame by frame.
    DCMRESULT GetValueEx(unsigned long tag, void* userData, DCMGETVALUEEXPROC frameProc);
    // The frame splitter for callers that obtain the value's bytes themselves: one call per
    // piece, in order, with the same cursor.
    DCMRESULT GetValueEx(void** cursor, int length, void* data, int isFirst, int isLast, int nativeFrameSize,
                         void* userData, DCMFRAMEPROC frameProc);

    // Number of Frames (0028,0008) as the splitter counts it: 1 when absent. The status stays.
    int NumberOfFrames();

private:
    DcmObjectHandle m_object;
};
