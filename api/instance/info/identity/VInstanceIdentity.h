// An instance's identity: its UIDs, numbers, frames, links to its series and study, and the
// references of the key-object document that names it.
#pragma once

#include "api/instance/info/record/VInstanceRecord.h"

class CORBANT_EXPORT CVInstanceIdentity {
public:
    CVDataStudyInfo* GetParentStudy() const { return m_record.m_pParentStudy; }
    void SetParentStudy(CVDataStudyInfo* study) { m_record.m_pParentStudy = study; }
    CString GetSOPClassUID() const { return m_record.m_strSOPClassUID; }
    CString GetSOPInstanceUIDForEnhance() const { return m_record.EnhanceUID(); }
    CString GetKOSOPInstanceUID() const { return m_record.ReadRare().m_strKOSOPInstanceUID; }
    CString GetConcateUID() const { return m_record.ReadRare().m_strConcateUID; }
    // The frames the file's pixel data holds, once the loader has found them: a Number of
    // Frames past it is a claim, and the frame count never exceeds it.
    void SetFramesHeld(int held);
    void SetImageSize(SIZE size)
    {
        m_record.m_nColumns = size.cx;
        m_record.m_nRows = size.cy;
    }
    void SetInstanceNo(int number)
    {
        m_record.m_nInstanceNo = number;
        m_record.KeysChanged();
    }
    int GetOrdinal() const { return m_record.m_nOrdinal; }
    void SetOrdinal(int ordinal) { m_record.m_nOrdinal = ordinal; }
    // Frames of the record that were viewed.
    int GetViewedFrameCount() const;
    int IsEnhancedCTMR() const { return m_record.m_nEnhanced; }
    int IsInfoUpdatedFromHeader() const { return m_record.m_nInfoUpdatedFromHeader; }
    void SetInfoUpdatedFrameHeader(int updated) { m_record.m_nInfoUpdatedFromHeader = updated; }
    CString GetLocalFullPath() const { return m_record.m_strLocalFullPath; }

    // Key-object references: 2 for a reference instance, 4 marks a key image.
    void SetKOState(int state) { m_record.m_nKOState = state; }
    int GetKOMarked() const { return m_record.m_nKOMarked; }
    void SetKOSeriesUID(CString uid) { m_record.WriteRare().m_strKOSeriesUID = uid; }
    void SetKOInstanceKey(CString key) { m_record.WriteRare().m_strKOInstanceKey = key; }
    void SetKOSOPInstanceUID(CString uid) { m_record.WriteRare().m_strKOSOPInstanceUID = uid; }
    void SetReferedFileLocation(CString location) { m_record.WriteRare().m_strReferedFileLocation = location; }
    CString GetReferedFileLocation() const { return m_record.ReadRare().m_strReferedFileLocation; }
    // The logins of the key-object document that refers to this instance, shared with it.
    void SetReferedShareLogins(const std::vector<std::shared_ptr<const CVShareLogin>>& logins)
    {
        m_record.m_referedLogins = logins;
    }
    const std::vector<std::shared_ptr<const CVShareLogin>>& GetReferedShareLogins() const
    {
        return m_record.m_referedLogins;
    }
    // The file locations of the instance; the first one can be set.
    std::vector<CString>& GetFilePathList() { return m_record.m_filePaths; }

    // What the split of an enhanced CT or MR object sets on the record of its frame
    // frameIndex: one frame selected, the enhanced flags and the per-frame object UID.
    void MarkAsEnhancedFrame(int frameIndex);
    void SetInstanceInfo(CString sopInstanceUID, CString sopClassUID);
    void SetVirtualSeriesInfo(CVDataSeriesInfo* series) { m_record.m_pVirtualSeries = series; }
    void SetInstanceIndex(int index) { m_record.m_nIndex = index; }
    CString GetImageInfo() const { return m_record.m_strImageInfo; }
    CString GetLoginInfo() const { return m_record.ReadRare().m_strLoginInfo; }
    CString GetLocalPath() const { return m_record.ReadRare().m_strLocalPath; }
    CString GetCurDimUID() const { return m_record.ReadRare().m_strCurDimUID; }
    void SetCurDimUID(CString uid) { m_record.WriteRare().m_strCurDimUID = uid; }
    CString GetImageTime() const { return m_record.m_strImageTime; }
    CString GetEchoTime() const { return m_record.ReadRare().m_strEchoTime; }
    // Null outside the list.
    const CVShareLogin* GetShareLogin(int location) const;
    // x horizontal, y vertical.
    CVPoint2D<double> GetAspectRatio() const
    {
        return CVPoint2D<double>{m_record.m_dAspectHorizontal, m_record.m_dAspectVertical};
    }
    int GetAspectRatio(double& horizontal, double& vertical) const;
    // Takes a copy of the bytes.
    void SetHeaderForEnhancedCRMR(const BYTE* bytes, int size);
    void GetTomoSlabRange(int& first, int& last) const;
    void SetTomoSlabRange(int first, int last);
    CString GetSpecialViewType(int index) const;

    // Raw bytes of one frame.
    unsigned long CalculateImageSize() const;
    // count frame records anew, each with its pixel record.
    void MakeFrames(int count);

private:
    // A pixel record for the frame with its data key and sizes.
    std::unique_ptr<CLData> NewPixelRecord(int frameIndex) const;

    friend class CVDataInstanceInfo;
    // They make frames and their pixel records.
    friend class CVInstanceReaders;
    friend class CVInstanceViewState;
    using RareTexts = CVInstanceRecord::RareTexts;
    // Built by the instance record over its own fields, for the length of a call.
    CVInstanceIdentity(CVDataInstanceInfo& info, CVInstanceRecord& record) : m_info(info), m_record(record) {}

    CVDataInstanceInfo& m_info;
    CVInstanceRecord& m_record;
};
