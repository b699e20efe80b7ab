// The host's screen-capture manager (global object 1006), as far as the view windows ask it.
#pragma once

#include "base/CString.h"

#include <memory>
#include <optional>
#include <vector>

class CDcmObject;
class CImageList;
class CWnd;
struct _FRAME_INFO;

// The pixel description of an image handed to a capture set.
struct _CAPTURE_IMAGE_HEADER {
    int SamplesPerPixel = 3;
    CString PhotometricInterpretation = L"RGB";
    int BitsAllocated = 8;
    int BitsStored = 8;
    int PixelRepresentation = 0;
    int Width = 0;
    int Height = 0;
};

// What the caller notes about a capture: a first number and a kind; a capture of kind 11 also
// carries a further number. Copies are whole.
struct CaptureTag {
    int first = 0;
    int kind = 0;
    std::optional<int> further;
};

// One named set of captured images of the capture manager.
class IXCaptureSet {
public:
    virtual ~IXCaptureSet() = default;
    virtual CString GetName() = 0;
    // Adds a secondary-capture image: its attributes (the set copies what it keeps), the pixel
    // description and the pixels, rows from the top, samples interleaved; 0 when not added.
    virtual int AddImage(CString label, CDcmObject* attributes, const _CAPTURE_IMAGE_HEADER& header,
                         const unsigned char* pixels) = 0;

    // The captures of the set: each a secondary-capture file with thumbnails of 100, 120 and
    // 160 pixels. Indexes outside the set read as empty values (0 frames).
    virtual int GetCount() { return GetImageCount(); }
    // The 120- or 160-pixel list for those sizes, the 100-pixel list for any other; image i is
    // capture i. The set keeps the list.
    virtual CImageList* GetImageList(int /*size*/) { return nullptr; }
    virtual CString GetFilePath(int index) { return GetImageFilePath(index); }
    virtual CString GetInstanceUID(int /*index*/) { return CString(); }
    virtual int GetFrameCount(int /*index*/) { return 0; }
    virtual void GetPatientInfo(int /*index*/, CString& /*patientID*/, CString& /*patientName*/,
                                CString& /*modality*/, CString& /*studyDate*/)
    {
    }
    // A value kept with a capture (the data unit of a presentation capture); 0 outside the set.
    virtual int SetItemData(int /*index*/, void* /*value*/) { return 0; }
    virtual void* GetItemData(int /*index*/) { return nullptr; }
    // Deletes the capture's file and thumbnails and repaints the registered windows; 1.
    virtual int RemoveCapture(int index) { return RemoveImage(index); }
    // Every capture, the last first; the registered windows repaint.
    virtual void RemoveAll() {}
    // Captures are kept as they are added: 1.
    virtual int CommitCaptures() { return 1; }
    // A copy of the capture's tag for the caller; null outside the set or for an untagged capture.
    virtual std::unique_ptr<CaptureTag> GetCaptureTag(int /*index*/) { return nullptr; }
    // A text the caller owns and keeps alive, and a number, kept with a capture: 1, or 0 outside
    // the set. Unset or outside the set they read as an empty text and -1.
    virtual int SetItemText(int /*index*/, const wchar_t* /*text*/) { return 0; }
    virtual const wchar_t* GetItemText(int /*index*/) { return L""; }
    virtual int SetItemValue(int /*index*/, int /*value*/) { return 0; }
    virtual int GetItemValue(int /*index*/) { return -1; }
    // A secondary capture made from pixels that the record describes (rows from the top,
    // samples interleaved) and the attributes of header; 1 when kept, 0 otherwise.
    virtual int AddCapturedImage(CString /*label*/, CDcmObject* /*header*/, void* /*settings*/,
                                 _FRAME_INFO* /*record*/, unsigned char* /*pixels*/, int /*shown*/, int /*unused*/,
                                 int /*totalFrames*/, int /*frameIndex*/, int /*cineRate*/, int /*applyLut*/)
    {
        return 0;
    }
    // One frame of a capture made from the source object's attributes: frame index -1 a
    // single-frame capture, else frame index of total frames, the capture written after the
    // last one; cineRate goes into the finished object, restart begins a new capture at any
    // frame. The pixels stay the caller's. 1 when the frame was taken, 0 otherwise. The
    // default takes single frames only, as AddCapturedImage.
    virtual int AddCaptureFrame(CString name, CDcmObject* source, void* settings, _FRAME_INFO* frame,
                                unsigned char* pixels, int shown, int /*ignored*/, int totalFrames, int frameIndex,
                                int cineRate, int /*restart*/)
    {
        return frameIndex == -1 ? AddCapturedImage(name, source, settings, frame, pixels, shown, 0, totalFrames,
                                                   frameIndex, cineRate, 1)
                                : 0;
    }
    // The same with a capture tag kept with the capture in place of the cine rate (the set keeps
    // a copy), and the identity rescale written only when identityRescale is set; a capture
    // begins at frame 0 only.
    virtual int AddTaggedCaptureFrame(CString name, CDcmObject* source, void* settings, _FRAME_INFO* frame,
                                      unsigned char* pixels, int shown, int /*ignored*/, int totalFrames,
                                      int frameIndex, const CaptureTag* /*tag*/, int /*identityRescale*/)
    {
        return frameIndex == -1 ? AddCapturedImage(name, source, settings, frame, pixels, shown, 0, totalFrames,
                                                   frameIndex, 0, 1)
                                : 0;
    }
    // An object the caller made, kept as a capture of the set's series with a copy of the tag
    // (none for a null tag); the frame description is not used. 1 when kept, 0 otherwise.
    virtual int AddCaptureObject(CString /*name*/, CDcmObject* /*object*/, _FRAME_INFO* /*frame*/, int /*shown*/,
                                 const CaptureTag* /*tag*/)
    {
        return 0;
    }
    // A secondary capture of a DICOM object as it stands; 1 when kept, 0 otherwise.
    virtual int AddCapturedDicom(CString /*label*/, CDcmObject* /*object*/, void* /*settings*/,
                                 _FRAME_INFO* /*record*/, int /*unused*/, int /*shown*/, int /*unused2*/,
                                 int /*totalFrames*/, int /*frameIndex*/, int /*cineRate*/)
    {
        return 0;
    }
    // The file of the image at index; empty outside the set.
    virtual CString GetImageFilePath(int /*index*/) { return CString(); }
    virtual int GetImageCount() { return 0; }
    // Deletes the image's file and its entry; 0 outside the set.
    virtual int RemoveImage(int /*index*/) { return 0; }
    // The two values the set keeps with an image; 0 outside the set.
    virtual int SetImageValues(int /*index*/, void* /*first*/, int /*second*/) { return 0; }
};

