// The time-intensity regions of a view: while curve mode is on, the outline of every region of
// the curve manager's current key, in the colour of its curve. It takes no input; the key
// lookups say under which study, series, instance and curve key the view's image is filed.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIComponent.h"
#include "base/CString.h"

#include <array>
#include <vector>

class CVView;

class FENDRIX_EXPORT CVUIAnnotateTIC : public CVUIComponent {
public:
    CVUIAnnotateTIC();
    ~CVUIAnnotateTIC() override;

    int Draw(CDC* dc) override;
    static int DrawRect(CDC* dc, int left, int top, int right, int bottom);
    static int DrawEllipse(CDC* dc, int left, int top, int right, int bottom);
    // A polyline through the points and a circle around the middle one.
    int DrawFreehand(CDC* dc, const std::vector<POINT>& outline) const;

    CString GetStudyKey();
    CString GetSeriesKey();
    CString GetInstKey();
    CString GetInstanceKey() { return GetInstKey(); }
    int IsCombine();
    int IsSelectedCombine();
    CString GetTICKey();
    float GetZoom() const { return m_zoom; }

private:
    CVView* View();
    // The view's first shown image plus the parent's component id; -1 without a view.
    int ImageIndex();

    float m_zoom = 1.0F;
};
