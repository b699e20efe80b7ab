// One thumbnail of a thumbnail set: a decimated copy of its representative frame with the
// frame's presentation information and windowing, its fit zoom, turn and flip, and the marks
// the thumbnail components draw. The image lock guards the pixel buffer and its geometry, the
// parameter lock everything else; no thread waits for the image lock while it holds the other.
#pragma once

#include "api/framework/VParameter.h"
#include "base/CString.h"
#include "ui/Size.h"
#include "viewer/module/HalvexExport.h"

#include <cstdint>
#include <memory>
#include <mutex>

class CDcmObject;
class CLData;
class CLImage;
class CVDataInstanceInfo;
class CVDataUnit;
class CVDib;
class CVThumbnailGSPSInfo;
class CVThumbnailParamWindowing;

// The pixels of a thumbnail as 10411 and 10441 hand them out.
struct _THUMBNAIL_IMAGE {
    int bytesPerPixel = 0;
    BYTE* pixels = nullptr;
    int width = 0;
    int height = 0;
};

class HALVEX_EXPORT CVThumbnailParameter : public CVParameter {
public:
    static constexpr unsigned int kFitZoom = 10101;
    static constexpr unsigned int kViewport = 10104;
    static constexpr unsigned int kEnabled = 10400;
    static constexpr unsigned int kState = 10401;
    static constexpr unsigned int kFrameSlot = 10402;
    static constexpr unsigned int kFrameSlotGet = 10405;
    static constexpr unsigned int kBitmap = 10410;
    static constexpr unsigned int kImageCopy = 10411;
    static constexpr unsigned int kNewImage = 10412;
    static constexpr unsigned int kReadyImage = 10413;
    static constexpr unsigned int kRedrawAfter = 10414;
    static constexpr unsigned int kFirstIndex = 10419;
    static constexpr unsigned int kFlip = 10420;
    static constexpr unsigned int kRotation = 10421;
    static constexpr unsigned int kErrorImage = 10424;
    static constexpr unsigned int kImagePointer = 10441;
    static constexpr unsigned int kImageRelease = 10442;
    static constexpr unsigned int kColorFlip = 10490;
    static constexpr unsigned int kHidden = 10495;
    // The pixel's shape: two doubles, 1 and a row's height over a column's width.
    static constexpr unsigned int kAspect = 10801;
    static constexpr unsigned int kPhotometric = 10802;
    static constexpr unsigned int kOverlayImage = 31007;
    static constexpr unsigned int kImageRect = 31020;
    static constexpr unsigned int kPair = 31021;
    static constexpr unsigned int kKeyObject = 31040;
    static constexpr unsigned int kImageKind = 31070;
    static constexpr unsigned int kSupplementalPalette = 31071;
    static constexpr unsigned int kLoadingMark = 51800;
    static constexpr unsigned int kViewedMark = 51801;
    static constexpr unsigned int kViewLabel = 51802;
    static constexpr unsigned int kRowOrder = 51803;

    explicit CVThumbnailParameter(int index, int sizeFactor = 1);
    ~CVThumbnailParameter() override;

    int GetParam(std::uint64_t id, void* value, void* extra) override;
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    int Reset(int notify) override;
    IVParameter* Duplicate() override;
    CVParameter& operator=(const CVParameter& source) override;

    CVThumbnailParamWindowing* GetWindowing() const { return m_windowing.get(); }
    CVThumbnailGSPSInfo* GetPresentationInfo() const { return m_gsps.get(); }
    int IsShared() const { return m_shared; }
    int GetErrorFlag() const { return m_error; }
    int GetBytesPerPixel();
    CSize GetImageSize();
    double GetFitZoom() const { return m_fitZoom; }
    // A row's height over a column's width on the screen: the row spacing over the column
    // spacing, else the pixel aspect ratio, else 1 (square).
    double GetRowAspect() const;
    CString GetViewLabel() const { return m_viewLabel; }
    // The packed id that the thumbnail notifies and answers: its own index.
    int GetIndex() { return GetComponentID(); }

private:
    struct NewPixels;

    int GetOwnValue(unsigned int id, void* value, void* extra);
    int SetOwnValue(std::uint64_t id, void* value, void* extra, bool& notify);
    int CopyImage(_THUMBNAIL_IMAGE* out);
    int LendImage(_THUMBNAIL_IMAGE* out);
    int TakeImage(_THUMBNAIL_IMAGE* in);
    bool InsideGrid();
    CVDataUnit* GetDataUnit();
    int ProcessNewImg(CLImage* image, int frame);
    CDcmObject* EnsureHeader(CLImage* image, CVDataInstanceInfo* instance);
    void ConvertFrame(CLImage* image, int frame, CDcmObject* header, CVDataInstanceInfo* instance, int step,
                      NewPixels& made);
    void InstallPixels(NewPixels& made);
    void PrepareWindowing(CLImage* image, CDcmObject* header, CVDataInstanceInfo* instance, int frame);
    int MakePresentationInfo(CVDataInstanceInfo* instance);
    void CollectVOIWindows(CDcmObject* header, CLImage* image, int frame);
    int DoFit();
    void MakeViewLabel(CDcmObject* header);

    std::mutex m_imageLock;
    int m_enabled = 1;
    int m_error = 0;
    int m_state = 0;
    int m_frameSlot = -1;
    int m_colorFlip = 0;
    int m_rotation = 0;
    int m_flip = 0;
    int m_imageRect[4] = {0, 0, 0, 0};
    int m_keyObject = 0;
    std::intptr_t m_loadingMark = 0;
    int m_viewedMark = 0;
    int m_pixelMin = -1;
    int m_pixelMax = -1;
    std::unique_ptr<CVDib> m_dib;
    int m_bytesPerPixel = 0;
    // A shared copy holds the buffers of the parameter it was copied from.
    std::shared_ptr<BYTE[]> m_pixels;
    int m_width = 0;
    int m_height = 0;
    double m_fitZoom = 1.0;
    int m_pair[2] = {0, 0};
    int m_bitsPerPixel = 0;
    int m_pixelRepresentation = 0;
    std::unique_ptr<CVThumbnailGSPSInfo> m_gsps;
    std::unique_ptr<CVThumbnailParamWindowing> m_windowing;
    int m_imageKind = 0;
    std::shared_ptr<BYTE[]> m_supplemental;
    std::shared_ptr<BYTE[]> m_overlay;
    int m_shared = 0;
    int m_photometric = 0;
    int m_hidden = 0;
    int m_sizeFactor = 1;
    CString m_viewLabel;
    int m_rowOrder = 0;
};
