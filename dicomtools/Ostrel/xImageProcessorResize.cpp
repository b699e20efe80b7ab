// Resizing and mirroring through the imaging layer.
#include "xImageProcessor.h"

#include "imaging/Mirror.h"
#include "imaging/Resize.h"
#include "ui/Size.h"

#include <new>

DCM_TOOLS_MESSAGE CxImageProcessor::ResizeImage(_IMAGE_PROCESS_PARAM* param, BYTE* data,
                                                BYTE*& output, DWORD& outputLength, CSize size)
{
    if (!param)
        return DTM_ERROR_NO_DATA;
    m_param = *param;
    if (size.cx <= 0 || size.cy <= 0 || size.cx % 4 != 0)
        return DTM_ERROR_INVALID_SIZE;
    const int samples = m_param.nSamplesPerPixel;
    if (samples != 1 && samples != 3 && samples != 4)
        return DTM_ERROR_INVALID_SAMPLES_PER_PIXEL;
    if (!data)
        return DTM_ERROR_NO_DATA;
    const int bytesPerPixel = samples * m_param.nBitsAllocated / 8;
    const std::size_t length = std::size_t(size.cx) * size.cy * std::max(bytesPerPixel, 0);
    output = length ? new (std::nothrow) BYTE[length]() : nullptr;
    if (length && !output)
        return DTM_ERROR_NO_IMAGE_MEMORY;
    outputLength = DWORD(length);

    const int width = m_param.nColumns;
    const int height = m_param.nRows;
    const int srcStep = width * bytesPerPixel;
    const int dstStep = size.cx * bytesPerPixel;
    // A failure inside the resize leaves the zeroed target.
    if (samples == 3 || samples == 4) {
        if (bytesPerPixel == samples)
            imaging::ResizeLinear8u(data, width, height, srcStep, output, size.cx, size.cy,
                                    dstStep, samples);
    } else if (bytesPerPixel == 2) {
        imaging::ResizeLinear16u(reinterpret_cast<const std::uint16_t*>(data), width, height,
                                 srcStep, reinterpret_cast<std::uint16_t*>(output), size.cx,
                                 size.cy, dstStep, 1);
    } else if (bytesPerPixel == 1) {
        imaging::ResizeLinear8u(data, width, height, srcStep, output, size.cx, size.cy, dstStep, 1);
    }
    return DTM_SUCCESS;
}
