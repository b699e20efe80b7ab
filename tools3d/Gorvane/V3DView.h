// The view the 3D function units derive their views from: a fixed set of overlay components,
// cell views made by the unit, placement that carries the zoom across a resize, and a vertical
// scroll-bar control beside it. Abstract: the unit's view makes the cells and answers the
// base view's commands.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/render2d/VView.h"

#include <memory>
#include <vector>

class CVDataStudyInfo;
class CVDataUnit;
class CVDib;
class CVMatrix4D;
class CVParameter;
class CVWnd;
class IXInfoFromServer;
class CVVect4D;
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
constexpr unsigned int kParamVolumeBox = 30002;
constexpr unsigned int kParamPresetZoom = 10111;
constexpr unsigned int kParamSlab = 30000;
constexpr unsigned int kParamSlabCentre = 30003;
constexpr unsigned int kParamHasVOI = 30004;
constexpr unsigned int kParamSlabThickness = 30006;
constexpr double kMinimumZoom = 0.1;
} // namespace gorvane

class GORVANE_EXPORT CV3DView : public CVView {
public:
    explicit CV3DView(int componentId);
    ~CV3DView() override;

    int SetViewLayout(int rows, int columns, int reserved) override;
    int KeyDown(unsigned int key, unsigned int repeat, unsigned int flags, CPoint point) override;
    int DoScrollBarCtl(UINT command, void* data);
    CVUIDisplayImage* GetUIDisplayImage() const { return m_pImage; }
    // Refresh 1 writes the unit's notification after a preset zoom.
    virtual int ResetZoom(int refresh = 1);
    int Wheel(unsigned int flags, short delta, CPoint point) override;

    // Key-map actions, each 2.
    int ActionZoomIn(UINT count, int value);
    int ActionZoomOut(UINT count, int value);
    int ActionRotateUp(UINT count, int value);
    int ActionRotateDown(UINT count, int value);
    int ActionRotateLeft(UINT count, int value);
    int ActionRotateRight(UINT count, int value);
    int ActionFitToWindow(UINT count, int value);

    // The volume-of-interest slab: type 2 across x, 4 across z, any other across y.
    void ResetVOI(int type);
    // 0 axial, 1 coronal, 2 sagittal: a slab of the configured thickness about the centre.
    void SetVOIOrientation(int orientation);
    CSize GetPreviousSize() const { return m_previousSize; }
    int IsScrollBarShown() const { return m_bScrollBarShown; }
    CVWndScrollBarControl* GetScrollBar() const { return m_pScrollBar.get(); }

    // Captures: 10116 the image and its DICOM overlay, 10117, 12930 and 12931 the whole view,
    // any other kind an empty bitmap; without a related window out stays as it was. 0.
    int GetCaptureImage(WORD kind, CVDib* out) override;
    // The whole view (10117 only) with the 2D unit's export settings, scaled to width. 0.
    int GetCaptureImageCustomExport(UINT kind, CVDib* out, int width);
    // The site's export: 1 after a reporting-system export, -1 without a parameter or with a
    // full key-image sequence, 0 otherwise.
    int CustomExport(int flag);
    // Creates every folder level of path; folder gets the last one created. 2.
    static int MakeDirectory(CString path, CString* folder);
    int ActionCustomExport(UINT value, LONG extra);
    int ActionCustomExport2(UINT value, LONG extra);
    // 2 after it ran; the site's flag (0) when sending is off.
    int ActionSendImageReportSystem(UINT value, LONG extra);

    // Places the view; 0 when nothing was done, 2 otherwise.
    int SetPosition(RECT* rect, int flag) override;
    CRect GetBitmapRect() override { return GetOuterRect(); }

protected:
    virtual CVView* CreateCellView(int index) = 0;
    // Centres the volume in the view and fills 0.8 of its tighter axis; 0 when not done.
    virtual int DoFit(int flag);
    // The same into a part of the view (a unit whose volume shows in one of its cells).
    int FitInto(const CRect& rect, int flag);
    int AddCommonComponent();
    // Only the vertical offset counts: up zooms in, 300 pixels a unit of scale.
    int DoZoom(CPoint offset);
    int DoZoomABS(double factor);
    int DoPan(CPoint offset);
    // Turns by 0.12 degrees a pixel about the trackball axis from the drag point, or about a
    // screen axis while the unit's properties lock the rotation.
    int DoRotate(CPoint offset);
    // The volume box's extent in view pixels into the screen-extent fields; false without the
    // view parameter or with a matrix that gives no finite point.
    bool CalculateUVWMinMax();
    const int* GetUVWMinMax() const { return m_uvwMinMax; }

private:
    IVRelationManager* Relations() const;
    CVWnd* CaptureWindow(CVView* view);
    int ExportForReporting(CVDataStudyInfo& study, const CString& exportFolder);
    bool KeyImageIndexes(CVParameter& parameter, int offset, int flag, std::vector<int>& indexes);
    int ExportKeyImages(CVDataStudyInfo& study, CVDataUnit& unit, CVParameter& parameter, int offset, int flag,
                        IXInfoFromServer& server);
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
    int RotateAbout(double degrees, const CVVect4D& axis);
    // The data unit's volume-to-patient matrices; false without a volume and its converter.
    bool VolumeMatrices(CVMatrix4D& toPatient, CVMatrix4D& fromPatient);
    int WheelBatch(short delta, CPoint point);
    // Moves the volume's screen extent to the rectangle's centre; a zero move only when always.
    void CentreIn(CVParameter* parameter, const CRect& rect, bool always);

    CVUIDisplayDICOM* m_pDicom = nullptr;
    CVUIDisplayImage* m_pImage = nullptr;
    CVUIDisplayObject* m_pObject = nullptr;
    int m_uvwMinMax[6] = {0, 0, 0, 0, 0, 0};
    CSize m_previousSize{0, 0};
    std::unique_ptr<CVWndScrollBarControl> m_pScrollBar;
    int m_bScrollBarShown = 0;
    CRect m_scrollBarRect;
};
