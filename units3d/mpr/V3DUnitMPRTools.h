// The MPR tools on the MPR unit's view and on the MIP unit's: the mouse-action group of their
// views, the curved-MPR path tool on the axial cell or the projection (freehand or polyline, one
// of them in the view at a time, the other kept aside), the curved image the MPR unit makes from
// the samples of either, shown in its fourth cell in place of the oblique plane while there is
// one, and (on MPR) the path drawn on that curved image. Tools are chosen by the table of V3DUnitMPRToolChoice (keys meanwhile). The
// view offers its presses, moves and releases here first; double clicks and keys reach the
// tools as the view's components.
#pragma once

#include "units3d/mpr/V3DUnitMPRToolChoice.h"

#include "api/framework/VMatrix4D.h"
#include "api/framework/VVect4D.h"
#include "api/framework/VDib.h"
#include "api/render2d/VUIComponent.h"

#include <memory>

class CV3DUnitMPRParam;
class CV3DUnitMPRStates;
class CVStateVariables;
class CV3DUnitView;
class CVFreehandLine;
class CVUIDefinePathMPR;
class CVUIFreehandMPR;
class CVUIFreehandPolylineMPR;
class CVVolumeData;
class CVVolumeReslicer;
struct GREY_WINDOW;
struct PICTURE_PLANE;

class CV3DUnitMPRTools : public CVUIComponent {
public:
    // Made, added to the view with its tools and returned; the view owns them.
    static CV3DUnitMPRTools* Install(CV3DUnitView* view, CV3DUnitMPRParam* params);
    ~CV3DUnitMPRTools() override;
    CV3DUnitMPRTools(const CV3DUnitMPRTools&) = delete;
    CV3DUnitMPRTools& operator=(const CV3DUnitMPRTools&) = delete;

    int KeyDown(unsigned int key, unsigned int repeat, unsigned int flags) override;
    int Draw(CDC*) override { return 0; }

    // Makes the tool the current one of the MPR unit's views.
    void ChooseTool(V3DMPRTool tool);
    V3DMPRTool GetTool() const { return m_tool; }

    // The axial cell's place and plane: the tool's matrix and depth extent follow them.
    void Place(const CRect& cell, const PICTURE_PLANE& plane, CVVolumeData* volume);
    // The view's mouse events, 0 when the tools did not take them.
    int OfferPress(unsigned int flags, POINT* point);
    int OfferMove(unsigned int flags, POINT* point);
    int OfferRelease(unsigned int flags, POINT* point);
    void DrawTools(CDC* dc);
    // Draws the curved image fitted into the cell; false while there is none.
    bool DrawCurved(CDC* dc, const CRect& cell, const CVVolumeReslicer& reslicer, const GREY_WINDOW& window,
                    CVVolumeData* volume);

private:
    CV3DUnitMPRTools(CV3DUnitView* view, CV3DUnitMPRParam* params);
    CVStateVariables* Group() const;
    unsigned int Action() const;
    bool Taken(int result);
    // The path tool in the view, the freehand or the polyline one.
    CVUIComponent* PathTool() const;
    const CVFreehandLine* Path() const;
    void UsePathTool(V3DMPRTool tool);
    // The component the current tool's events go to and the cell it works in; null for none.
    CVUIComponent* ActiveTool(CRect& cell) const;
    void TraceDefinedPath();
    // On a projection: a turned plane clears the path, a moved or zoomed one reloads it, as the
    // path tools do when told of those viewing changes.
    void TellViewingChange(const CRect& cell, const PICTURE_PLANE& plane);

    CV3DUnitView* m_view;
    CV3DUnitMPRParam* m_params;
    CV3DUnitMPRStates* m_states; // used only where the unit's group is not listed
    V3DMPRTool m_tool = V3DMPRTool::Pointer;
    CVUIFreehandMPR* m_freehand = nullptr;
    CVUIFreehandPolylineMPR* m_polyline = nullptr;
    std::unique_ptr<CVUIComponent> m_aside; // the path tool not in the view
    CVUIDefinePathMPR* m_definePath = nullptr;
    CRect m_cell;
    CRect m_curvedCell;
    bool m_curvedShown = false;
    bool m_pressed = false;
    CVUIComponent* m_pressedTool = nullptr;
    bool m_curveDirty = true;
    CVDib m_curve;
    int m_tracedPath = -1;
    double m_ratioZ = 1.0;
    double m_ratioY = 1.0;
    bool m_placed = false;
    CRect m_placedCell;
    CVVect4D m_placedRight, m_placedDown, m_placedCentre;
    double m_placedScale = 0.0;
};
