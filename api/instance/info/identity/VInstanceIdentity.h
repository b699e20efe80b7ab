// An instance's identity: its UIDs, numbers, frames, links to its series and study, and the
// references of the key-object document that names it.
#pragma once

#include "api/instance/info/record/VInstanceRecord.h"

class CORBANT_EXPORT CVInstanceIdentity : public CVInstanceRecord {
public:
    using CVInstanceRecord::CVInstanceRecord;

    CVDataStudyInfo* GetParentStudy() const { return m_pParentStudy; }
    void SetParentStudy(CVDataStudyInfo* study) { m_pParentStudy = study; }
    CString GetSOPClassUID() const { return m_strSOPClassUID; }
    CString GetSOPInstanceUIDForEnhance() const { return EnhanceUID(); }
    CString GetKOSOPInstanceUID() const { return ReadRare().m_strKOSOPInstanceUID; }
    CString GetConcateUID() const { return ReadRare().m_strConcateUID; }
    // The frames the file's pixel data holds, once the loader has found them: a Number of
    // Frames past it is a claim, and the frame count never exceeds it.
    void SetFramesHeld(int held);
    void SetImageSize(SIZE size)
    {
        m_nColumns = size.cx;
        m_nRows = size.cy;
    }
    void SetInstanceNo(int number)
    {
        m_nInstanceNo = number;
        KeysChanged();
    }
    int GetOrdinal() const { return m_nOrdinal; }
    void SetOrdinal(int ordinal) { m_nOrdinal = ordinal; }
    // Frames of the record that were viewed.
    int GetViewedFrameCount() const;
    int IsEnhancedCTMR() const { return m_nEnhanced; }
    int IsInfoUpdatedFromHeader() const { return m_nInfoUpdatedFromHeader; }
    void SetInfoUpdatedFrameHeader(int updated) { m_nInfoUpdatedFromHeader = updated; }
    CString GetLocalFullPath() const { return m_strLocalFullPath; }

    // Key-object references: 2 for a reference instance, 4 marks a key image.
    void SetKOState(int state) { m_nKOState = state; }
    int GetKOMarked() const { return m_nKOMarked; }
    void SetKOSeriesUID(CString uid) { WriteRare().m_strKOSeriesUID = uid; }
    void SetKOInstanceKey(CString key) { WriteRare().m_strKOInstanceKey = key; }
    void SetKOSOPInstanceUID(CString uid) { WriteRare().m_strKOSOPInstanceUID = uid; }
    void SetReferedFileLocation(CString location) { WriteRare().m_strReferedFileLocation = location; }
    CString GetReferedFileLocation() const { return ReadRare().m_strReferedFileLocation; }
    // The logins of the key-object document that refers to this instance, shared with it.
    void SetReferedShareLogins(const std::vector<std::shared_ptr<const CVShareLogin>>& logins)
    {
        m_referedLogins = logins;
    }
    const std::vector<std::shared_ptr<const CVShareLogin>>& GetReferedShareLogins() const { return m_referedLogins; }
    // The file locations of the instance; the first one can be set.
    std::vector<CString>& GetFilePathList() { return m_filePaths; }

    void SetInstanceInfo(CString sopInstanceUID, CString sopClassUID);
    void SetVirtualSeriesInfo(CVDataSeriesInfo* series) { m_pVirtualSeries = series; }
    void SetInstanceIndex(int index) { m_nIndex = index; }
    CString GetImageInfo() const { return m_strImageInfo; }
    CString GetLoginInfo() const { return ReadRare().m_strLoginInfo; }
    CString GetLocalPath() const { return ReadRare().m_strLocalPath; }
    CString GetCurDimUID() const { return ReadRare().m_strCurDimUID; }
    void SetCurDimUID(CString uid) { WriteRare().m_strCurDimUID = uid; }
    CString GetImageTime() const { return m_strImageTime; }
    CString GetEchoTime() const { return ReadRare().m_strEchoTime; }
    // Null outside the list.
    const CVShareLogin* GetShareLogin(int location) const;
    // x horizontal, y vertical.
    CVPoint2D<double> GetAspectRatio() const { return CVPoint2D<double>{m_dAspectHorizontal, m_dAspectVertical}; }
    int GetAspectRatio(double& horizontal, double& vertical) const;
    // Takes a copy of the bytes.
    void SetHeaderForEnhancedCRMR(const BYTE* bytes, int size);
    void GetTomoSlabRange(int& first, int& last) const;
    void SetTomoSlabRange(int first, int last);
    CString GetSpecialViewType(int index) const;

protected:
    // A pixel record for the frame with its data key and sizes.
    std::unique_ptr<CLData> NewPixelRecord(int frameIndex) const;
    // Raw bytes of one frame.
    unsigned long CalculateImageSize() const;
    void MakeFrames(int count);
};
