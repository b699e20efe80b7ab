// The display state of one image of a 2D view: instance and frame, zoom, pan, fit, spacing,
// rotation and flip, filter, inversion, hiding, the presentation state and the sub-parameters,
// read and changed by packed parameter id. Its parameter set owns it and is its root; a SET
// that the image handles is told to the set's observers while the image is on the page.
#pragma once

#include "Ostrel/LAsciiText.h"
#include "api/render2d/VParam2D.h"

#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

class CDcmObject;
class CVDataInstanceInfo;
struct _DICOM_SHUTTER;
class CV2DParamSet;
class CXGSPSInfo;
class CVDataUnit;

class CV2DParam : public CVParam2D {
public:
    explicit CV2DParam(int index);
    // The state as an assignment copies it (operator=).
    CV2DParam(const CV2DParam& source);
    ~CV2DParam() override;

    int GetParam(std::uint64_t id, void* value, void* extra) override;
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    // A parameter that shares the pixel buffer and the byte mask.
    IVParameter* Duplicate() override;
    int CopyParam(CVParameter* source) override { return 2; }
    CVParameter& operator=(const CVParameter& source) override;
    int SetCommonImageAttribute(_IMAGE_COMMON& image) override;
    using CVParam2D::Reset;
    // Kind 0 new image, 1 refit, 2 the image's stored state; -1 without the data records.
    int Reset(int notify, int kind) override;
    int Get2DPropertyFitToShutter() override;
    int Get2DPropertyVOIOnOff() override;
    // Zoom and pan that show the display area (or the fit area) in the view rectangle; 0.
    int SetPosition(RECT* rect, int flag) override;

    // The display state into the study records and back; 0 without them.
    int UpdatePSToData();
    int UpdateFromData();
    // 2, 0 for a state without a toggle, -1 without records.
    int ToggleKOSelection(int flag);
    // Fills a presentation-state record of the image as shown with its annotations; 2, -1
    // without a data unit or the user's id.
    int SaveAsGSPS(CXGSPSInfo* record);
    // The XML form: one child element per value under the node (V2DParamForms.cpp).
    int SaveParam(void* node) override;
    int LoadParam(void* node) override;
    // The element stream (V2DParamStream.cpp); loading answers the tag after the parameter.
    int SaveParam(CVPresentationStateAgent* agent) override;
    int LoadParam(CVPresentationStateAgent* agent) override;
    int HasAnnotations() const;
    void UpdateElapsedTime();
    void SetSelected(int flag) { m_selected = flag; }
    void SetImageKey(const CString& sopInstanceUID, int frame);
    // True when the image is the one of that instance and frame.
    bool HasImageKey(const CString& sopInstanceUID, int frame) const;
    CString GetSOPInstanceUID() const;
    int GetFrameIndex() const { return m_frameIndex; }
    // The frame whose pixels the image holds; -1 for none.
    int GetPixelsFrame() const { return m_pixelsFrame; }
    int GetFrameCount() const { return m_frameCount; }
    int GetImageIndex() { return GetComponentID(); }
    // 1 when the image's stored samples are signed.
    int GetPixelRepresentation() const { return m_pixelRepresentation; }

