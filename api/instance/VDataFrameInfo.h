// The record of one frame of an instance: its patient-space geometry, rescale and windowing,
// the offsets and sizes of its data in each stored copy, its dimension values, annotation
// records, key-object and viewed state, and the loader's progress on it.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/framework/VPoint3D.h"
#include "api/instance/VRareText.h"
#include "Ostrel/LAsciiText.h"
#include "api/framework/VVect4D.h"
#include "Ambrel/DcmTypes.h"
#include "base/CString.h"
#include "base/Types.h"
#include "xml/XMLDOMNode.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class CDcmItem;
class CDcmObjectCommon;
class CVDataInstanceInfo;
class CVDataSeriesInfo;
class CVDataStudyInfo;
class CVOphthalmicFrameLocation;

// A frame's dimension index values for one dimension organisation.
struct _DIMENSION_SORT {
    CString strDimensionUID;
    std::vector<int> values;
};

class CORBANT_EXPORT CVDataFrameInfo {
public:
    // The frame number is 1-based and starts as the index + 1.
    explicit CVDataFrameInfo(int frameIndex) : CVDataFrameInfo(nullptr, frameIndex, frameIndex + 1) {}
    CVDataFrameInfo(int frameIndex, int frameNumber) : CVDataFrameInfo(nullptr, frameIndex, frameNumber) {}
    CVDataFrameInfo(CVDataInstanceInfo* parent, int frameIndex, int frameNumber);
    // From a DICOM object (a header, a DICOMDIR record or an item); without one only the
    // defaults are set.
    CVDataFrameInfo(CVDataInstanceInfo* parent, unsigned int frameIndex, CDcmObjectCommon* object);
    // From the archive's frame text: the older form when olderForm is set or the study is
    // in the earlier fast-loading format, else the current form.
    CVDataFrameInfo(CVDataInstanceInfo* parent, unsigned int frameIndex, IXMLDOMNodePtr node, int olderForm);
    // A copy of source as a frame of parent. kind 0: an ordinary frame with the source's
    // index and number; 1: the frame split out of an enhanced object as frame frameIndex,
    // numbered by the parent's instance index; 2: a key-object copy as frame frameIndex, its
    // annotation records moved to that index.
    CVDataFrameInfo(CVDataInstanceInfo* parent, const CVDataFrameInfo* source, int frameIndex, int kind);
    CVDataFrameInfo(const CVDataFrameInfo&) = delete;
    CVDataFrameInfo& operator=(const CVDataFrameInfo&) = delete;
    virtual ~CVDataFrameInfo();

    CVDataInstanceInfo* GetParentInstance() const { return m_pParentInstance; }
    CVDataSeriesInfo* GetParentSeries() const;
    CVDataStudyInfo* GetParentStudy() const;
    int GetFrameIndex() const { return m_nFrameIndex; }
    int GetFrameNumber() const { return m_nFrameNumber; }
    void SetFrameNumber(int number) { m_nFrameNumber = number; }
    unsigned int GetFrameNo() const { return static_cast<unsigned int>(m_nFrameNumber); }

    // Offsets and sizes of the frame's data per file location; 0 outside the lists.
    std::vector<DWORD>& GetFrameOffsets() { return m_frameOffsets; }
    std::vector<DWORD>& GetFrameSizes() { return m_frameSizes; }
    DWORD GetFrameOffset(int location) const;
    DWORD GetFrameSize(int location) const;
    void SetFrameOffset(DWORD offset, int location);
    void SetFrameSize(DWORD size, int location);
    // With an added on-call copy (one location more than sizes), the first entries are doubled.
    void UpdateSizeForOnCall(int locations);

