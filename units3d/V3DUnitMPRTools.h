// The MPR tools on the MPR unit's view: the mouse-action group of its views, the freehand MPR
// tool on the axial cell (chosen with the F key, Escape goes back to the pointer), and the
// curved image the unit makes from the tool's samples, shown in the fourth cell in place of
// the oblique plane while there is one. The view offers its presses, moves and releases here
// first; double clicks and keys reach the tool as the view's components.
#pragma once

#include "api/framework/VMatrix4D.h"
#include "api/render2d/VDib.h"
#include "api/render2d/VUIComponent.h"

class CV3DUnitMPRParam;
class CV3DUnitMPRStates;
class CVStateVariables;
class CV3DUnitView;
class CVUIFreehandMPR;
class CVVolumeData;
class CVVolumeReslicer;
struct GREY_WINDOW;
struct PICTURE_PLANE;

class CV3DUnitMPRTools : public CVUIComponent {
public:
    // Made, added to the view with its tool and returned; the view owns both.
    static CV3DUnitMPRTools* Install(CV3DUnitView* view, CV3DUnitMPRParam* params);
    ~CV3DUnitMPRTools() override;
    CV3DUnitMPRTools(const CV3DUnitMPRTools&) = delete;
    CV3DUnitMPRTools& operator=(const CV3DUnitMPRTools&) = delete;

    int KeyDown(unsigned int key, unsigned int repeat, unsigned int flags) override;
    int Draw(CDC*) override { return 0; }

    // The axial cell's place and plane: the tool's matrix and depth extent follow them.
    void Place(const CRect& cell, const PICTURE_PLANE& plane, CVVolumeData* volume);
    // The view's mouse events, 0 when the tool did not take them.
    int OfferPress(unsigned int flags, POINT* point);
    int OfferMove(unsigned int flags, POINT* point);
    int OfferRelease(unsigned int flags, POINT* point);
    void DrawTools(CDC* dc);
    // Draws the curved image fitted into the cell; false while there is none.
    bool DrawCurved(CDC* dc, const CRect& cell, const CVVolumeReslicer& reslicer, const GREY_WINDOW& window,
                    CVVolumeData* volume);

private:
    CV3DUnitMPRTools(CV3DUnitView* view, CV3DUnitMPRParam* params);
    void Choose(unsigned long action);
    CVStateVariables* Group() const;
    unsigned int Action() const;
    bool Taken(int result);

    CV3DUnitView* m_view;
    CV3DUnitMPRParam* m_params;
    CV3DUnitMPRStates* m_states; // used only where the unit's group is not listed
    CVUIFreehandMPR* m_freehand = nullptr;
    CRect m_cell;
    bool m_pressed = false;
    bool m_curveDirty = true;
    CVDib m_curve;
};