    // The presentation states the data unit links to the image and frame, into objects when
    // given (room for the count); the count.
    int LinkedPresentationStates(std::vector<CDcmObject*>* objects);

protected:
    // The image's size and pixel form as the new-image step sets them.
    void SetImageGeometry(int width, int height, int bytesPerPixel);

private:
    // The ids that hand out a buffer in place, or copy it, outside the parameter lock.
    int GetPixels(unsigned int id, void* value, void* extra);
    int ReleasePixels();
    int ReleaseByteMask();
    int SetSubtractionMask(const int* on, const int* framesInMask);
    int GetOwn(unsigned int id, std::uint64_t packed, void* value, void* extra);
    // The steps of GetOwn and SetOwn by family; no value when the id is not the step's.
    std::optional<int> GetGeometry(unsigned int id, void* value, void* extra);
    std::optional<int> GetFrameState(unsigned int id, void* value, void* extra);
    // The segmentation layer's matrices: volume voxels to this image's pixels (10059) and the
    // image's pixels to the view (10060).
    std::optional<int> GetSliceMatrix(unsigned int id, void* value);
    // Frames a second the instance asks to be shown at: its recommended rate, else 1000 / its
    // frame time; 0 when it names neither.
    int DisplayFrameRate();
    std::optional<int> GetDisplay(unsigned int id, void* value, void* extra);
    // The instance of the frame shown, null without the records.
    CVDataInstanceInfo* ShownInstance();
    // The image's own bitmap shutter, null without one.
    const _DICOM_SHUTTER* BitmapShutter();
    void FillShutterMask(unsigned char* mask);
    int CopyDICOMShutters(std::vector<std::unique_ptr<_DICOM_SHUTTER>>* out);
    std::optional<int> SetGeometry(unsigned int id, std::uint64_t packed, void* value, void* extra,
                                   std::uint64_t& notifyId);
    std::optional<int> SetFrameState(unsigned int id, std::uint64_t packed, void* value, void* extra,
                                     std::uint64_t& notifyId);
    std::optional<int> SetDisplay(unsigned int id, std::uint64_t packed, void* value, void* extra,
                                  std::uint64_t& notifyId);
    int SetOwn(unsigned int id, std::uint64_t packed, void* value, void* extra, std::uint64_t& notifyId);
    int StepZoom(const int* step, const POINT* cursor);
    void Flip(int horizontal);
    void Rotate(int degrees);
    int StepFilterStrength(int step);
    int ViewRectChanged(const RECT* rect, const int* flag);
    void RefitArea(RECT& fit) const;
    CV2DParamSet* ParamSet();
    // A value of the "2D" settings, fallback without them.
    static int Property2D(UINT id, int fallback);
    CString FilterText() const;
    // The kind-specific steps of Reset, under the parameter lock; -1 without the records.
    int ResetNewImage(CVDataUnit* unit, CV2DParamSet& set);
    int ResetStored(CVDataUnit* unit, CV2DParamSet& set);
    // The parameter set's rotate/flip type (the display record's ninth value): 1 a vertical flip
    // (flip with 180), 2 a flip, 3 a quarter turn, 4 three quarters, 5 a half turn; others keep
    // the image as it is.
    void ApplyRotateFlipType();
    // Number n from 1, 0 for none; by number, or else the set's current one by UID.
    int ApplyPresentationState(int number, int byNumber);

    // A UID is ASCII, which a wide string keeps in four bytes a character.
    CLAsciiText m_sopInstanceUID;
    int m_deleted = 0;
    // The fit area, as the stored forms keep it.
    int m_fitArea[4] = {0, 0, 0, 0};
    int m_koState = 0;
    int m_sliceIndex = -1;
    int m_frameIndex = 0;
    int m_frameCount = 1;
    int m_imageReady = 0;
    int m_displayFlags[2] = {0, 0};
    int m_windowingChanged = 0;
    int m_plainValue10804 = 0;
    POINT m_plainPoint31021 = {0, 0};
    // Who holds the pixel and byte-mask locks handed out by GET 10441 and GET 10470, so that a
    // release from another thread, or one too many, is refused rather than undefined.
    std::atomic<std::thread::id> m_pixelHolder{};
    std::atomic<std::thread::id> m_maskHolder{};
    int m_pixelDepth = 0;
    int m_maskDepth = 0;

    // What a SET writes back into the instance and frame records of the image.
    enum class WriteBackPart { Windowing, Inversion, Annotations, Shutter };
    void WriteBack(WriteBackPart part);
    void ApplySequenceSharedValues(CV2DParamSet& set);
};
