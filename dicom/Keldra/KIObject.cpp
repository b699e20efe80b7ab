/*
 * Adds frames and a presentation state to the basic reference.
 */
#include "Keldra/KIObject.h"

KIObject::KIObject(LPCTSTR study, LPCTSTR series, LPCTSTR sopClass, LPCTSTR sopInstance,
                   LPCTSTR frameNumbers, LPCTSTR presentationSOPClass,
                   LPCTSTR presentationSOPInstance, LPCTSTR retrieveAETitle)
    : KCObject(study, series, sopClass, sopInstance, retrieveAETitle), FrameNumbers(frameNumbers),
      PresentationSOPClassUID(presentationSOPClass),
      PresentationSOPInstanceUID(presentationSOPInstance)
{
}

void KIObject::Clear()
{
    // The base call empties the four UIDs and keeps the AE title; without it, clearing an image
    // would leave its identity behind.
    KCObject::Clear();
    FrameNumbers.Empty();
    PresentationSOPClassUID.Empty();
    PresentationSOPInstanceUID.Empty();
}