    // x the column spacing, y the row spacing, in mm.
    CVPoint2D<double> GetPixelSpace() const { return m_pixelSpace; }
    void SetPixelSpace(CVPoint2D<double> spacing) { m_pixelSpace = spacing; }
    void GetPixelSpacing(double* x, double* y) const;
    CVPoint2D<double> GetOriginalPixelSpace() const { return m_originalPixelSpace; }
    double GetRescaleSlope() const { return m_dRescaleSlope; }
    double GetRescaleIntercept() const { return m_dRescaleIntercept; }
    CString GetRescaleType() const { return m_strRescaleType; }
    int GetWindowingCenter() const { return m_nWindowCenter; }
    int GetWindowingWidth() const { return m_nWindowWidth; }
    void SetWindowing(int center, int width);
    int GetOriginalWindowingCenter() const { return m_nOriginalWindowCenter; }
    int GetOriginalWindowingWidth() const { return m_nOriginalWindowWidth; }
    int CopyPSInfo(const CVDataFrameInfo* source);
    int IsWindowingUpdated() const { return m_nWindowingUpdated; }
    void SetWindowingUpdatedFlag(int updated) { m_nWindowingUpdated = updated; }
    int IsCalibrationUpdated() const { return m_nCalibrationUpdated; }
    void SetCalibrationUpdatedFlag(int updated) { m_nCalibrationUpdated = updated; }

    // Readers of a DICOM object, for frames first built from the archive's texts; both 2.
    int ParseDICOMFrameInfo(CDcmObjectCommon* object);
    virtual int ParseDICOMDIRFrameInfo(CDcmObjectCommon* object);
    // Binds item to the functional-group item under tag for this frame: the shared group's
    // when it holds the tag, else this frame's per-frame group's. DCM_SUCCESS when found.
    DCMRESULT GetEnhancedSequenceValue(CDcmObjectCommon* object, unsigned long tag, CDcmItem* item) const;

    // The archive's frame texts. The current and older forms raise _com_error (E_POINTER)
    // for a null node; the current form returns 1, the others 2 (0 for a null node).
    int ParseFrameInfo(IXMLDOMNodePtr node);
    int ParseFrameInfoOldDB(IXMLDOMNodePtr node);
    int ParseFrameInfoEx(IXMLDOMNodePtr node);
    // Spacing and windowing from a new frame text; a null node or empty text changes nothing.
    void RefreshFrameInfo(IXMLDOMNodePtr node);
    // Appends "frame_info" with the spacing and windowing to keep (the user's when changed,
    // else the originals), which become the originals; 2, or 0 for a null node.
    int WritePSInfo(IXMLDOMNodePtr node);
    // Registers the frame's dimension index values with the study; 2, or 0 without a study.
    int PrepareDimension();
    // The frame's index values along the "/"-separated pointer tokens, each written "%d/";
    // empty unless every value was placed.
    CString PrepareDimension(CString sortOrder);
    // The Dimension Index Values of an enhanced header and their pointers, registered with the
    // study when they are new; a frame without them, or with values its pointers do not name
    // one by one, records nothing.
    void ParseDICOMDimensionIndex(CDcmObjectCommon* object);

    CString GetDimensionIndexPointer() const { return m_strDimensionIndexPointers; }
    CString GetFrameInfo() const { return m_strFrameText; }
    std::vector<_DIMENSION_SORT>& GetDimensionSorts() { return m_dimensionSorts; }

    // Geometry in patient space.
    void GetPosition(double* x, double* y, double* z) const;
    void Get3DPosition(CVPoint3D<double>* position) const;
    CVPoint3D<double> Get3DPosition() const { return m_position; }
    void Set3DPosition(const CVPoint3D<double>& position) { m_position = position; }
    void GetOrientation(double* values) const;
    CVVect4D GetOrientationX() const { return m_rowDirection; }
    CVVect4D GetOrientationY() const { return m_columnDirection; }
    // The unit normal; (0, 0, 0) for a frame without orientation.
    CVVect4D GetCrossProduct() const { return m_normal; }
    double GetDotProduct() const { return m_dDotProduct; }
    // 0 x, 1 y, 2 z.
    BYTE GetMainAxis() const { return m_nMainAxis; }
    void CalcMainAxis();
    // The frame's centre: position + columns / 2 column steps + rows / 2 row steps; the
    // position itself for a frame without orientation.
    CVVect4D CalcImageCenter() const;
    double GetSliceThickness() const { return m_dSliceThickness; }
    void SetSliceThickness(double thickness) { m_dSliceThickness = thickness; }
    // The DICOM texts of Image Position and Orientation (Patient), values separated by "\".
    void FillImagePosition(const CString& text);
    void FillImageOrientation(const CString& text);

