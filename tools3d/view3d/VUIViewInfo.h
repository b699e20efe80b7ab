// Up to five lines of white text in the bottom-left corner of a 3D view: its label, the zoom,
// the window level and width, and the viewing angle in the angiographic convention.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/render2d/VUIComponent.h"

class GORVANE_EXPORT CVUIViewInfo : public CVUIComponent {
public:
    explicit CVUIViewInfo(int fuIndex = 0);
    ~CVUIViewInfo() override;

    int Draw(CDC* dc) override;
    // Pixels the label block takes above the cell's foot, so other texts can keep clear of it.
    int BandHeight();
    virtual void UpdateData() {}

    // "LAO"/"RAO" and "CRA"/"CAU" with their degrees, "(IN)" or "(OUT)" along an axis.
    static CString ViewAngleText(double a, double b);
    // The two angles of the view vector, in degrees; 10000 or -10000 along an axis.
    static void ViewAngles(double vx, double vy, double vz, double& a, double& b);

protected:
    void GetViewAngle(double& a, double& b);
    CSize DrawViewAngle(CDC* dc, int x, int y);
    CSize GetTextSize(const CString& text);
    int IsEnableFromProperty(UINT id);

private:
    int m_nFUIndex;
};
