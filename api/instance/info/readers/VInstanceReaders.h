// The readers of an instance's record: from a DICOM header, from the archive's worklist element
// and its packed texts, mammography and dental attributes, and the copies for another series.
#pragma once

#include "api/instance/info/record/VInstanceRecord.h"

class CORBANT_EXPORT CVInstanceReaders {
public:
    int RefreshInstanceInfo(IXMLDOMNodePtr instanceNode);
    // Appends the instance's viewing state under the series element.
    int WritePSInfo(IXMLDOMNodePtr seriesElement);

    // Readers of a header: the display frame rate once, the frame time when it changed, the
    // retake reason (2 when read).
    void GetDisplayFrameRate(CDcmObject* header);
    void GetFrameTime(CDcmObject* header);
    int ParsingRetakeReason(CDcmObject* header, CString& reason);
    // 1 when the image size, samples and bit depths are all known.
    int CheckValidateImageInfo() const;
    static bool IsVideoTransferSyntax(const CString& syntax);

    // Mammography, tomosynthesis and dental attributes of a header.
    void UpdateMammoInfo(CDcmObject* header);
    // The mammography type and, for mammograms lacking view code or laterality, the header.
    void UpdateHeaderInfo();
    int ParsingToothCodeBySlideNumber(CDcmObject* header, CString fmxType, CString& toothCodes);
    int CheckValidateImgCommentFMX(CString& fmxType, CString& templateType, CString& toothCodes);

    // The header asked of the loader (request 14 or 15); null without a loader or header.
    CDcmObject* RequestHeaderFromLoader(int code);

private:
    // The DICOM object of the pixel store, else the loader's header; null without either.
    CDcmObject* MferSourceObject();
    // Pixel buffer and file frame sizes of the frame's record, when they differ.
    void UpdatePixelRecordSizes(CLData* record, int frameIndex);
    // keepUnread: an attribute the header lacks leaves the field as it is.
    void ReadImagePixelAttributes(CDcmObject* header, bool keepUnread);
    void ReadFirstOverlay(CDcmObject* header, bool rowsOnly);
    // The plain text attributes that both DICOM readers take, in reading order.
    struct TextAttribute;
    static const TextAttribute* TextAttributes(int* count);
    void ReadTextAttributes(CDcmObject* header);
    // The first Dimension Organization UID of an enhanced header, recorded with the study.
    void ReadDimensionOrganization(CDcmObject* header);
    void RecordDimensionOrganization(const CString& uid);
    void ReadTransferSyntax(CDcmObject* header);
    void ApplyColorFlipRule(CDcmObject* header);
    void LayOutFrames(CDcmObject* header, unsigned char* fileImage, unsigned long length, unsigned long headerEnd);
    void FinishConstruction();
    void ResetViewState();
    // The parts of the header refresh.
    void ShortHeaderRefresh(CDcmObject* header);
    void FullHeaderRefresh(CDcmObject* header);
    void RefreshPixelAttributes(CDcmObject* header);
    void RefreshTextAttributes(CDcmObject* header);
    void RefreshAcquisitionMatrix(CDcmObject* header);
    void RefreshDentalTemplate(CDcmObject* header);
    void RefreshOverlays(CDcmObject* header);
    void RefreshCineAttributes(CDcmObject* header);
    // false when a frame's reader failed.
    bool RefreshFrames(CDcmObject* header, bool pixelRecords);
    void ReadViewCodes(CDcmObject* header);
    void ComputeMagnification(CDcmObject* header);
    void OrientThumbnail(CDcmObject* header);
    int ReadToothCodes(CDcmObject* header, CString& toothCodes, CString* fmxType);


    void ReadInstanceNode(const IXMLDOMNodePtr& node);
    struct TextScratch;
    // scratch holds every packed text of the element in turn.
    void ReadInstanceChildren(const CXmlChildren& children, TextScratch& scratch);
    void FinishXmlConstruction();

    // Readers of the archive's packed texts.
    int ParseImageInfo(std::wstring_view text);
    int ParseImageInfoOldDB(const CString& text);
    int ParseImageInfo2(std::wstring_view text);
    // The tooth codes of an intra-oral image from its header when the archive gave none.
    int ReadDentalFallback();
    int ParseImageInfoEx(std::wstring_view text);
    int ParseRegionCalibration(const CString& text);
    int ParseVideoInfo(const CString& text);
    void ReadPixelFields(std::wstring_view text, int& position);
    void ReadViewFields(std::wstring_view text, int& position);
    void ApplyDisplayFlags(int flags, int setKOState);
    void ReadDentalElements(const CXmlChildren& children);
    void ReadAcquisitionFields(std::wstring_view text, int extraColons);
    void ReadOverlayFields(std::wstring_view text);
    void BuildFramesFromXml(const CXmlChildren* children);
    // Appends the frame with its pixel record, named and sized or (named false) bare.
    void AppendFrameWithRecord(std::unique_ptr<CVDataFrameInfo> frame, bool named, int normalize);
    // The parts of the two copy constructors: what the series gives, what the source gives,
    // a copied frame with its pixel record, and the fields every new record starts with.
    void StartCopy(CVDataSeriesInfo* series, int index);
    void CopyFieldsFrom(const CVDataInstanceInfo& source);
    void AppendCopiedFrame(std::unique_ptr<CVDataFrameInfo> frame);
    void FinishCopy(const CVDataInstanceInfo* source);

    friend class CVDataInstanceInfo;
    using RareTexts = CVInstanceRecord::RareTexts;
    // Built by the instance record over its own fields, for the length of a call.
    CVInstanceReaders(CVDataInstanceInfo& info, CVInstanceRecord& record) : m_info(info), m_record(record) {}

    CVDataInstanceInfo& m_info;
    CVInstanceRecord& m_record;
};
