// The colon tools on the colon unit's view: the seed placed by a click in the lumen, from which
// the unit computes the centre line; the centre-line paths drawn and edited by the colon path
// set (mouse actions by key: S seed, E points, L link, G groups, C cut and delete, X extend,
// T start position); and the fly-through along the path, a step with the up and down arrows,
// ten with page up and down, Home back to the outside view. The view offers its presses, moves
// and releases here first; keys reach the tools as the view's component.
#pragma once

#include "api/framework/VMatrix4D.h"
#include "api/framework/VPoint3D.h"
#include "api/framework/VVect4D.h"
#include "api/render2d/VUIComponent.h"

#include <vector>

class CV3DUnitColonParam;
class CV3DUnitView;
class CVStateVariables;
class CVUIColonMultiPath3D;

class CV3DUnitColonTools : public CVUIComponent {
public:
    // Made, added to the view with the path set and returned; the view owns them.
    static CV3DUnitColonTools* Install(CV3DUnitView* view, CV3DUnitColonParam* params);
    ~CV3DUnitColonTools() override;
    CV3DUnitColonTools(const CV3DUnitColonTools&) = delete;
    CV3DUnitColonTools& operator=(const CV3DUnitColonTools&) = delete;

    int KeyDown(unsigned int key, unsigned int repeat, unsigned int flags) override;
    int Draw(CDC*) override { return 0; }

    int OfferPress(unsigned int flags, POINT* point);
    int OfferMove(unsigned int flags, POINT* point);
    int OfferRelease(unsigned int flags, POINT* point);
    void DrawTools(CDC* dc);
    // The path popups' commands (select, deselect, link, cut); 0 when none of them.
    int Command(unsigned int id);

    // The mouse action of the unit's views (the colon group's when it is current).
    unsigned int Action() const;
    void ChooseAction(unsigned int action);
    // Whether a click seeds the centre line: the seed action, or the pointer while there is none.
    bool Seeding() const;
    // The lumen centre (normalised volume coordinates) on the ray through a view pixel: the
    // middle of the first run of air behind body tissue; false when the ray meets none.
    bool LumenCentre(CPoint pixel, CVVect4D& centre) const;
    // Seeds the centre line at the lumen under the pixel; true when a centre line was made.
    bool SeedAt(CPoint pixel);
    // A fly-through step along the path; false at its ends or without one.
    bool Fly(int delta);

private:
    CV3DUnitColonTools(CV3DUnitView* view, CV3DUnitColonParam* params);
    CVStateVariables* Group() const;
    void Tell(unsigned int id);
    // Notices that come while the set is handling an event wait until it has returned.
    void Flush();
    bool Snap(CVPoint3D<double>& point) const;
    void PlaceFlyCamera();
    // Tells the user on the view why a seed made no centre line (a path outcome).
    void Notice(int outcome);
    void TraceDrawn();
    void TraceMatrix();
    CPoint ScreenOrigin() const;

    CV3DUnitView* m_view;
    CV3DUnitColonParam* m_params;
    CVUIColonMultiPath3D* m_set = nullptr;
    bool m_pressed = false;
    CPoint m_press;
    bool m_seedPress = false;
    CVVect4D m_up{0.0, 0.0, 1.0, 0.0};
    bool m_traceDrawn = false;
    bool m_flying = false;
    CString m_notice;
    bool m_busy = false;
    std::vector<unsigned int> m_pending;
    bool m_traced = false;
    CVMatrix4D m_tracedMatrix;
};
