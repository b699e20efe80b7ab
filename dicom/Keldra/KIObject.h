// A referenced image, with its frames and the presentation state to show it with.
#pragma once

#include "Keldra/KCObject.h"
#include "Keldra/KeldraExport.h"

class KELDRA_EXPORT KIObject final : public KCObject {
public:
    KIObject() = default;
    KIObject(const KIObject&) = default;
    KIObject(LPCTSTR study, LPCTSTR series, LPCTSTR sopClass, LPCTSTR sopInstance,
             LPCTSTR frameNumbers, LPCTSTR presentationSOPClass, LPCTSTR presentationSOPInstance,
             LPCTSTR retrieveAETitle);
    KIObject& operator=(const KIObject&) = default;
    ~KIObject() = default;

    void Clear() override;

    CString FrameNumbers;
    CString PresentationSOPClassUID;
    CString PresentationSOPInstanceUID;
};
