/*
 * Adds channels to the basic reference; Clear runs the base version first so that the UIDs go too.
 */
#include "Keldra/KWObject.h"

KWObject::KWObject(LPCTSTR study, LPCTSTR series, LPCTSTR sopClass, LPCTSTR sopInstance,
                   LPCTSTR waveformChannels, LPCTSTR retrieveAETitle)
    : KCObject(study, series, sopClass, sopInstance, retrieveAETitle),
      WaveformChannels(waveformChannels)
{
}

void KWObject::Clear()
{
    KCObject::Clear();
    WaveformChannels.Empty();
}
