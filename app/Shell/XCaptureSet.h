// A capture set of the shell's capture manager as far as the viewer's image captures use it:
// each image a secondary-capture file of the program's own in the capture folder.
#pragma once

#include "Shell/XCaptureThumbnails.h"
#include "api/host/IXCaptureManager.h"
#include "base/CString.h"

#include <map>
#include <memory>
#include <vector>

class CxDcmMaker;

class CXCaptureSet : public IXCaptureSet {
public:
    // The manager's registered windows repaint when captures come or go; it may be null.
    CXCaptureSet(CString name, CString folder, int seriesNumber, IXCaptureManager* manager = nullptr);
    ~CXCaptureSet() override;
    // Frames of a multi-frame capture collect until the last; a frame count of 1 (index -1)
    // is a single capture. Rows times columns odd: the last row is left out.
    int AddCaptureFrame(CString name, CDcmObject* source, void* settings, _FRAME_INFO* frame, unsigned char* pixels,
                        int shown, int ignored, int totalFrames, int frameIndex, int cineRate, int restart) override;
    CString GetInstanceUID(int index) override;
    // The capture's patient ID, patient's name, modality and study date; nothing outside the set.
    void GetPatientInfo(int index, CString& patientID, CString& patientName, CString& modality,
                        CString& studyDate) override;
    int GetFrameCount(int index) override;
    CXCaptureSet(const CXCaptureSet&) = delete;
    CXCaptureSet& operator=(const CXCaptureSet&) = delete;

    CString GetName() override { return m_name; }
    int AddImage(CString label, CDcmObject* attributes, const _CAPTURE_IMAGE_HEADER& header,
                 const unsigned char* pixels) override;
    int AddCapturedImage(CString label, CDcmObject* header, void* settings, _FRAME_INFO* record, unsigned char* pixels,
                         int shown, int unused, int totalFrames, int frameIndex, int cineRate, int applyLut) override;
    int AddCapturedDicom(CString label, CDcmObject* object, void* settings, _FRAME_INFO* record, int unused, int shown,
                         int unused2, int totalFrames, int frameIndex, int cineRate) override;
    CString GetImageFilePath(int index) override;
    int GetImageCount() override { return static_cast<int>(m_images.size()); }
    int RemoveImage(int index) override;
    int SetImageValues(int index, void* first, int second) override;
    CImageList* GetImageList(int size) override;
    int SetItemData(int index, void* value) override;
    void* GetItemData(int index) override;
    int RemoveCapture(int index) override;
    void RemoveAll() override;

private:
    struct Image {
        CString label;
        CString path;
        CString instanceUid;
        CString patientId, patientName, modality, studyDate;
        int frames = 1;
        void* first = nullptr;
        int second = 0;
    };
    // Writes the object as the set's next file; 1 when written.
    int Keep(const CString& label, CDcmObject& object, int frames = 1);
    // Every capture of one study in this set shares one series: the first capture's UID.
    void ShareSeries(CDcmObject& object);
    int FinishMultiFrame(const CString& name, int totalFrames, int cineRate);

    void Changed();

    CString m_name;
    CString m_folder;
    IXCaptureManager* m_manager;
    CXCaptureThumbnails m_thumbnails;
    int m_seriesNumber;
    std::vector<Image> m_images;
    std::map<CString, CString> m_seriesByStudy;
    std::unique_ptr<CxDcmMaker> m_pMaker;
    size_t m_nFrameBytes = 0;
};
