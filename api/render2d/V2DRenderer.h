// The renderer of one 2D view: each entry maps the decoded pixels of an image through its
// window table (with padding, shutter and segmentation colouring) in row bands over the
// worker pool, scales, flips, rotates and filters the result into a bitmap and hands it to
// the view on the user-interface thread.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/render3d/VSequenceRenderer.h"
#include "ui/Rect.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CVDataInstanceInfo;
class CVDataUnit;
class CVDib;
class CVView;
class IVParameter;
struct _DISPLAY_INFO;

// The decoded pixels of an image as the view parameter lends them (10441) until released
// (10442). The copy for the magic glass (10411) is made with new[] and freed by the renderer.
struct _RAW_IMAGE_INFO {
    int bytesPerPixel = 0;
    void* pixels = nullptr;
    int width = 0;
    int height = 0;
};

// The segmentation mask as the view parameter lends it (10470) until unlocked (10471).
struct _BYTE_MASK_INFO {
    unsigned char* mask = nullptr;
    int size = 0;
};

// The display-calibration converter of a calibrated monitor's library ("MISDEliToBmp"): maps
// the display rectangle of 16-bit raw pixels (rawWidth x rawHeight) through the window table
// (the entry of raw value v at table[v - tableStart], clamped to 0 .. tableSize - 1) and scales
// it to outputWidth x outputHeight blue-green-red pixels, rows bottom-up. Non-zero when done.
using PFN_MISDELITOBMP = int (*)(const unsigned short* raw, unsigned char* output, int rawWidth, int rawHeight,
                                 const RECT* display, int outputWidth, int outputHeight, const unsigned char* table,
                                 int tableStart, int tableSize);

class CORBANT_EXPORT CV2DRenderer : public CVSequenceRenderer {
public:
    // threads 0 takes the render-thread setting.
    explicit CV2DRenderer(unsigned int engineId, int threads = 0);
    ~CV2DRenderer() override;

    int InsertQueue(_THREAD_QUEUE entry) override;
    // Work posted to the user-interface thread before the stop is dropped there: the view it
    // would draw into may go right after.
    int Stop() override;
    // Parameter changes become render entries holding a duplicate of the image parameter.
    int Update(CVSubject* subject, std::uint64_t packedId) override;
    void SetActiveVMFlag(int flag) { m_activeMonitor = flag; }
    int GetActiveVMFlag() const { return m_activeMonitor; }
    // 3 when the calibration converter was found at construction, else 0.
    int GetCalibrationMode() const { return m_calibrationMode; }
    static float TimeToFSP(unsigned long milliseconds);

    // Queues a full render of the image at index for the pane with a duplicate of its
    // parameter; the way views and Update ask for a redraw.
    int QueueImage(IVParameter* imageParam, int index, int pane, int cancelable, int synchronised);
    // Asks the data unit to decode the pixels the pane shows at index: the images of a slab
    // (view parameter 10010), the current frame of a multi-frame image, or the image itself.
    int PrepareRawImage(int index, int pane);

protected:
    void InitThread() override;
    void EndThread() override {}
    int Render() override;
    int RenderOneSegment(int segment, int count) override;

private:
    // The ticks of the last frame the view received and of the last frame-rate report; read
    // and written on the user-interface thread.
    struct FrameClock {
        unsigned long lastFrame = 0;
        unsigned long lastReport = 0;
    };

