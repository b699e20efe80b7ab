// The display state of one 2D view: the decoded pixels of the frame on show, zoom, pan,
// rotation and mirror, the displayed area, pixel spacing and aspect, the presentation state
// that is applied, and the windowing, annotation and shutter sub-parameters. The 2D view
// plug-in derives from it and answers the parameter ids; this class is the engine it calls.
//
// Coordinates: image points are column and row of the stored pixels (origin top-left);
// view points are pixels of the view's client area. The displayed area is kept with rows
// counted from the image's bottom edge (CalcDisplayArea) except right after
// UpdateDisplayArea, which writes it from a presentation state counted from the top.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/framework/HP2D.h"
#include "api/framework/V2DLCConverter.h"
#include "api/framework/VParameter.h"
#include "api/framework/XEvalTime.h"
#include "api/framework/VDib.h"
#include "api/framework/VPoint3D.h"
#include "base/CString.h"
#include "ui/Point.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class CDcmObject;
class CLData;
class CLImage;
class CVDataInstanceInfo;
class CV2DParamWindowing;
class CVDataFrameInfo;
class CVDataUnit;
class CVParamAnnotate2D;
class CVParamShutter;
struct _DICOM_SHUTTER;
class CXGSPSInfo;
class IXCaptureSet;
struct _FRAME_INFO;

class CORBANT_EXPORT CVParam2D : public CVParameter {
public:
    // Pixel buffers are shared between a parameter and its duplicates; the last one to go
    // frees them. Pixels borrowed from the image store are never freed here.
    using SharedBytes = std::shared_ptr<unsigned char[]>;

    explicit CVParam2D(int index = 0);
    CVParam2D(const CVParam2D& source);
    ~CVParam2D() override;

    int GetParam(std::uint64_t id, void* value, void* extra) override { return 2; }
    int SetParam(std::uint64_t id, void* value, void* extra) override { return 2; }
    IVParameter* Duplicate() override;
    int SaveParam(void* node) override { return 2; }
    int SaveParam(CVPresentationStateAgent* agent) override { return 2; }
    int LoadParam(void* node) override { return 2; }
    int LoadParam(CVPresentationStateAgent* agent) override { return 2; }
    int CopyParam(CVParameter* source) override { return 2; }
    // Keeps its own windowing sub-parameter and assigns the source's values to it.
    CVParameter& operator=(const CVParameter& source) override;
    CVParam2D& operator=(const CVParam2D& source);

    using CVParameter::Refresh;
    using CVParameter::Reset;
    // Tells the observers of the root parameter set.
    virtual int Refresh(std::uint64_t packedId);
    virtual int Reset(int flag, int flag2) { return 2; }
    virtual int Get2DPropertyFitToShutter() { return 0; }
    virtual int Get2DPropertyVOIOnOff() { return 0; }
    virtual int SetPosition(RECT* rect, int flag) { return 0; }

    int SetDuplicateFlag(int flag);
    void ReStartTimer() { m_timer.RestartTimer(); }

    // Geometry; each answers 2 unless stated and reads the view rectangle from the root.
    int DoFit();
    int DoScaleToFit();
    // 0 without the monitor under the view window.
    int DoTrueSize();
    int DoMagnify();
    // Resets zoom and pan and fills the presentation state from the frame, its instance and
    // the hanging protocol's zoom mode; 0 without a frame.
    int PrepareDisplayArea(CVDataFrameInfo* frame, _HP_2D hp);
    // 0 without a presentation state.
    int UpdateDisplayArea();
    int CalcDisplayArea();
    int CalcDisplayFactorWithArea();
    CPoint CalcImagePanOffset();
    CPoint ConvertPanOffsetImgToView(CPoint offset);
    CPoint ConvertView2Image(CPoint point);
    CVPoint3D<double> ConvertView2Image(CVPoint3D<double> point);
    CPoint ConvertImage2View(CPoint point);
    CVPoint3D<double> ConvertImage2View(CVPoint3D<double> point);
    // The point in the bitmap of the displayed area (rows from the bottom), zoomed.
    CPoint ConvertImage2DIB(CPoint point);
    // The displayed area as presentation-state corners (1-based).
    void ConvertSpatialTransform(CPoint& topLeft, CPoint& bottomRight);
    // Feeds the converter from the data unit of the parameter's relation (nothing without one
    // or without its volume); the converter is calculated by whoever reads it.
    void SetConverterInfo();
    // The image diagonal in millimetres, the width scaled by the instance's percent phase.
    double GetDiagonalFOV();