    // Loader progress, written by the loader's threads while the user-interface thread reads.
    CString GetLoaderErrorMsg() const;
    void SetLoaderErrorMsg(const CString& text);
    int GetLastNotifiedStep() const { return m_nLastNotifiedStep.load(); }
    void SetLastNotifiedStep(int step) { m_nLastNotifiedStep.store(step); }
    DWORD GetDownloadedOffset() const { return m_nDownloadedOffset.load(); }
    void SetDownloadedOffset(DWORD offset) { m_nDownloadedOffset.store(offset); }
    int GetProgressiveLoadingValue() const { return m_nProgressiveLoadingValue.load(); }
    void SetProgressiveLoadingValue(int value) { m_nProgressiveLoadingValue.store(value); }
    unsigned int GetProgressivePercent() const { return m_nProgressivePercent.load(); }
    void SetProgressivePercent(unsigned int percent) { m_nProgressivePercent.store(percent); }
    unsigned int GetMemoryKey() const { return m_nMemoryKey.load(); }
    void SetMemoryKey(unsigned int key) { m_nMemoryKey.store(key); }

    int GetErrorType() const { return m_nErrorType; }
    int IsViewed() const { return m_nViewed; }
    // Marks the frame viewed; tells the layout manager when the instance or the series got its
    // first viewed frame or its last unviewed one.
    void Viewed();

    // Annotation records of this frame: "N\record\record\...\".
    CString GetFrameAnnotation() const { return m_strFrameAnnotation; }
    void SetFrameAnnotation(const CString& text) { m_strFrameAnnotation = text; }
    void AddFrameAnnotation(const CString& record);
    // Rewrites every record's frame index to this frame's.
    void ModifyFrameAnnotation();

    int GetHSM() const { return m_nHSM; }
    void SetHSM(int hsm) { m_nHSM = hsm; }
    CVOphthalmicFrameLocation* GetOphthalmicFrameLocation() const { return m_pOphthalmicLocation.get(); }
    void SetOphthalmicFrameLocation(std::unique_ptr<CVOphthalmicFrameLocation> location);
    int IsKOMarked() const { return m_nKOMarked; }
    // 4 marks the frame as a key image.
    void SetKOState(int state) { m_nKOState = state; }
    int GetKOState() const { return m_nKOState; }
    int GetSubtract() const { return m_nSubtract; }
    void SetSubtract(int subtract) { m_nSubtract = subtract; }

    // Display texts: flag 1 reads fixed digits (YYYYMMDD, HHMMSS), 0 parses the text and
    // writes the configured date order or "%H:%M:%S".
    // The overlay text of one attribute of the frame (tag 0xFFFEFFFE: the field of view); 1, or
    // 0 when there is nothing to read it from. fromHeader reads some attributes from the
    // DICOM header instead of the records; format is a printf format for one double or null.
    int GetDICOMInfo(unsigned int tag, int fromHeader, CString* text, CString* format);

    static CString ReformDate(const CString& text, int fixedDigits);
    static CString ReformTime(const CString& text, int fixedDigits);
    // The value in the format when it holds exactly one floating conversion, else with "%f".
    static CString ChangeDCMInfoFormat(double value, LPCWSTR format);
    static CString ConvertStr2NUM(CString text, LPCWSTR format);
    // "1.5e-1" and "0.15" alike.
    static double ConvertToDecimalValue(const CString& text);

protected:
    void InitKind();
    // Pixel spacing from an object, checked and completed from the field of view; the
    // original spacing follows. dicomdirOrder: the DICOMDIR record's order of reading.
    void ReadSpacing(CDcmObjectCommon* object, bool dicomdirOrder);
    // A spacing of 0 from the field of view's extent over the rows or columns.
    void ReadFieldOfView(CDcmObjectCommon* object);
    void ReadRescale(CDcmObjectCommon* object);
    void ReadWindowing(CDcmObjectCommon* object);
    void ReadDICOMDIRWindowing(CDcmObjectCommon* object);
    void ReadSliceThickness(CDcmObjectCommon* object);
    void ReadTableAndTilt(CDcmObjectCommon* object);
    // Object first, then the enhanced source; both texts go to the fill functions.
    void ReadGeometry(CDcmObjectCommon* object);
    void ReadDICOMDIRGeometry(CDcmObjectCommon* object);
    void ReadOphthalmicFrameLocation(CDcmObjectCommon* object, bool withSegment, LPCWSTR reader);
    void ReadAngleIncrements(CDcmObjectCommon* object);
    // The frame's Dimension Index Values and the organisation's pointers from an enhanced
    // header; true when they gave new texts to register.
    bool ReadDimensionIndex(CDcmObjectCommon* object);
    // Both spacings cleared when one is more than 20 times the other.
    void CheckSpacingRatio();
    // The spacing and windowing fields of the current form; the frame text is kept.
    void ReadCurrentForm(const CString& text, bool refresh);
    // Fields 4, 8 and 9 of the current form: spacing (row spacing first) and windowing, which
    // also become the originals.
    void ReadCalibrationFields(const CString& spacing, const CString& center, const CString& width, bool checkRatio);
    void ReadOlderForm(const CString& text, bool resetSpacing);
    // The overlay text's rules: true when the tag has one of that kind.
    bool PlainOverlayText(unsigned int tag, int fromHeader, CString& text, const CString& format);
    bool LabelledOverlayText(unsigned int tag, CString& text, const CString& format);
    bool FrameOverlayText(unsigned int tag, CString& text);
    bool HeaderOverlayText(unsigned int tag, CString& text, const CString& format, int& result);
    CString AngleText(bool primary);

