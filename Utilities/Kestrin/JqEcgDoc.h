// The waveform document: one DICOM waveform object read through the DICOM foundation
// library. It keeps the object's patient, study, series and equipment texts, the first
// multiplex group's channel definitions and de-interleaved samples, up to 20 annotations
// and a text listing of the whole object. It never writes the file.
#pragma once

#include "Kestrin/JqEcgAnnotation.h"
#include "Kestrin/JqEcgChannel.h"

#include "base/CString.h"
#include "base/Types.h"
#include "ui/Document.h"

#include <memory>
#include <vector>

class CDcmApp;
class CDcmObject;
class CMainFrame;

class CJqEcgDoc : public CDocument {
    DECLARE_DYNCREATE(CJqEcgDoc)
public:
    static constexpr int kMaxChannels = 13;
    static constexpr int kMaxAnnotations = 20;

    CJqEcgDoc();
    ~CJqEcgDoc() override;
    CJqEcgDoc(const CJqEcgDoc&) = delete;
    CJqEcgDoc& operator=(const CJqEcgDoc&) = delete;

    // Reads the file and, on success, titles the document (and its frame) with the title
    // macro and hands it to the bars; on failure the document is emptied and titled
    // "Waveform Viewer", and its frame is asked for a new empty document.
    BOOL OnOpenDocument(LPCWSTR path) override;
    // Empties the document and hands it to the bars; fails without a view in a frame.
    BOOL OnNewDocument() override;
    void OnCloseDocument() override;
    // Whether the last open failed on a file that opened but was no readable waveform object.
    BOOL WasUnreadable() const { return m_bUnreadable; }

    void Clear();
    BOOL ReadWaveformFile(LPCWSTR path);

    // "$_PID, $_PNAME, ..." filled from the loaded texts, the name as PatientNameShown gives it.
    CString TitleText() const;
    // The patient's name as the rest of the viewer shows a person name: every component
    // separator "^" a blank.
    CString PatientNameShown() const;
    // Why the last open failed, for the frame's message; empty after a success.
    const CString& GetLastError() const { return m_strError; }

    // The unit the gain choice is drawn per: volts in uV or mV are both drawn per millivolt, so
    // "mV" for either; else the units label.
    CString GainUnitsLabel() const;

    // The sample array of a channel slot: null when it was not decoded.
    const short* GetSamples(int channel) const;

    CString m_strSopClassUID, m_strSopInstanceUID;
    CString m_strPatientName, m_strPatientID, m_strPatientSex, m_strPatientAge, m_strPatientSize,
        m_strPatientWeight;
    CString m_strStudyInstanceUID, m_strStudyDate, m_strStudyTime, m_strAccessionNumber;
    CString m_strSeriesInstanceUID, m_strSeriesDate, m_strSeriesTime, m_strModality;
    CString m_strPerformingPhysician, m_strManufacturer, m_strInstitutionName, m_strModelName,
        m_strDeviceSerialNumber, m_strSoftwareVersions, m_strInstanceNumber;
    CString m_strContentDate, m_strContentTime, m_strAcquisitionDateTime;
    CString m_strContextNameMeaning, m_strContextNameDesignator, m_strContextNameCodeValue,
        m_strContextNameVersion;
    CString m_strContextConceptMeaning, m_strContextConceptCodeValue, m_strContextConceptDesignator,
        m_strContextConceptVersion;
    CString m_strWaveformOriginality, m_strSampleInterpretation;
    CString m_strListing;
    CString m_strUnitsLabel;
    // Why the page shows less than the file's header promises (data cut short, samples of a
    // kind not drawn); empty when it shows all.
    CString m_strNotice;

    // Channels kept (at most 13), samples per channel decoded, whole hertz, bits allocated.
    DWORD m_nChannels = 0;
    DWORD m_nSamples = 0;
    DWORD m_nFrequency = 0;
    DWORD m_nBitsAllocated = 0;

    JqEcgChannel m_channels[kMaxChannels];
    JqEcgAnnotation m_annotations[kMaxAnnotations];

private:
    class Reader;

    std::unique_ptr<CDcmApp> m_app;
    std::unique_ptr<CDcmObject> m_object;
    std::vector<short> m_samples[kMaxChannels];
    CMainFrame* Frame() const;
    CString m_strError;
    BOOL m_bUnreadable = FALSE;
};
