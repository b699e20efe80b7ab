// A referenced composite object of a key object selection document.
#pragma once

#include "Keldra/KeldraExport.h"
#include "base/CString.h"

class KELDRA_EXPORT KCObject {
public:
    KCObject() = default;
    KCObject(const KCObject&) = default;
    KCObject(LPCTSTR study, LPCTSTR series, LPCTSTR sopClass, LPCTSTR sopInstance,
             LPCTSTR retrieveAETitle);
    KCObject& operator=(const KCObject&) = default;
    virtual ~KCObject() = default;

    // Empties the four UIDs; the retrieve AE title stays.
    virtual void Clear();

    CString StudyUID;
    CString SeriesUID;
    CString SOPClassUID;
    CString SOPInstanceUID;
    CString RetrieveAETitle;
};

// The evidence order: study, series, SOP class, then SOP instance UID, ordinal comparison.
KELDRA_EXPORT bool operator<(const KCObject& a, const KCObject& b);
