// The record of one instance of a series: its identity, file locations, pixel attributes,
// current and archived viewing state, acquisition and overlay attributes, frames and header
// store.
#pragma once

#include "api/instance/info/attributes/VInstanceAttributes.h"
#include "api/instance/info/identity/VInstanceIdentity.h"
#include "api/instance/info/locations/VInstanceLocations.h"
#include "api/instance/info/readers/VInstanceReaders.h"
#include "api/instance/info/viewstate/VInstanceViewState.h"

// The facade of an instance's record: what other objects call it by. It owns the record's fields
// (api/instance/info/record/) and reaches each further concern through a part under
// api/instance/info/: a view over those fields made for the call, so that a record stays one
// object of the same size and layout however it is split.
class CORBANT_EXPORT CVDataInstanceInfo {
public:
    CVDataInstanceInfo();
    // From a worklist "instance" element.
    CVDataInstanceInfo(int index, IXMLDOMNodePtr instanceNode, CVDataSeriesInfo* series, int openMode);
    // From a header read out of a file image; the caller frees the image after the call.
    CVDataInstanceInfo(int index, CDcmObject* header, unsigned char* fileImage, unsigned long length,
                       unsigned long headerEnd, CVDataSeriesInfo* series, int openType);
    // A copy of the source for another series, sharing no owned object with it: the whole
    // instance, or (split 1) the record of one frame of an enhanced multi-frame object.
    CVDataInstanceInfo(CVDataInstanceInfo* source, CVDataSeriesInfo* series, int index, int split, int frameIndex);
    // A reference instance of a key-object series (flag 1): the source's identity with only
    // the frames whose numbers are listed, in list order; numbers without a frame are skipped.
    CVDataInstanceInfo(CVDataInstanceInfo* source, CVDataSeriesInfo* series, int index, int keyObject,
                       const std::vector<int>* frameNumbers);
    CVDataInstanceInfo(const CVDataInstanceInfo&) = delete;
    CVDataInstanceInfo& operator=(const CVDataInstanceInfo&) = delete;
    virtual ~CVDataInstanceInfo();

    CVDataSeriesInfo* GetParentSeries() const { return m_record.m_pParentSeries; }
    int GetInstanceIndex() const { return m_record.m_nIndex; }

    CString GetSOPInstanceUID() const { return m_record.m_strSOPInstanceUID; }
    CString GetInstanceKey() const { return m_record.m_strInstanceKey; }
    int GetFrameCount() const { return m_record.m_nFrameCount; }
    // cx the columns, cy the rows.
    SIZE GetImageSize() const { return SIZE{m_record.m_nColumns, m_record.m_nRows}; }
    int GetInstanceNo() const { return m_record.m_nInstanceNo; }
    CVDataFrameInfo* GetFrameInfo(int index) const;
    int GetKOState() const { return m_record.m_nKOState; }
    CString GetKOSeriesUID() const { return m_record.ReadRare().m_strKOSeriesUID; }
    CString GetKOInstanceKey() const { return m_record.ReadRare().m_strKOInstanceKey; }
    CString GetTransferSyntax(int location) const;
    // The volume's root followed by the path; empty when the path would leave the root.
    CString GetFileLocation(int location) const;
    int GetLocationID();
    int IsHSMVolumeLocation();
    // Both read the instance's identity, numbers, frames and positions from a header.
    int ParseDICOMInstanceInfo(CDcmObject* header);
    int ParseDICOMDIRInfo(CDcmObject* header);

    // Locks the instance (re-entrant) and returns its image store, possibly null; every call
    // is paired with ReleaseImageData.
    CLImage* GetImageData();
    void ReleaseImageData();
    // Copies the viewing state of another record of the same instance; always 2.
    int CopyPSInfo(CVDataInstanceInfo* source);
    // Null is ignored.
    void AddDICOMShutter(std::unique_ptr<_DICOM_SHUTTER> shutter);
    CString GetParentFrameOfReferenceUID() const;
    // 1 for a movie: any video transfer syntax (MPEG-2, H.264, HEVC), not MPEG-2 alone.
    int IsMPEG2DICOM();
    int IsEncapsulatedPDF() const;
    // Unpacks the ECG archive of the private attribute (0051,xx01) of "Tessarin_ECG_NK" into a
    // new folder under targetFolder (the program's temporary folder when empty): 2 with result
    // "<folder>NAME.MWF,,<folder>NAME.XML", -1 when there is no archive, it holds no MWF or no
    // XML member or a member cannot be extracted; a failure leaves no file behind.
    int GetNKMferData(const CString& targetFolder, CString& result);
    int GetMammoMGType();
    int ParsingToothCodeByImageComment(CDcmObject* header, CString& fmxType, CString& toothCodes);

