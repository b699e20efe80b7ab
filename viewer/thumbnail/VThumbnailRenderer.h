// Renders the thumbnails of one thumbnail view: queued per thumbnail, the grey pixels windowed
// in row segments over the thread pool, the window buffer scaled, mirrored and turned into a
// bitmap for the thumbnail's cell. Bitmaps and redraws reach the view on the user-interface
// thread only.
#pragma once

#include "api/framework/XEvalTime.h"
#include "api/render2d/VMultiThreadedRenderer.h"
#include "viewer/module/HalvexExport.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CVDib;
class CVSubject;
class CVThumbnailParamSet;
class IVParameter;

class HALVEX_EXPORT CVThumbnailRenderer : public CVMultiThreadedRenderer {
public:
    // The render of one thumbnail: what PrepareRender reads, the window buffer, the result.
    struct Job {
        int index = -1;
        int cell = -1;
        int bytesPerPixel = 0;
        int bitsStored = 0;
        const unsigned char* pixels = nullptr;  // the thumbnail's own, between 10441 and 10442
        double zoom = 1.0;
        // A row's height over a column's width: the rows are scaled by zoom times this.
        double rowAspect = 1.0;
        int rect[4] = {0, 0, 0, 0};             // left, top, right, bottom
        int width = 0;
        int height = 0;
        std::vector<unsigned char> window;      // bottom-up rows, channels bytes a pixel
        int rotation = 0;
        int flip = 0;
        int tableOffset = 0;
        std::vector<unsigned char> table;
        int tableSize = 0;
        int channels = 1;
        int photometric = 0;
        int imageKind = 0;
        std::vector<unsigned char> colour;
        const unsigned char* overlay = nullptr;
        int colorFlip = 0;
        int paddingFlag = 0;
        unsigned short paddingValue = 0;
        unsigned short paddingLimit = 0;
        bool locked = false;
    };

    explicit CVThumbnailRenderer(unsigned int engineId = 0, int threads = 0);
    ~CVThumbnailRenderer() override;

    int Stop() override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;
    int PrepareRawImage(int index, int viewId);

    // The window buffer of a thumbnail as a render makes it before scaling (test probes and
    // the capture of a cell); false when the thumbnail cannot be rendered.
    bool MakeWindowBuffer(int index, Job& job);
    // The bitmap a render hands the view for the job's window buffer, with the shown size;
    // null when no bitmap can be made.
    std::unique_ptr<CVDib> MakeBitmap(Job& job, int& shownWidth, int& shownHeight);

protected:
    void InitThread() override;
    int Render() override;
    int RenderOneSegment(int segment, int count) override;

private:
    CVThumbnailParamSet* ParamSet();
    int PrepareRender(Job& job);
    void WindowRows(Job& job, int firstRow, int lastRow);
    void WindowColour(Job& job);
    int ArrangeRendering(Job& job);
    void ReleasePixels(Job& job, const wchar_t* trace);
    void Queue(int index, int cell, int synchronised);
    void PostToUiThread(std::function<void()> work);

    Job m_job;
    CXEvalTime m_clock;
    // Expires when the renderer stops: work posted before does nothing then.
    std::shared_ptr<const bool> m_running = std::make_shared<const bool>(true);
};
