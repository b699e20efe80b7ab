/*
 * Places a slice in a 2D view through two matrices. Calculate must follow the setters, whose order
 * is free, and starts both from identity.
 */
#include "api/framework/V2DLCConverter.h"

#include "base/Types.h"

void CV2DLCConverter::SetSliceNumber(int slice, int sliceCount)
{
    m_slice = slice;
    m_sliceCount = sliceCount;
}

void CV2DLCConverter::SetSizeInfo(SIZE viewSize, SIZE imageSize)
{
    m_viewCx = viewSize.cx;
    m_viewCy = viewSize.cy;
    m_imageCx = imageSize.cx;
    m_imageCy = imageSize.cy;
}

void CV2DLCConverter::SetViewOrigin(POINT origin)
{
    m_viewLeft = origin.x;
    m_viewTop = origin.y;
}

void CV2DLCConverter::SetParamInfo(double zoom, POINT pan, int rotation, int flip)
{
    m_zoom = zoom;
    m_panX = pan.x;
    m_panY = pan.y;
    m_rotation = rotation;
    m_flip = flip;
}

void CV2DLCConverter::Calculate()
{
    m_intermediate.LoadIdentity();
    // Slice 0 of 10 lands at z = -9 and slice 9 at 0.
    m_intermediate.Translate(0.0, 0.0, static_cast<double>(m_slice) - m_sliceCount + 1);

    m_viewport.LoadIdentity();
    // Centring comes first so that rotation, mirror and zoom act about the image centre; pan
    // follows the zoom and is not scaled by it.
    m_viewport.Translate(-m_imageCx / 2.0, -m_imageCy / 2.0, 0.0);
    m_viewport.Rotate(2, m_rotation);
    if (m_flip != 0) {
        CVMatrix4D mirror;
        mirror.m[0][0] = -1.0;
        m_viewport = mirror * m_viewport;
    }
    m_viewport.Scale(m_zoom, m_zoom, 1.0);
    m_viewport.Translate(m_panX, m_panY, 0.0);
    m_viewport.Translate(m_viewLeft + m_viewCx / 2.0, m_viewTop + m_viewCy / 2.0, 0.0);
}