    // A new frame onto the view; each answers 2 unless stated. The caller holds the parameter
    // lock. -1 without the data unit or the frame record.
    int PrepareGSPSInfo();
    // -1 without the presentation-state record, the frame or its instance.
    int PrepareWindowing(CVDataFrameInfo* frame, _HP_2D hp);
    int PrepareAnnotation(CVDataFrameInfo* frame, _HP_2D hp);
    int PrepareShutter(CVDataFrameInfo* frame, _HP_2D hp);
    int PrepareFilter(CVDataFrameInfo* frame, _HP_2D hp);
    // 0 without the data unit or the frame record.
    int UpdateGSPSInfo();
    int UpdateShutter();
    int UpdateAnnotation();
    // 0 without pixels.
    int UpdateWindowing();
    int RemoveGSPSInfo();
    // Takes the frame's decoded pixels from the image store; -1 on failure. Releases the
    // parameter lock while it swaps the pixel buffer or subtracts the mask, and takes it back
    // before it returns.
    int ProcessNewImg(CLImage* image, int frame);
    // Drops the pixel buffer (and with it the frame use of borrowed pixels).
    int FlushImage();
    // The DICOM display shutters of the header into the instance's list; 1 when one was added.
    int FillRectDCMShutterInfo(CDcmObject* header, CVDataInstanceInfo* instance);
    int FillCircDCMShutterInfo(CDcmObject* header, CVDataInstanceInfo* instance);
    // A polygon of at least three (row, column) vertices.
    int FillPolyDCMShutterInfo(CDcmObject* header, CVDataInstanceInfo* instance);
    // The set bits of the overlay plane that Shutter Overlay Group names.
    int FillBitmapDCMShutterInfo(CDcmObject* header, CVDataInstanceInfo* instance);
    // Sets the mask bytes (width x height, one a pixel) under the set bits of a bitmap shutter,
    // clipped to the image.
    static void OrBitmapShutter(const _DICOM_SHUTTER& bitmap, unsigned char* mask, int width, int height);
    // Lays the shown instance's bitmap shutter into the presentation-state mask, which the
    // renderer takes (and duplicates copy).
    void LayBitmapShutter();
    // The header's shutters once per instance, by every value of Shutter Shape.
    void ReadDCMShutters(CDcmObject* header, CVDataInstanceInfo* instance);
    // The header's VOI choices into the presentation-state record's list, emptied first: the
    // VOI LUT Sequence's tables with the window of the same explanation, else the window
    // triples; the number of entries (0 without a record).
    int ReadVOIFromHeader(CDcmObject* header);
    // Subtracts the mask from the pixels, where size and form match; borrowed pixels are
    // copied first. 1 when subtracted.
    virtual int SubtractMask(CLImage* image);

    // Captures of the image on show alone, without overlays or annotations: into the capture
    // set of the study (or of "Presentation"), 1 when added; as a JPEG file, 1 when written;
    // as a bitmap, 1 when made. 0 otherwise, with nothing left in the capture set.
    int CaptureImageOnly(CString label, int presentation);
    int CaptureImageOnlyJPG(CString label, int presentation, CString jpegPath);
    int CaptureImageOnlyDIB(CString label, CVDib* out, int presentation, int value);
    // The image at index of the current capture set as a JPEG file, or as raw pixels of the
    // size (width aligned to 4): 2 written, -1 when it could not be decoded, 0 without a set.
    int MakeJPGFromCapture(int index, CSize size, CString jpegPath);
    int MakeRawImageFromCapture(int index, CSize size, unsigned char* out, CSize* outSize);

    CV2DParamWindowing* GetWindowing() const { return m_windowing.get(); }
    // Each made when first asked for: most images of a series never get annotations or a
    // shutter, and one not yet made answers as a new one does. Any thread may ask.
    CVParamAnnotate2D* GetAnnotate();
    CVParamShutter* GetShutter();
    // Made on first use (few views read it): until then it is the identity. The caller holds the
    // parameter lock, as for feeding it.
    CV2DLCConverter& GetConverter();

protected:
    struct SubtractionMask {
        int isSigned = 0;
        int offset = 0;
        int bytesPerPixel = 0;
        SharedBytes pixels;
        int width = 0;
        int height = 0;
        int off = 0;
        int shiftX = 0;
        int shiftY = 0;
        int firstFrame = -1;
        int lastFrame = -1;
        int invert = 0;
    };

