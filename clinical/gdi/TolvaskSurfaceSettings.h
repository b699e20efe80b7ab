#pragma once

#include "ui/GdiPlus.h"

namespace tolvask_object {

// Keeps a surface's smoothing, text hint and world transform for the life of a drawing call.
class SurfaceSettings {
public:
    explicit SurfaceSettings(Gdiplus::Graphics* graphics)
        : m_graphics(graphics), m_smoothing(graphics->GetSmoothingMode()), m_hint(graphics->GetTextRenderingHint())
    {
        graphics->GetTransform(&m_transform);
    }
    ~SurfaceSettings()
    {
        m_graphics->SetTransform(&m_transform);
        m_graphics->SetTextRenderingHint(m_hint);
        m_graphics->SetSmoothingMode(m_smoothing);
    }
    SurfaceSettings(const SurfaceSettings&) = delete;
    SurfaceSettings& operator=(const SurfaceSettings&) = delete;

private:
    Gdiplus::Graphics* m_graphics;
    Gdiplus::SmoothingMode m_smoothing;
    Gdiplus::TextRenderingHint m_hint;
    Gdiplus::Matrix m_transform;
};

}  // namespace tolvask_object