    // What sorting a data unit reads of every frame, together at the start.
    CVDataInstanceInfo* m_pParentInstance = nullptr;
    int m_nFrameIndex = 0;
    int m_nFrameNumber = 1;
    BYTE m_nMainAxis = 2;
    CVPoint3D<double> m_position;
    std::vector<DWORD> m_frameOffsets;
    std::vector<DWORD> m_frameSizes;
    CVPoint2D<double> m_pixelSpace;
    double m_dRescaleSlope = 1.0;
    double m_dRescaleIntercept = 0.0;
    CLAsciiText m_strRescaleType;
    int m_nWindowCenter = 0;
    int m_nWindowWidth = 0;
    CVRareText m_strDimensionIndexPointers;
    CVRareText m_strDimensionIndexValues;
    int m_nTemporalPositionIndex = 0;
    int m_nStackID = 0;
    int m_nInStackPositionNumber = 0;
    CLAsciiText m_strFrameText;
    CVRareText m_strFrameTextEx;
    CVRareText m_strLoaderErrorMsg;
    mutable std::mutex m_loaderErrorLock;
    int m_nOriginalWindowCenter = 0;
    int m_nOriginalWindowWidth = 0;
    std::atomic<int> m_nLastNotifiedStep{0};
    std::atomic<DWORD> m_nDownloadedOffset{0};
    std::atomic<int> m_nProgressiveLoadingValue{-1};
    std::atomic<unsigned int> m_nProgressivePercent{0};
    CVVect4D m_rowDirection{0.0, 0.0, 0.0, 1.0};
    CVVect4D m_columnDirection{0.0, 0.0, 0.0, 1.0};
    CVVect4D m_normal{0.0, 0.0, 0.0, 1.0};
    double m_dDotProduct = 0.0;
    double m_dSliceThickness = 0.0;
    CVRareText m_strKVP;
    CVRareText m_strReconstructionDiameter;
    double m_dTableHeight = 0.0;
    double m_dGantryTilt = 0.0;
    CVRareText m_strPrimaryAngleIncrement;
    CVRareText m_strSecondaryAngleIncrement;
    int m_nErrorType = 0;
    int m_nFrameKind = 0;  // 0 ordinary, 1 split from an enhanced object, 2 a key-object copy
    std::atomic<unsigned int> m_nMemoryKey{0};
    std::vector<_DIMENSION_SORT> m_dimensionSorts;
    CVPoint2D<double> m_originalPixelSpace;
    int m_nViewed = 0;
    CVRareText m_strFrameAnnotation;
    int m_nWindowingUpdated = 0;
    int m_nCalibrationUpdated = 0;
    CVRareText m_strLaterality;
    int m_nHSM = 0;
    int m_nEnhanced = 0;
    std::unique_ptr<CVOphthalmicFrameLocation> m_pOphthalmicLocation;
    int m_nKOMarked = 0;
    int m_nKOState = 0;
    int m_nSubtract = 0;
};
