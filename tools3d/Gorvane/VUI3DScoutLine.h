// The outline along which the plane of the current scout image cuts the box of the volume
// shown in a 3D view; dragging it makes the view's frame nearest to the pointer the current
// scout image.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "api/framework/VPlane.h"
#include "api/framework/VPoint3D.h"
#include "api/render2d/VUIComponent.h"
#include "base/CString.h"

#include <vector>

class CVDataUnit;
class CVMatrix4D;
class CVParameter;
class CVVolumeData;
class IVRelationEntity;

namespace gorvane {
constexpr unsigned int kScoutEventImage = 10136;
constexpr unsigned int kScoutEventSource = 10135;
constexpr unsigned short kScoutCursor = 319;
} // namespace gorvane

class GORVANE_EXPORT CVUI3DScoutLine : public CVUIComponent {
public:
    CVUI3DScoutLine();
    ~CVUI3DScoutLine() override;

    int Draw(CDC* dc) override;
    int Show(int show) override;
    int HitTest(POINT* point) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int flags, POINT* point) override;
    int EndDragging(unsigned int flags, POINT* point) override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;
    virtual int DrawPlane(CDC* dc, CVPlane plane, int highlight);

    const CVPlane& GetScoutPlane() const { return m_plane; }

    // The six faces of the unit cube, four corners each (w 1).
    static void GetVolumeBoundingPlanes(CVVect4D faces[6][4]);
    int ProcessScoutIndex(CVDataUnit* unit, int frameIndex);
    // 1 and the patient point under the view point on the volume's front face, else 0.
    int CalcCurPCSPosition(CPoint point, CVPoint3D<double>& patient);
    // The view's frame nearest to the point along its main axis; -1 when none.
    int FindNearestFrameIndex(const CVPoint3D<double>& patient, CString& sopInstanceUID, int& frameNumber);

protected:
    int IsEnableCrossLink();

private:
    // The outline's segments in view space, face by face; solid where the face looks toward the
    // viewer.
    struct Segment {
        CVVect4D a;
        CVVect4D b;
        bool solid;
    };
    static std::vector<Segment> Outline(const CVPlane& plane, const CVMatrix4D& toView);
    IVRelationEntity* ViewEntity();
    CVParameter* ViewParameter();
    CVDataUnit* ViewDataUnit();
    bool ReadMatrix(unsigned int id, CVMatrix4D& matrix);
    int CrossLinkOfPane();
    bool SameExam(CVDataUnit* source, CVDataUnit* view);

    // Built with its values: the library's two plane classes share a name, and some builds do not
    // export the default constructor of this one.
    CVPlane m_plane{CVVect4D(0.0, 0.0, 1.0, 0.0), CVVect4D(0.0, 0.0, 0.0, 1.0)};
};
