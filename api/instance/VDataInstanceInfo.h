// The record of one instance of a series: its identity, frames and header store.
#pragma once

#include "api/framework/CorbantExport.h"
#include "base/CString.h"
#include "base/Types.h"
#include "xml/XMLDOMNode.h"

#include <memory>
#include <mutex>
#include <vector>

class CDcmObject;
class CLImage;
class CVDataFrameInfo;
class CVDataSeriesInfo;
class CVDataStudyInfo;

class CORBANT_EXPORT CVDataInstanceInfo {
public:
    CVDataInstanceInfo();
    // From a worklist "instance" element.
    CVDataInstanceInfo(int index, IXMLDOMNodePtr instanceNode, CVDataSeriesInfo* series, int openMode);
    // From a header read out of a file image; the caller frees the image after the call.
    CVDataInstanceInfo(int index, CDcmObject* header, unsigned char* fileImage, unsigned long length,
                       unsigned long headerEnd, CVDataSeriesInfo* series, int openType);
    // A reference instance of a key-object series (flag 1): the source's identity with only
    // the frames whose numbers are listed, in list order; numbers without a frame are skipped.
    CVDataInstanceInfo(CVDataInstanceInfo* source, CVDataSeriesInfo* series, int index, int keyObject,
                       const std::vector<int>* frameNumbers);
    CVDataInstanceInfo(const CVDataInstanceInfo&) = delete;
    CVDataInstanceInfo& operator=(const CVDataInstanceInfo&) = delete;
    virtual ~CVDataInstanceInfo();

    CVDataSeriesInfo* GetParentSeries() const { return m_pParentSeries; }
    CVDataStudyInfo* GetParentStudy() const { return m_pParentStudy; }
    void SetParentStudy(CVDataStudyInfo* study) { m_pParentStudy = study; }
    int GetInstanceIndex() const { return m_nIndex; }

    CString GetSOPInstanceUID() const { return m_strSOPInstanceUID; }
    CString GetSOPClassUID() const { return m_strSOPClassUID; }
    CString GetSOPInstanceUIDForEnhance() const { return m_strSOPInstanceUIDForEnhance; }
    CString GetInstanceKey() const { return m_strInstanceKey; }
    CString GetKOSOPInstanceUID() const { return m_strKOSOPInstanceUID; }
    CString GetConcateUID() const { return m_strConcateUID; }
    int GetFrameCount() const { return m_nFrameCount; }
    // cx the columns, cy the rows.
    SIZE GetImageSize() const { return SIZE{m_nColumns, m_nRows}; }
    void SetImageSize(SIZE size)
    {
        m_nColumns = size.cx;
        m_nRows = size.cy;
    }
    int GetInstanceNo() const { return m_nInstanceNo; }
    void SetInstanceNo(int number) { m_nInstanceNo = number; }
    int GetOrdinal() const { return m_nOrdinal; }
    void SetOrdinal(int ordinal) { m_nOrdinal = ordinal; }
    // Frames of the record that were viewed.
    int GetViewedFrameCount() const;
    int IsEnhancedCTMR() const { return m_nEnhanced; }
    CVDataFrameInfo* GetFrameInfo(int index) const;
    int IsInfoUpdatedFromHeader() const { return m_nInfoUpdatedFromHeader; }
    void SetInfoUpdatedFrameHeader(int updated) { m_nInfoUpdatedFromHeader = updated; }
    CString GetLocalFullPath() const { return m_strLocalFullPath; }

    // Horizontal, then vertical pixel aspect value; 1.
    int GetAspectRatio(double& horizontal, double& vertical) const
    {
        horizontal = m_dAspectHorizontal;
        vertical = m_dAspectVertical;
        return 1;
    }
    void SetAspectRatio(double horizontal, double vertical)
    {
        m_dAspectHorizontal = horizontal;
        m_dAspectVertical = vertical;
    }
    // The viewing state saved with the instance: rotation in degrees and horizontal flip.
    int GetOldRotate() const { return m_nRotation; }
    void SetOldRotate(int rotation) { m_nRotation = rotation; }
    int GetOldFlip() const { return m_nFlip; }
    void SetOldFlip(int flip) { m_nFlip = flip; }

