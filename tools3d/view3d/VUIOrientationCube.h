// A small wire-frame cube in the bottom-right corner of a 3D view that turns with the view:
// each face toward the viewer is outlined in white and labelled with the patient direction it
// faces (H, F, L, R, A, P).
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/render2d/VUIComponent.h"

class CVMatrix4D;
class CVVect4D;

class GORVANE_EXPORT CVUIOrientationCube : public CVUIComponent {
public:
    CVUIOrientationCube();
    ~CVUIOrientationCube() override;

    int Draw(CDC* dc) override;
    // Stores the shown flag; 2.
    int Show(int show) override;
    // 1 for zoom, rotation and 34009 (a redraw), 0 otherwise.
    int Update(CVSubject* subject, std::uint64_t packedId) override;

protected:
    void DrawOrientationCube(CDC* dc);
    static void GetAptApex(const CVVect4D& min, const CVVect4D& max, const CVMatrix4D& matrix, CVVect4D apex[8]);
    static void DrawOnePlane(CDC* dc, const double* p0, const double* p1, const double* p2, const double* p3);
    int IsEnableFromProperty(UINT id);

private:
    int m_bShown = 1;
    int m_nSize = 40;
};
