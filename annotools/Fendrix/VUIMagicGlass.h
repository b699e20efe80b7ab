// The magic glass of a 2D view (tool 10105): a green-framed square over the image that shows
// the region under it magnified, its magnification in its lower right corner. The view's
// parameter builds the magnified picture; this component places, sizes and zooms it and draws
// what the parameter hands back. Closing it by a click keeps its size and zoom as settings.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIComponent.h"

class FENDRIX_EXPORT CVUIMagicGlass : public CVUIComponent {
public:
    CVUIMagicGlass();
    ~CVUIMagicGlass() override;

    int Draw(CDC* dc) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int Wheel(unsigned int flags, short delta, CPoint point) override;
    int DClick(unsigned int flags, CPoint point) override;
    int Leave() override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    int IsGlassVisible() const { return m_glassVisible; }
    POINT GetLastPoint() const { return m_last; }
    // The half width and half height of a glass of that side: the width is the side rounded
    // down to a multiple of 4.
    static void HalfExtent(int side, int& halfWidth, int& halfHeight);
    // The zoom text of a glass: its own zoom times the view's, at the monitor ratio.
    static CString ZoomText(int zoomValue, double viewZoom, float ratio);

private:
    // The current group and state of the view's state variables; false without them.
    bool CurrentState(unsigned int& group, unsigned int& state);
    void Publish(int visible);
    int CloseAndKeepSettings();
    int GlassParam(unsigned int id, void* value, void* extra, bool set);
    void RefreshVisible();

    int m_glassVisible = 0;
    POINT m_last{-1, -1};
    // Set while a press the glass took is held, so that the view does not scroll with it.
    int m_pressTaken = 0;
};