    // Key-object references: 2 for a reference instance, 4 marks a key image.
    void SetKOState(int state) { m_nKOState = state; }
    int GetKOState() const { return m_nKOState; }
    int GetKOMarked() const { return m_nKOMarked; }
    void SetKOSeriesUID(CString uid) { m_strKOSeriesUID = uid; }
    CString GetKOSeriesUID() const { return m_strKOSeriesUID; }
    void SetKOInstanceKey(CString key) { m_strKOInstanceKey = key; }
    CString GetKOInstanceKey() const { return m_strKOInstanceKey; }
    void SetKOSOPInstanceUID(CString uid) { m_strKOSOPInstanceUID = uid; }
    void SetReferedFileLocation(CString location) { m_strReferedFileLocation = location; }
    CString GetReferedFileLocation() const { return m_strReferedFileLocation; }
    void SetReferedXMLLoginInfo(CString login) { m_strReferedXMLLoginInfo = login; }
    CString GetReferedXMLLoginInfo() const { return m_strReferedXMLLoginInfo; }
    // The file locations of the instance; the first one can be set.
    std::vector<CString>& GetFilePathList() { return m_filePaths; }
    int ParseFilePathInfo(CString fileLocation);
    int ParseLoginInfo(CString loginInfo);

    void SetInstanceInfo(CString sopInstanceUID, CString sopClassUID);
    void SetLocalFullPath(CString path) { m_strLocalFullPath = path; }
    // Both read the instance's identity, numbers, frames and positions from a header.
    int ParseDICOMInstanceInfo(CDcmObject* header);
    int ParseDICOMDIRInfo(CDcmObject* header);
    int RefreshInstanceInfo(IXMLDOMNodePtr instanceNode);
    // Appends the instance's viewing state under the series element.
    int WritePSInfo(IXMLDOMNodePtr seriesElement);
    int PutGSPSLink(int first, int second);
    void GetGSPSLink(int* first, int* second) const;

    // Locks the instance and returns its image store; ReleaseImageData unlocks it.
    CLImage* GetImageData();
    void ReleaseImageData();
    void UnloadImage();

private:
    void ReadInstanceNode(const IXMLDOMNodePtr& node);
    void ReadHeader(CDcmObject* header);
    void MakeFrames(int count);

    int m_nIndex = 0;
    CVDataSeriesInfo* m_pParentSeries = nullptr;
    CVDataStudyInfo* m_pParentStudy = nullptr;
    CString m_strSOPInstanceUID;
    CString m_strSOPClassUID;
    CString m_strSOPInstanceUIDForEnhance;
    CString m_strInstanceKey;
    CString m_strKOSOPInstanceUID;
    CString m_strConcateUID;
    CString m_strLocalFullPath;
    int m_nFrameCount = 1;
    int m_nColumns = 0;
    int m_nRows = 0;
    int m_nInstanceNo = 0;
    int m_nOrdinal = 1;
    int m_nEnhanced = 0;
    int m_nInfoUpdatedFromHeader = 0;
    int m_nGSPSLink[2] = {0, 0};
    int m_nKOState = 0;
    int m_nKOMarked = 0;
    double m_dAspectHorizontal = 1.0;
    double m_dAspectVertical = 1.0;
    int m_nRotation = 0;
    int m_nFlip = 0;
    CString m_strKOSeriesUID;
    CString m_strKOInstanceKey;
    CString m_strReferedFileLocation;
    CString m_strReferedXMLLoginInfo;
    CString m_strLoginInfo;
    std::vector<CString> m_filePaths;
    std::vector<std::unique_ptr<CVDataFrameInfo>> m_frames;
    std::unique_ptr<CLImage> m_pImage;
    std::recursive_mutex m_imageLock;
};
