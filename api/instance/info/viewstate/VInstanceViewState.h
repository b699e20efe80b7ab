// An instance's viewing state: the current, original and archived rotation, flip, inversion and
// annotations, the presentation-state links, shutters, the image store and its lock.
#pragma once

#include "api/instance/info/record/VInstanceRecord.h"

class CORBANT_EXPORT CVInstanceViewState {
public:
    // Also the first file location.
    void SetLocalFullPath(CString path);
    // Links a presentation state (its index in the study) to a frame key, -1 for every frame:
    // 2 when added, 0 when it was linked already.
    int PutGSPSLink(int index, int frameKey);
    // count: the states linked under -1 and under the key; objects (room for count entries, or
    // null to ask the count) receives the study's objects, those under -1 first. 0 when no
    // link was ever put, else 2.
    int GetGSPSLink(int frameKey, CDcmObject** objects, int& count) const;
    // As GetImageData without waiting: null, and nothing held, when another thread holds the
    // store or there is none.
    CLImage* TryGetImageData();
    // Set while a frame of the instance is registered as in use with the memory manager.
    int IsInUse() const { return m_record.m_nInUse.load(); }
    void SetInUse(int inUse) { m_record.m_nInUse.store(inUse); }
    // A share of the store for a holder that may outlive the record (the loader's thread):
    // the store goes with its last holder.
    std::shared_ptr<CLImage> ShareImageData();
    // Frees the pixel memory of every frame through the memory manager; always 1.
    int UnloadImage();
    // Appends a frame modelled on frame 0 with its pixel record; always 1.
    int AddFrame4OldDB();
    void ClearDICOMShutter();
    void SetMeAsScoutOfSeries(CString seriesUID);
    void SetAnnotationNShutterUpdatedFlag(int flag) { m_record.m_nAnnotationUpdated = flag; }
    void SetRotateNFlipUpdatedFlag(int flag) { m_record.m_nRotateFlipUpdated = flag; }
    void SetInverseUpdatedFlag(int flag) { m_record.m_nInverseUpdated = flag; }
    // Resets the cached mammography type.
    void InitValue();
    int GetHeaderProcess() const { return m_record.m_nHeaderProcess; }

    // Current (Old) and archived (Original) viewing state.
    int GetOldRotate() const { return m_record.m_nOldRotate; }
    void SetOldRotate(int rotate) { m_record.m_nOldRotate = rotate; }
    int IsFirstFrameForEnhancedCTMR() const { return m_record.m_nFirstFrameOfEnhanced; }
    BYTE* GetHeaderForEnhancedCRMR() const { return m_record.m_enhancedHeader.get(); }
    int GetHeaderSizeForEnhancedCRMR() const { return m_record.m_nEnhancedHeaderSize; }
    CDcmObject* GetObjHeaderForEnhancedCRMR() const { return m_record.m_pEnhancedHeaderObject; }
    void SetObjHeaderForEnhancedCRMR(CDcmObject* header) { m_record.m_pEnhancedHeaderObject = header; }
    int GetOriginalRotate() const { return m_record.m_nOriginalRotate; }
    int GetOriginalFlip() const { return m_record.m_nOriginalFlip; }
    int GetOriginalInverse() const { return m_record.m_nOriginalInverse; }
    int GetOriginalHide() const { return m_record.m_nOriginalHide; }
    CString GetOriginalAnnotation() const { return m_record.ReadRare().m_strOriginalAnnotation; }
    int GetOldFlip() const { return m_record.m_nOldFlip; }
    void SetOldFlip(int flip) { m_record.m_nOldFlip = flip; }
    void SetOldFlip(int flip, int rotate)
    {
        m_record.m_nOldFlip = flip;
        m_record.m_nOldRotate = rotate;
    }
    int GetOldInverse() const { return m_record.m_nOldInverse; }
    void SetOldInverse(int inverse) { m_record.m_nOldInverse = inverse; }
    void SetOldHide(int hide) { m_record.m_nOldHide = hide; }
    int IsAnnotationNShutterUpdated() const { return m_record.m_nAnnotationUpdated; }
    int IsRotateNFlipUpdated() const { return m_record.m_nRotateFlipUpdated; }
    int IsInverseUpdated() const { return m_record.m_nInverseUpdated; }
    unsigned int GetActiveGSPSIndex() const { return m_record.m_nActiveGSPSIndex; }
    void SetActiveGSPSIndex(unsigned int index) { m_record.m_nActiveGSPSIndex = index; }
    void SetGSPSflag(int flag) { m_record.m_nGSPSFlag = flag; }
    CString GetDimensionUID() const { return m_record.ReadRare().m_strDimensionUID; }
    CString GetRetakeReason() const { return m_record.ReadRare().m_strRetakeReason; }
    void SetRetakeReason(CString reason) { m_record.WriteRare().m_strRetakeReason = reason; }
    // Points into the record's own text; valid while the text is not changed.
    LPCWSTR GetFrameOfReferenceUID() const { return m_record.m_strFrameOfReferenceUID.GetString(); }
    CString GetGantryAngle() const { return m_record.ReadRare().m_strGantryAngle; }
    int GetNumOfSpecialViewType() const { return static_cast<int>(m_record.m_specialViewTypes.size()); }
    CString GetPresentationIntentType() const { return m_record.ReadRare().m_strPresentationIntentType; }
    CString GetPatOri1() const { return m_record.ReadRare().m_strPatientOrientation1; }
    CString GetPatOri2() const { return m_record.ReadRare().m_strPatientOrientation2; }
    std::vector<int>* GetVolumePriority() const { return m_record.m_pVolumePriority.get(); }
    int GetRotate4Thumb() const { return m_record.m_nThumbRotate; }
    int GetFlip4Thumb() const { return m_record.m_nThumbFlip; }
    // The image store without its lock.
    CLImage* GetImageData3DWS() const { return m_record.m_pImage.get(); }
    void ReleaseImageData3DWS() {}

private:
    friend class CVDataInstanceInfo;
    // Built by the instance record over its own fields, for the length of a call.
    CVInstanceViewState(CVDataInstanceInfo& info, CVInstanceRecord& record) : m_info(info), m_record(record) {}

    CVDataInstanceInfo& m_info;
    CVInstanceRecord& m_record;
};
