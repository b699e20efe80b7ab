// An instance's viewing state: the current, original and archived rotation, flip, inversion and
// annotations, the presentation-state links, shutters, the image store and its lock.
#pragma once

#include "api/instance/info/attributes/VInstanceAttributes.h"

class CORBANT_EXPORT CVInstanceViewState : public CVInstanceAttributes {
public:
    using CVInstanceAttributes::CVInstanceAttributes;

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
    int IsInUse() const { return m_nInUse.load(); }
    void SetInUse(int inUse) { m_nInUse.store(inUse); }
    // A share of the store for a holder that may outlive the record (the loader's thread):
    // the store goes with its last holder.
    std::shared_ptr<CLImage> ShareImageData();
    // Frees the pixel memory of every frame through the memory manager; always 1.
    int UnloadImage();
    // Appends a frame modelled on frame 0 with its pixel record; always 1.
    int AddFrame4OldDB();
    void ClearDICOMShutter();
    void SetMeAsScoutOfSeries(CString seriesUID);
    void SetAnnotationNShutterUpdatedFlag(int flag) { m_nAnnotationUpdated = flag; }
    void SetRotateNFlipUpdatedFlag(int flag) { m_nRotateFlipUpdated = flag; }
    void SetInverseUpdatedFlag(int flag) { m_nInverseUpdated = flag; }
    // Resets the cached mammography type.
    void InitValue();
    int GetHeaderProcess() const { return m_nHeaderProcess; }

    // Current (Old) and archived (Original) viewing state.
    int GetOldRotate() const { return m_nOldRotate; }
    void SetOldRotate(int rotate) { m_nOldRotate = rotate; }
    int IsFirstFrameForEnhancedCTMR() const { return m_nFirstFrameOfEnhanced; }
    BYTE* GetHeaderForEnhancedCRMR() const { return m_enhancedHeader.get(); }
    int GetHeaderSizeForEnhancedCRMR() const { return m_nEnhancedHeaderSize; }
    CDcmObject* GetObjHeaderForEnhancedCRMR() const { return m_pEnhancedHeaderObject; }
    void SetObjHeaderForEnhancedCRMR(CDcmObject* header) { m_pEnhancedHeaderObject = header; }
    int GetOriginalRotate() const { return m_nOriginalRotate; }
    int GetOriginalFlip() const { return m_nOriginalFlip; }
    int GetOriginalInverse() const { return m_nOriginalInverse; }
    int GetOriginalHide() const { return m_nOriginalHide; }
    CString GetOriginalAnnotation() const { return ReadRare().m_strOriginalAnnotation; }
    int GetOldFlip() const { return m_nOldFlip; }
    void SetOldFlip(int flip) { m_nOldFlip = flip; }
    void SetOldFlip(int flip, int rotate)
    {
        m_nOldFlip = flip;
        m_nOldRotate = rotate;
    }
    int GetOldInverse() const { return m_nOldInverse; }
    void SetOldInverse(int inverse) { m_nOldInverse = inverse; }
    void SetOldHide(int hide) { m_nOldHide = hide; }
    int IsAnnotationNShutterUpdated() const { return m_nAnnotationUpdated; }
    int IsRotateNFlipUpdated() const { return m_nRotateFlipUpdated; }
    int IsInverseUpdated() const { return m_nInverseUpdated; }
    unsigned int GetActiveGSPSIndex() const { return m_nActiveGSPSIndex; }
    void SetActiveGSPSIndex(unsigned int index) { m_nActiveGSPSIndex = index; }
    void SetGSPSflag(int flag) { m_nGSPSFlag = flag; }
    CString GetDimensionUID() const { return ReadRare().m_strDimensionUID; }
    CString GetRetakeReason() const { return ReadRare().m_strRetakeReason; }
    void SetRetakeReason(CString reason) { WriteRare().m_strRetakeReason = reason; }
    // Points into the record's own text; valid while the text is not changed.
    LPCWSTR GetFrameOfReferenceUID() const { return m_strFrameOfReferenceUID.GetString(); }
    CString GetGantryAngle() const { return ReadRare().m_strGantryAngle; }
    int GetNumOfSpecialViewType() const { return static_cast<int>(m_specialViewTypes.size()); }
    CString GetPresentationIntentType() const { return ReadRare().m_strPresentationIntentType; }
    CString GetPatOri1() const { return ReadRare().m_strPatientOrientation1; }
    CString GetPatOri2() const { return ReadRare().m_strPatientOrientation2; }
    std::vector<int>* GetVolumePriority() const { return m_pVolumePriority.get(); }
    int GetRotate4Thumb() const { return m_nThumbRotate; }
    int GetFlip4Thumb() const { return m_nThumbFlip; }
    // The image store without its lock.
    CLImage* GetImageData3DWS() const { return m_pImage.get(); }
    void ReleaseImageData3DWS() {}
};
