// Who and what a new object is about: the patient and the study of the instance it is made
// from, taken over unchanged. Every object the viewer writes (presentation states, reports,
// key object documents, captures, converted images) takes them from here, so that an archive
// files each one with its study and a reader sees the same name as in the source.
#pragma once

#include "Ostrel/OstrelExport.h"

class CDcmObjectCommon;

class OSTREL_EXPORT CxSourceIdentity {
public:
    // The source's Specific Character Set, declared and used for the object's texts, then the
    // patient and general study attributes with every value as the source holds them (a person
    // name keeps each component and component group). An attribute of type 2 that the source
    // lacks is written empty, as both modules ask. False when a write failed.
    static bool CopyPatientAndStudy(CDcmObjectCommon& source, CDcmObjectCommon& object);
};
