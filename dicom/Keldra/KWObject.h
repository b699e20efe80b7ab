// A referenced waveform, with the channels meant.
#pragma once

#include "Keldra/KCObject.h"
#include "Keldra/KeldraExport.h"

// Extends the basic reference with channel numbers, held as one backslash-separated text such as
// "1\3". Clear is virtual, so it empties them through a KCObject reference too.
class KELDRA_EXPORT KWObject final : public KCObject {
public:
    KWObject() = default;
    KWObject(const KWObject&) = default;
    KWObject(LPCTSTR study, LPCTSTR series, LPCTSTR sopClass, LPCTSTR sopInstance,
             LPCTSTR waveformChannels, LPCTSTR retrieveAETitle);
    KWObject& operator=(const KWObject&) = default;
    ~KWObject() = default;

    void Clear() override;

    CString WaveformChannels;
};
