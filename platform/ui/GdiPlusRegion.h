// Regions of the GDI+ stand-in: infinite, empty, or an area made of rectangles and paths.
#pragma once

#include "ui/GdiPlusPath.h"

#include <memory>

namespace Gdiplus {

class Graphics;

namespace detail {
// Only declared here, so the constructors and the destructor must be defined where the type is
// complete.
struct RegionData;
}

class PLATFORM_UI_EXPORT Region {
public:
    Region();  // infinite
    explicit Region(const RectF& rect);
    explicit Region(const GraphicsPath* path);
    ~Region();
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;
    // The caller owns the result. Copying is otherwise deleted, as the data has a single owner.
    Region* Clone() const;

    Status MakeInfinite();
    Status MakeEmpty();
    Status Intersect(const RectF& rect);
    Status Intersect(const Region* region);
    Status Union(const RectF& rect);
    Status Exclude(const RectF& rect);
    Status Translate(REAL dx, REAL dy);
    Status GetBounds(RectF* bounds, const Graphics* graphics) const;
    bool IsInfinite(const Graphics* graphics) const;
    bool IsEmpty(const Graphics* graphics) const;
    bool IsVisible(REAL x, REAL y, const Graphics* graphics = nullptr) const;
    Status GetLastStatus() const { return m_status; }

    detail::RegionData& Data() const { return *m_data; }

private:
    std::unique_ptr<detail::RegionData> m_data;
    // Written by the changing operations only. The const queries, GetBounds among them, return
    // their result without recording it.
    Status m_status = Ok;
};

}  // namespace Gdiplus
