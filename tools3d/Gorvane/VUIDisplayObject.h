// Marks on a rendered 3D view where the volume's temporary object lies: a ray through every
// fifth pixel of every fifth row walks the object mask voxel by voxel, and a pixel whose ray
// meets the object gets a green dot with a black shadow.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VPlane.h"
#include "api/framework/VVect4D.h"
#include "api/render2d/VUIComponent.h"

#include <vector>

class CVParameter;
class CVView;
class CVVolumeData;
class CVVolumeObject;
template <typename T>
class CVScatteredVolume;

class GORVANE_EXPORT CVUIDisplayObject : public CVUIComponent {
public:
    CVUIDisplayObject();
    ~CVUIDisplayObject() override;

    int Draw(CDC* dc) override;
    int StartDragging(unsigned int, POINT*) override { return 0; }
    int Reset() override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    int GetCheck(int x, int y) const;
    int SetCheck(int x, int y);
    int HasPoints() const { return m_hasPoints; }
    CSize GetGridSize() const { return CSize(m_width, m_height); }

protected:
    using Mask = CVScatteredVolume<unsigned char>;

    int ClearImage();
    int ResizeImage(CSize size);
    int NeedToRender();
    int GetObjectVirtualIndex();
    int ObjectUpdate();
    int GenImage();
    int PrepareRendering();
    int Render();
    int ArrangeRendering();
    static CVVect4D GetRayDirection(const CVMatrix4D& inverse);
    int GetEntryExitPoints(const float d[4], const float p[4], float t[2]);
    int GetRayHit(const float start[4], const float step[4], float length) const;
    int DrawPoints(CDC* dc);
    int DrawUpdatePoints();

private:
    CVView* RootView();
    CVParameter* ViewParameter();
    CVVolumeObject* VolumeObject(CVVolumeData** volume = nullptr);

    COLORREF m_pointColour;
    COLORREF m_shadowColour;
    int m_stepX = 5;
    int m_stepY = 5;
    int m_width = 0;
    int m_height = 0;
    int m_stride = 0;
    int m_rows = 0;
    std::vector<unsigned char> m_grid;
    CVMatrix4D m_lastView;
    bool m_viewKnown = false;
    Mask* m_mask = nullptr;
    unsigned char m_objectBit = 0xFF;
    int m_size[3] = {0, 0, 0};
    CVMatrix4D m_toView;
    int m_box[6] = {0, 0, 0, 0, 0, 0};
    CRect m_screen;
    int m_external = 0;
    int m_voiOn = 0;
    CVPlane m_voi[2];
    int m_voiType = 0;
    int m_hasPoints = 0;
};
