/*
 * Builds, empties and orders the basic reference record, whose operator< decides how the evidence
 * is grouped on export.
 */
#include "Keldra/KCObject.h"

KCObject::KCObject(LPCTSTR study, LPCTSTR series, LPCTSTR sopClass, LPCTSTR sopInstance,
                   LPCTSTR retrieveAETitle)
    : StudyUID(study), SeriesUID(series), SOPClassUID(sopClass), SOPInstanceUID(sopInstance),
      RetrieveAETitle(retrieveAETitle)
{
}

void KCObject::Clear()
{
    StudyUID.Empty();
    SeriesUID.Empty();
    SOPClassUID.Empty();
    SOPInstanceUID.Empty();
}

bool operator<(const KCObject& a, const KCObject& b)
{
    // The first UID that differs decides. The AE title is not compared, so references differing
    // only in it count as equal.
    if (const int c = a.StudyUID.Compare(b.StudyUID); c != 0)
        return c < 0;
    if (const int c = a.SeriesUID.Compare(b.SeriesUID); c != 0)
        return c < 0;
    if (const int c = a.SOPClassUID.Compare(b.SOPClassUID); c != 0)
        return c < 0;
    return a.SOPInstanceUID.Compare(b.SOPInstanceUID) < 0;
}