    // Links and identity.
    CVDataStudyInfo* GetParentStudyInfo() const;
    CVDataSeriesInfo* GetVirtualSeriesInfo() const { return m_record.m_pVirtualSeries; }
    int GetSamplePerPixel() const { return m_record.m_nSamplesPerPixel; }
    int GetBitsAllocated() const { return m_record.m_nBitsAllocated; }
    int GetBitsStored() const { return m_record.m_nBitsStored; }
    CString GetPhotometric() const { return m_record.m_strPhotometric; }
    int GetFileSize() const { return m_record.m_nFileSize; }
    // 256 when hidden: callers test non-zero.
    int GetOldHide() const { return m_record.m_nOldHide; }
    CString GetOldAnnotation() const { return m_record.ReadRare().m_strOldAnnotation; }
    CString GetAnnotation() const { return m_record.ReadRare().m_strOldAnnotation; }
    void SetOldAnnotation(CString text) { m_record.WriteRare().m_strOldAnnotation = text; }
    // Adds one record (with its closing "\") and counts it; a shutter record ("SD") replaces
    // the one there is; "SDREMOVE" removes the shutter record.
    void AddOldAnnotation(CString record);
    // Appends the text as it stands (the frame-index list).
    void AddOldAnnotation2(CString text) { m_record.WriteRare().m_strOldAnnotation += text; }
    // Merges a whole annotation text with its own count into a text that is not empty.
    void AddOldAnnotation3(CString text);
    // Hands each record but the instance-level ones (scout line, shutter, presentation state)
    // to the frame it names; a record naming no frame of the record is left out.
    void SetFrameAnnotation(CString text);

    // Location state.
    int GetOpenType() const { return m_record.m_nOpenType; }
    int IsColorFilp() const { return m_record.m_nColorFlip; }
    int GetRegionCalCount() const { return static_cast<int>(m_record.m_regionCalibrations.size()); }
    _REGION_CALIBRATION* GetRegionCalInfo(int index) const;
    int GetOverlayType() const { return m_record.m_nOverlayKind; }
    int GetOverlayBitPosition() const { return m_record.m_nOverlayBitPosition; }
    CString GetXMLFileLocation() const { return m_record.m_strXMLFileLocation; }
    CString GetXMLLoginInfo() const { return m_record.ReadRare().m_strXMLLoginInfo; }
    const std::vector<std::unique_ptr<_DICOM_SHUTTER>>& GetDICOMShutters() const { return m_record.m_dicomShutters; }
    CString GetReportDttm() const { return m_record.ReadRare().m_strReportDttm; }
    CString GetCompleteStat() const { return m_record.m_strCompleteStat; }
    CString GetVerifyStat() const { return m_record.m_strVerifyStat; }

    // Viewing-state flags, dental, mammography and special-view attributes.
    int GetPostProcessMLUTImage() const { return m_record.m_nPostProcessMLUT; }
    void SetPostProcessMLUTImage(int flag) { m_record.m_nPostProcessMLUT = flag; }
    int GetGSPSflag() const { return m_record.m_nGSPSFlag; }
    void DeleteImage() { m_record.m_nDeleted = 1; }
    int IsDeletedImage() const { return m_record.m_nDeleted; }
    CString GetImageLaterality() const { return m_record.ReadRare().m_strImageLaterality; }
    // The factor when above 0.0, else 1.0.
    double GetMagFactor() const { return m_record.m_dMagFactor > 0.0 ? m_record.m_dMagFactor : 1.0; }

    // The parts: identity and key-object references, file locations, header attributes,
    // viewing state and image store, and the readers that fill the record.
    CVInstanceIdentity Identity() { return {*this, m_record}; }
    const CVInstanceIdentity Identity() const { return Mutable().Identity(); }
    CVInstanceLocations Locations() { return {*this, m_record}; }
    const CVInstanceLocations Locations() const { return Mutable().Locations(); }
    CVInstanceAttributes Attributes() { return {*this, m_record}; }
    const CVInstanceAttributes Attributes() const { return Mutable().Attributes(); }
    CVInstanceViewState ViewState() { return {*this, m_record}; }
    const CVInstanceViewState ViewState() const { return Mutable().ViewState(); }
    CVInstanceReaders Readers() { return {*this, m_record}; }
    const CVInstanceReaders Readers() const { return Mutable().Readers(); }

protected:
    using RareTexts = CVInstanceRecord::RareTexts;
    CVInstanceRecord m_record;

private:
    // The copies read the fields of their source.
    friend class CVInstanceReaders;
    // A const part is a const view: only its const operations can be called.
    CVDataInstanceInfo& Mutable() const { return const_cast<CVDataInstanceInfo&>(*this); }
};