    CVDataUnit* GetDataUnit();
    // The windowing preset the 2D settings keep for the study's source AE title, if any,
    // into the windowing sub-parameter.
    void ApplyAETitlePreset(CVDataUnit* unit);
    // The frame record of the parameter's image: by (instance, frame number) with the
    // frame-index flag set, else by row.
    CVDataFrameInfo* GetFrameRecord(CVDataUnit* unit);

    // Gives the copy the state a duplicate shares or copies (see Duplicate); under the lock.
    void DuplicateInto(CVParam2D& copy);
    // Left, top, right, bottom of the view rectangle from the root's parameter set.
    RECT GetViewRect();
    // View pixels per image column and row.
    double ScaleX() const;
    double ScaleY() const;
    // The annotations and the shutter, null while nothing has made them.
    CVParamAnnotate2D* MadeAnnotate() const { return m_annotate.load(std::memory_order_acquire); }
    CVParamShutter* MadeShutter() const { return m_shutter.load(std::memory_order_acquire); }
    // Resets the annotations when there are any made: ones not yet made are as a reset leaves them.
    void ResetAnnotate();
    // The annotation records of the image's text; an empty text makes none.
    void ReadAnnotationText(const CString& text);
    // Resets the shutter when there is one: one not yet made is as a reset leaves it.
    void ResetShutter();
    // Reads the shutter record of the image's annotation text into the shutter; a text too
    // short to hold one makes none.
    void ReadShutterText(const CString& text);
    // The shutter's bounds in image pixels, all zero without a shutter.
    RECT ShutterBounds();

    std::unique_ptr<CV2DParamWindowing> m_windowing;
    std::unique_ptr<CV2DLCConverter> m_converter;
    // Owned: each set once by GetAnnotate and GetShutter, freed with the parameter.
    std::atomic<CVParamAnnotate2D*> m_annotate{nullptr};
    std::atomic<CVParamShutter*> m_shutter{nullptr};
    int m_active = 1;
    int m_loadFailed = 0;
    int m_borrowedPixels = 0;
    // Placed to fill what alignment would leave empty.
    int m_colourFlip = 0;
    int m_held1 = -1;
    int m_frameNumber = 0;
    int m_pixelKind = 0;
    CVDib m_dib;
    int m_bytesPerPixel = 0;
    SharedBytes m_pixels;
    int m_width = 0;
    int m_height = 0;
    double m_zoom = 0.0;
    int m_panX = 0;
    int m_panY = 0;
    CVDib m_dib2;
    int m_dib2Pair1[2] = {0, 0};
    int m_dib2Pair2[2] = {0, 0};
    int m_filterType = 5;
    int m_filterLevel = 0;
    int m_held5[2] = {0, 0};
    int m_held6 = 2;
    double m_held7 = 0.0;
    // The colour table, 256 entries of 4 bytes. Few images get one: it takes its kilobyte
    // when first written and reads as zeros until then.
    static constexpr unsigned int kPaletteBytes = 256 * 4;
    unsigned char* PaletteForWrite();
    const unsigned char* Palette() const;
    std::unique_ptr<unsigned char[]> m_palette;
    int m_palettePresent = 0;
    int m_storeValue2 = 0;
    CString m_text2;
    int m_windowingMin = 0;
    int m_windowingMax = 0;
    int m_inverse = 0;
    int m_hidden = 0;
    int m_duplicate = 0;
    int m_byteMaskLocked = 0;
    SharedBytes m_byteMask;
    std::recursive_mutex m_byteMaskLock;
    std::recursive_mutex m_pixelLock;
    std::unique_ptr<unsigned char[]> m_overlay;
    CString m_annotationText;
    CXEvalTime m_timer;
    _HP_2D m_hp;
    int m_frameIndexFlag = 0;
    int m_rect[4] = {0, 0, 0, 0};
    std::unique_ptr<CXGSPSInfo> m_gsps;
    int m_bitsStoredSamples = 0;
    int m_pixelRepresentation = 0;
    std::unique_ptr<unsigned char[]> m_gspsShutter;
    int m_gspsByte = 0;
    int m_rotation = 0;
    int m_mirror = 0;
    RECT m_displayedArea = {0, 0, 0, 0};
    int m_sizeMode = 0;
    double m_spacingX = 0.0;
    double m_spacingY = 0.0;
    double m_aspectX = 1.0;
    double m_aspectY = 1.0;
    double m_magnification = 1.0;
    int m_memoryKey = 0;
    int m_processingState = 0;
    int m_force = 0;
    // The frame of the instance the pixels hold (-1 none): a multi-frame image shown as one
    // image changes frames under the same parameter.
    int m_pixelsFrame = -1;
    // The pixels hold the frame minus the mask: a copy of their own, never the store's frame,
    // so other frames, the mask frames and the image with subtraction off stay as stored.
    int m_pixelsSubtracted = 0;
    RECT m_shutterBounds = {0, 0, 0, 0};
    std::recursive_mutex m_maskLock;
    SubtractionMask m_mask;
    int m_held9[2] = {0, 0};
    float m_held10 = -1.0F;

private:
    enum class CaptureKind { Set, Jpeg, Bitmap };
    // Where one capture went: the set and the image's index in it.
    struct CaptureTarget {
        IXCaptureSet* set = nullptr;
        int index = -1;
    };
    // Adds the frame on show to the capture set of its kind: from the frame's pixels when
    // they are in memory, else from the instance file fetched. 1 and where it went, or 0.
    int CaptureFrame(const CString& label, int presentation, CaptureKind kind, int value, CaptureTarget& target);
    int CaptureFramePixels(const CString& label, int presentation, CaptureKind kind, int value, CLImage* image,
                           CLData* data, CVDataFrameInfo* record, IXCaptureSet* set);
    int CaptureFetchedFile(const CString& label, CaptureKind kind, CVDataInstanceInfo* instance, IXCaptureSet* set);
    void FillCaptureRecord(_FRAME_INFO& record, CaptureKind kind, CLImage* image, CVDataFrameInfo* record2,
                           bool palette);
    static int MakeJPGFromSet(IXCaptureSet* set, int index, const CString& jpegPath);
    static int MakeRawFromSet(IXCaptureSet* set, int index, CSize size, unsigned char* out, CSize* outSize);

