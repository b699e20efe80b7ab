// The local-coordinate converter of a 2D view: an image point is centred, rotated,
// mirrored, zoomed, panned and placed at the centre of the view, in that order. The setters
// only store; Calculate rebuilds the matrices.
#pragma once

#include "api/framework/VLCConverter.h"
#include "api/host/CorbantExport.h"

struct POINT;
struct SIZE;

class CORBANT_EXPORT CV2DLCConverter : public CVLCConverter {
public:
    CV2DLCConverter() = default;
    CV2DLCConverter(const CV2DLCConverter& other) = default;
    CV2DLCConverter& operator=(const CV2DLCConverter& other) = default;

    // The number of frames above the shown one, and the volume's slice count.
    void SetSliceNumber(int slice, int sliceCount);
    void SetSizeInfo(SIZE viewSize, SIZE imageSize);
    // Where the view's cell starts in the coordinates of the view's points (a root view's cell
    // lies inside its border).
    void SetViewOrigin(POINT origin);
    void SetParamInfo(double zoom, POINT pan, int rotation, int flip);
    void Calculate() override;

private:
    int m_slice = 0;
    int m_sliceCount = 0;
    int m_viewCx = 0;
    int m_viewCy = 0;
    int m_viewLeft = 0;
    int m_viewTop = 0;
    int m_imageCx = 0;
    int m_imageCy = 0;
    double m_zoom = 0.0;
    int m_panX = 0;
    int m_panY = 0;
    int m_rotation = 0;
    int m_flip = 0;
};
