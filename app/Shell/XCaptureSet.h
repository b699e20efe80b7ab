// A capture set of the shell's capture manager as far as the viewer's image captures use it:
// each image a secondary-capture file of the program's own in the capture folder.
#pragma once

#include "Shell/XCaptureThumbnails.h"
#include "api/host/IXCaptureManager.h"
#include "base/CString.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

class CxDcmMaker;

class CXCaptureSet : public IXCaptureSet {
public:
    // The manager's registered windows repaint when captures come or go; it may be null.
    CXCaptureSet(CString name, CString folder, int seriesNumber, IXCaptureManager* manager = nullptr);
    ~CXCaptureSet() override;
    // Frames of a multi-frame capture collect until the last; a frame count of 1 (index -1)
    // is a single capture.
    int AddCaptureFrame(CString name, CDcmObject* source, void* settings, _FRAME_INFO* frame, unsigned char* pixels,
                        int shown, int ignored, int totalFrames, int frameIndex, int cineRate, int restart) override;
    // As AddCaptureFrame, the capture tagged and its rescale the identity only when asked; a
    // capture of many frames begins at frame 0. Signed 16-bit frames are kept unsigned (the
    // multi-frame word class takes no others) with the rescale intercept moved to match, so
    // that the modality values stay the same.
    int AddTaggedCaptureFrame(CString name, CDcmObject* source, void* settings, _FRAME_INFO* frame,
                              unsigned char* pixels, int shown, int ignored, int totalFrames, int frameIndex,
                              const CaptureTag* tag, int identityRescale) override;
    // Bits stored become 16 for a 16-bit object, which is then described as a capture.
    int AddCaptureObject(CString name, CDcmObject* object, _FRAME_INFO* frame, int shown,
                         const CaptureTag* tag) override;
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
    std::unique_ptr<CaptureTag> GetCaptureTag(int index) override;
    int SetItemText(int index, const wchar_t* text) override;
    const wchar_t* GetItemText(int index) override;
    int SetItemValue(int index, int value) override;
    int GetItemValue(int index) override;

private:
    struct Image {
        CString label;
        CString path;
        CString instanceUid;
        CString patientId, patientName, modality, studyDate;
        int frames = 1;
        void* first = nullptr;
        const wchar_t* text = nullptr;
        int value = -1;
        std::optional<CaptureTag> tag;
    };
    // How the finished object is described: the untagged captures name their series and
    // cine rate, the tagged ones leave both to the source.
    struct Finish {
        bool identityRescale = true;
        bool tagged = false;
        int cineRate = 0;
    };
    // Writes the object as the set's next file; 1 when written.
    int Keep(const CString& label, CDcmObject& object, int frames = 1);
    // Every capture of one study in this set shares one series: the first capture's UID, and the
    // number the study's next new series took when it was made.
    void ShareSeries(CDcmObject& object);
    bool HasItem(int index) const { return index >= 0 && static_cast<size_t>(index) < m_images.size(); }
    int AddSingleFrame(const CString& label, CDcmObject* source, void* settings, _FRAME_INFO& record,
                       unsigned char* pixels, bool identityRescale);
    // One frame of a single (index -1) or multi-frame capture; begins starts a new maker.
    int AddFrameOf(const CString& name, CDcmObject* source, void* settings, const _FRAME_INFO* frame,
                   unsigned char* pixels, int totalFrames, int frameIndex, bool begins, const Finish& finish);
    // A new maker for the frames that follow, described by the record; false when it cannot start.
    bool BeginMultiFrame(CDcmObject* source, void* settings, _FRAME_INFO record);
    // A copy of the frame to the maker; false for a frame that does not fit the first.
    bool TakeFrame(const _FRAME_INFO& record, const unsigned char* pixels);
    int FinishMultiFrame(const CString& name, int totalFrames, const Finish& finish);

    void Changed();

    CString m_name;
    CString m_folder;
    IXCaptureManager* m_manager;
    CXCaptureThumbnails m_thumbnails;
    // The study's next free series number when the set was made.
    int m_seriesNumber;
    std::vector<Image> m_images;
    struct SharedSeries {
        CString uid;
        CString number;
    };
    std::map<CString, SharedSeries> m_seriesByStudy;
    std::unique_ptr<CxDcmMaker> m_pMaker;
    size_t m_nFrameBytes = 0;
    bool m_bShiftedFrames = false;  // signed frames of the capture under way kept unsigned
    bool m_bInvertedFrames = false;  // MONOCHROME1 frames of the capture under way turned over
    int m_nBitsAllocated = 8;
    int m_nBitsStored = 8;
    std::optional<CaptureTag> m_tag;
};
