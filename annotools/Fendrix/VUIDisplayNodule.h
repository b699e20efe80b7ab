// The lung-nodule candidates of the lung unit ("LUNG") over that unit's views: cross arms on the
// 2D lung views ("LM2X") for the candidates in the cell's slice, small squares on volume
// renderings ("VR"), the selected one highlighted; the 2D lung view follows the selection and
// the unit's slice, and a click with tool 12721 adds a candidate.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIComponent.h"
#include "api/framework/VPoint3D.h"
#include "base/CString.h"
#include "ui/Point.h"

#include <array>
#include <cstdint>

class CVDataUnit;
class IVParameter;

// A candidate as the lung unit hands it out (36000) and takes it (36007).
struct _NODULE_CANDIDATE {
    std::int32_t voxelX = 0;
    std::int32_t voxelY = 0;
    std::int32_t voxelZ = 0;
    double patientX = 0.0;
    double patientY = 0.0;
    double patientZ = 0.0;
    std::int32_t flag = 0;
    std::int32_t number = 0;
    double size = 0.0;
    std::int32_t reserved[4] = {0, 0, 0, 0};
    std::int32_t closing = 0;
};

class FENDRIX_EXPORT CVUIDisplayNodule : public CVUIComponent {
public:
    static constexpr int kMaxShown = 100;
    static constexpr unsigned int kAddTool = 12721;
    // A candidate this near the cell's image plane (mm) is shown on it.
    static constexpr double kSliceReach = 0.8;

    CVUIDisplayNodule();
    ~CVUIDisplayNodule() override;
    CVUIDisplayNodule(const CVUIDisplayNodule&) = default;
    CVUIDisplayNodule& operator=(const CVUIDisplayNodule&) = default;

    int Draw(CDC* dc) override;
    int StartDragging(unsigned int flags, POINT* point) override;
    int Dragging(unsigned int, POINT*) override { return 0; }
    int EndDragging(unsigned int flags, POINT* point) override;
    int Reset() override;
    int Update(CVSubject* subject, std::uint64_t packedId) override;

    int UpdateData();
    int GetNodule_2D();
    int GetNodule_VR();
    int GetSliceFromNo(int number);
    CVPoint3D<double> GetVolumePoint_2D(POINT point);
    void ConvertViewToImg_2D(POINT point, int& x, int& y, int& image);
    CPoint ConvertImgToView_2D(double x, double y, double z);
    CPoint ConvertImgToView_3D(double x, double y, double z);

    int GetCount() const { return m_count; }
    int GetSelected() const { return m_selected; }
    int IsShown() const { return m_shown; }
    CPoint GetPoint(int i) const { return CPoint(m_points[i][0], m_points[i][1]); }
    int GetNumber(int i) const { return m_numbers[i]; }
    // The file a candidate added on this unit goes to: <user data>/Nodule/candidate_<patient>_<series>.txt.
    static CString CandidateFile(const CString& patientId, const CString& seriesNumber);

private:
    CString UnitName();
    int FirstImage(IVParameter* param);
    int OnSelection();
    int OnSliceFollow();
    void AddCandidate(POINT point);
    void Keep(const CPoint& at, int number);

    std::array<std::array<int, 2>, kMaxShown> m_points{};
    std::array<int, kMaxShown> m_numbers{};
    int m_count = 0;
    int m_selected = -1;
    int m_shown = 0;
};
