// The view the 3D function units derive their views from: a fixed set of overlay components,
// cell views made by the unit, placement that carries the zoom across a resize, and a vertical
// scroll-bar control beside it. Abstract: the unit's view makes the cells and answers the
// base view's commands.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/render2d/VView.h"

#include <memory>

class CVParameter;
class CVUIDisplayDICOM;
class CVUIDisplayImage;
class CVUIDisplayObject;
class CVWndScrollBarControl;
class IVRelationManager;

namespace gorvane {
constexpr UINT kScrollBarId = 3512;
constexpr int kScrollBarWidth = 17;
enum ScrollBarCommand : UINT {
    kScrollBarCreate = 0,
    kScrollBarDestroy = 1,
    kScrollBarMove = 2,
    kScrollBarShow = 3,
    kScrollBarHide = 4,
    kScrollBarReset = 5,
    kScrollBarUpdate = 6,
};
constexpr unsigned int kParamLayout = 10000;
constexpr unsigned int kParamRefresh = 10414;
constexpr unsigned int kParamCellOffset = 10419;
constexpr unsigned int kParamCineRefresh = 11;
constexpr unsigned int kParamImageSize3D = 10104;
constexpr unsigned int kParamImageSizeEndo = 34005;
} // namespace gorvane

class GORVANE_EXPORT CV3DView : public CVView {
public:
    explicit CV3DView(int componentId);
    ~CV3DView() override;

    int SetViewLayout(int rows, int columns, int reserved) override;
    int KeyDown(unsigned int key, unsigned int repeat, unsigned int flags, CPoint point) override;
    int DoScrollBarCtl(UINT command, void* data);
    CVUIDisplayImage* GetUIDisplayImage() const { return m_pImage; }
    virtual int ResetZoom();
    CSize GetPreviousSize() const { return m_previousSize; }
    int IsScrollBarShown() const { return m_bScrollBarShown; }
    CVWndScrollBarControl* GetScrollBar() const { return m_pScrollBar.get(); }

    // Places the view; 0 when nothing was done, 2 otherwise.
    int SetPosition(RECT* rect, int flag) override;
    CRect GetBitmapRect() override { return GetOuterRect(); }

protected:
    virtual CVView* CreateCellView(int index) = 0;
    // Fits the volume into the view (the unit's zoom and pan tools); 0 when not done.
    virtual int DoFit(int mode);
    int AddCommonComponent();

private:
    IVRelationManager* Relations() const;
    CVParameter* RootParameter();
    CWnd* RootWindow();
    // 34005 for "Endo" and "Colon", 10104 for "VR" and "MIP", 0 for other units.
    unsigned int ImageSizeParameter() const;
    void ReadPreviousSize(CVParameter* parameter);
    void CarryZoom(CVParameter* parameter, CSize size, int index);
    void Refresh(CVParameter* parameter, int index);
    void ResizeBars(const CRect& rect);
    // Places the view at its rectangle narrowed (or widened) by the scroll bar's width.
    void PlaceBesideScrollBar(int widen);

    CVUIDisplayDICOM* m_pDicom = nullptr;
    CVUIDisplayImage* m_pImage = nullptr;
    CVUIDisplayObject* m_pObject = nullptr;
    CSize m_previousSize{0, 0};
    std::unique_ptr<CVWndScrollBarControl> m_pScrollBar;
    int m_bScrollBarShown = 0;
    CRect m_scrollBarRect;
};