class IXCaptureManager {
public:
    virtual ~IXCaptureManager() = default;
    // Whether the manager takes captures of the named capture function.
    virtual bool IsAcceptableFunction(const CString& name) = 0;
    // Makes the capture set of that study the current one.
    virtual int SelectCaptureSet(CString /*studyUID*/) { return 0; }
    // The capture set of the study, made with that next series number when the study has none
    // yet; null for an empty UID.
    virtual void* AddCaptureSet(CString /*studyUID*/, int /*nextSeriesNumber*/) { return nullptr; }
    // The set new captures go to; null when there is none.
    virtual IXCaptureSet* GetCurrentSet() { return nullptr; }
    virtual IXCaptureSet* GetSet(CString /*name*/) { return nullptr; }
    virtual int SetCurrentSet(CString /*name*/) { return 0; }

    // The index of the named set; "Presentation" (any case) is made when missing; -1 otherwise.
    virtual int FindCaptureSet(CString /*name*/) { return -1; }
    // 1 when the set was removed with its captures, 0 when there is none.
    virtual int RemoveCaptureSet(CString /*name*/) { return 0; }
    // Every set but "Presentation", with their captures; the count of presentation captures
    // left (the capture folder's files are deleted when there are none).
    virtual int RemoveAllCaptureSets() { return 0; }
    // Windows repainted when captures change; 0 for null or a window registered already.
    virtual int RegisterWindow(CWnd* /*window*/) { return 0; }
    // 1 when the window was registered and is forgotten.
    virtual int UnregisterWindow(CWnd* /*window*/) { return 0; }
    virtual void RedrawWindows() {}
    // The same list of windows under the names the dialogs over a capture set use.
    int AddNotifyWnd(CWnd* window) { return RegisterWindow(window); }
    int RemoveNotifyWnd(CWnd* window) { return UnregisterWindow(window); }
    // The capture set of the key (a study UID, or "Presentation"), made when missing; null for
    // an empty key.
    virtual IXCaptureSet* GetCaptureSet(CString key) { return key.IsEmpty() ? nullptr : GetSet(key); }
    // The current capture set; null when there is none.
    virtual IXCaptureSet* GetCurrentCaptureSet() { return GetCurrentSet(); }
    // The files of the study's captures first to last (both included, clipped to the set); empty
    // when the study has no capture set. No set is made.
    virtual std::vector<CString> GetCaptureFiles(CString /*studyUID*/, int /*first*/, int /*last*/) { return {}; }
};
