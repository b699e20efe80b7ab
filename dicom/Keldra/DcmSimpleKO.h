// A key object selection document (content template 2010) as a plain record.
#pragma once

#include "Ambrel/DcmCode.h"
#include "Ambrel/DcmCommon.h"
#include "Keldra/KCObject.h"
#include "Keldra/KIObject.h"
#include "Keldra/KWObject.h"
#include "Keldra/KeldraExport.h"

#include <vector>

class CDcmObject;

class KELDRA_EXPORT CDcmSimpleKO {
public:
    CDcmSimpleKO() = default;
    CDcmSimpleKO(const CDcmSimpleKO&) = default;
    CDcmSimpleKO& operator=(const CDcmSimpleKO&) = default;
    virtual ~CDcmSimpleKO() = default;

    // Clears the codes, the observer name, the description and the lists;
    // ObservationDateTime stays.
    virtual void Clear();

    // Appends a reference to the object to the list its SOP class belongs to; an SOP
    // class outside the table adds nothing and still succeeds.
    DCMRESULT AddReference(CDcmObject* object);
    // Which reference to remove is not settled: changes nothing and fails.
    DCMRESULT DeleteReference(CDcmObject* object);

    // Writes the document part into the object. Fails without writing for a record that
    // references nothing (the document would have no evidence), and when a write fails.
    DCMRESULT Export(CDcmObject* object) const;
    // Replaces the record by the document in the object. A document without evidence
    // (no Current Requested Procedure Evidence item) fails and leaves the record as it was.
    DCMRESULT Import(CDcmObject* object);

    DcmCode DocumentTitle;
    DcmCode TitleModifier;
    DcmCode Language;
    CString ObserverName;
    CString Description;
    CString ObservationDateTime;
    std::vector<KCObject> CompositeList;
    std::vector<KIObject> ImageList;
    std::vector<KWObject> WaveformList;
};