    // A state-variable command (state 2 of the manager) for the view and its parameters.
    int ApplyStateCommand(CVSubject* subject, std::uint64_t packedId);
    bool PrepareRender();
    void PrepareDisplay();
    void PrepareStages();
    void ReleaseRaw(int number);
    void MapPlainRows(int first, int end);
    void MapSegmentedRows(int first, int end, const unsigned char* mask);
    void RenderColorData();
    // Calibration mode 3 with 16-bit data: the converter maps and scales the whole display
    // rectangle; the shutter mask is scaled to the output and applied to all three bytes.
    bool MapCalibrated();
    // The region of a mask maskWidth wide, scaled (cubic) to width x height with its rows
    // bottom-up like the output; empty for an empty mask or region.
    static std::vector<unsigned char> ScaleMaskRegion(const std::vector<unsigned char>& mask, int maskWidth,
                                                      const RECT& region, int width, int height);
    // The series' default filter (strength 1 to 3) when the image has none set; the view
    // parameter hears of it (31028, 31029).
    void GetFilterInfo();
    // Overlay kind 3: the overlay planes of the image and of its active presentation state,
    // ORed over the mapped output.
    int ApplyOverlay();
    // Draws one object's overlay planes into the buffer; gsps selects the values of a
    // presentation state's planes.
    bool DrawOverlayPlanes(CVDataInstanceInfo* instance, int frame, bool gsps, std::vector<unsigned char>& buffer,
                           int& channels);
    void OrOverlay(const std::vector<unsigned char>& overlay, int channels);
    // The frame shown for the current image: 10406 of the view parameter when the image is
    // multi-frame (10404), else 0.
    int CurrentFrame(bool* multiFrame = nullptr);
    CVDataUnit* DataUnit();
    // Overlay kind 2: the grey output with the palette colours over it, 3 bytes a pixel.
    bool RenderSuppPal();
    int ArrangeRendering();
    // Scales the display rectangle of the mapped rows to width x height into out, whose rows are
    // outStride bytes apart.
    bool ScaleMapped(const unsigned char* mapped, int columns, int rows, int width, int height, int channels,
                     unsigned char* out, int outStride);
    // The bitmap's place when the picture is drawn neither turned nor mirrored: its top-left on
    // whole screen pixels, and where the display rectangle's columns and rows land in it by the
    // view's own image-to-view mapping (screen = offset + scale x mapped pixel, counted from the
    // bitmap's left and bottom edges; the bitmap's rows are bottom-up). Outlines and the mouse
    // use that mapping, so the picture keeps to them within a fraction of a pixel at any zoom.
    struct PictureFrame {
        bool exact = false;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        double scaleX = 1.0;
        double offsetX = 0.0;
        double scaleY = 1.0;
        double offsetY = 0.0;
    };
    bool FramePicture(int columns, int rows, PictureFrame& frame);
    // The image filter of the image over the scaled picture, in place.
    void FilterPicture(std::vector<unsigned char>& scaled, int width, int height, int channels);
    // Flips about the vertical axis, then turns by 90, 180 or 270 degrees; a turned width is
    // rounded down to a multiple of 4.
    static void TurnPicture(std::vector<unsigned char>& pixels, int& width, int& height, int channels, int flip,
                            int rotation);
    // Each grey value g becomes palette entry g (blue, green, red, reserved).
    static std::unique_ptr<CVDib> ApplyPseudoPalette(const CVDib& grey, const std::vector<unsigned char>& palette);
    // The magnified picture of the glass over the pane (view parameter 10602).
    int CreateMagicGlassImg(int index, int pane);
    int SetDisplayInfo(std::unique_ptr<CVDib> dib, int width, int height);
    void PlacePicture(_DISPLAY_INFO& info);
    void FreeBuffers();

    IVParameter* ViewParam();
    CVView* View();
    int ImageParam(unsigned int id, void* value, void* extra = nullptr);
    int ViewParamGet(unsigned int id, void* value, void* extra = nullptr);
    int ViewParamSet(unsigned int id, void* value, int index);

    int m_calibrationMode = 0;
    PFN_MISDELITOBMP m_converter = nullptr;
    bool m_calibrated = false;
    int m_calibratedWidth = 0;
    int m_calibratedHeight = 0;
    int m_activeMonitor = 0;
    int m_step = 1;
    int m_bytesPerPixel = 0;
    const unsigned char* m_raw = nullptr;
    int m_rawWidthPx = 0;
    int m_rawHeightPx = 0;
    bool m_rawLocked = false;
    double m_zoom = 1.0;
    RECT m_display = {0, 0, 0, 0};
    PictureFrame m_frame;
    int m_rotation = 0;
    int m_flip = 0;
    int m_shutterValue = 0;
    std::vector<unsigned char> m_shutterMask;
    const unsigned char* m_windowTable = nullptr;
    int m_tableSize = 0;
    int m_tableStart = 0;
    int m_outputBytes = 1;
    int m_presentationShape = 0;
    double m_aspect[2] = {1.0, 1.0};
    double m_spacing[2] = {0.0, 0.0};
    POINT m_pan = {0, 0};
    int m_filterType = 0;
    int m_filterStrength = 0;
    int m_pseudo = 0;
    std::vector<unsigned char> m_palette;
    int m_bottomUpBGR = 0;
    int m_segmentation = 0;
    int m_padding = 0;
    unsigned short m_paddingValue = 0;
    unsigned short m_paddingLimit = 0;
    std::vector<unsigned char> m_output;
    int m_overlayKind = 0;
    std::vector<unsigned char> m_suppPal;
    std::shared_ptr<FrameClock> m_frameClock = std::make_shared<FrameClock>();
    // Runs work on the user-interface thread while this renderer has not been stopped since.
    void PostToUiThread(std::function<void()> work);
    // Renewed by every stop; posted work holds the one of its time weakly.
    std::shared_ptr<const bool> m_running = std::make_shared<const bool>(true);
};