    void AssignFrom(const CVParam2D& source);
    // Width and height of the shown image at the current zoom, before any turn.
    void ShownSize(double& dw, double& dh) const;

public:
    // The header's VOI choices appended to the presentation-state record's list (kept as it
    // is), then loaded into the windowing; -1 without the instance, its image store or its
    // header, 2 otherwise.
    int MakeVOIForBookmark(CVDataInstanceInfo* instance);

protected:
    // The pixels a frame brings onto the view and their form.
    struct NewPixels {
        SharedBytes pixels;
        int borrowed = 0;
        int kind = 0;
        int bytesPerPixel = 0;
    };
    // The pixels of a locked frame by the store's image kind: borrowed, copied, or turned into
    // RGB; false (traced) when there are none to show or memory runs out.
    bool MakeNewPixels(CLImage* image, CLData* data, CVDataFrameInfo* record, int width, int height, int bytesPerPixel,
                       NewPixels& out);
    // The frame's own pixels, held in use with the memory manager while any holder has them.
    static SharedBytes BorrowFramePixels(CLData* data, CVDataFrameInfo* record);
    // Palette colour as RGB; null without a header or without pixels for its whole image.
    static SharedBytes MakePaletteRGB(CDcmObject* header, CLData* data);
    // The store's header; when the store has a header record without its object, the loader
    // is asked for it with the frame unlocked meanwhile. Null (traced) when there is none.
    CDcmObject* EnsureFrameHeader(CLImage* image, int frame, CVDataInstanceInfo* instance);
    // The VOI entries of the full preparation: a tomosynthesis frame's own, else the header's
    // once the frame data is complete.
    void ReadFrameVOIChoices(CDcmObject* header, CLData* data, CVDataInstanceInfo* instance, CVDataFrameInfo* record);
    // The full preparation of a locked frame: header data, VOI, presets and new pixels; the
    // frame is unlocked on return. -1 when there are no pixels to show.
    int PrepareNewPixels(CLImage* image, int frame, CLData* data, CVDataInstanceInfo* instance, CVDataFrameInfo* record,
                         int width, int height, int bytes);
    // The quick path: only the pixels of the locked frame are taken again; unlocked on return.
    int SwapInFramePixels(CLImage* image, int frame, CLData* data, CVDataFrameInfo* record, int width, int height,
                          int bytes, bool changed);
    // The header's VOI LUT Sequence tables (the window of the same explanation with each), else
    // its window triples, appended to the record's list; withSwitch hands the VOI switch of the
    // 2D settings to the windowing before each table.
    void AppendHeaderVOI(CDcmObject* header, bool withSwitch);
    // The VOI of a tomosynthesis frame into the record's list, emptied first: the table of its
    // Frame VOI LUT item, else the window triples the item (or the header) holds.
    int ReadFrameVOI(CDcmObject* header, CVDataFrameInfo* frame);
};
