// The paths drawn through a data unit's volume (the centre line of a fly-through or a curved
// reformat): numbered spline curves in normalised volume coordinates with a show flag and a
// mode, the selected path and three view values of the reformat. The selected path also gives
// camera frames 2 mm apart in gantry coordinates.
#pragma once

#include "api/framework/VCurve.h"
#include "api/framework/VParameter.h"
#include "api/host/CorbantExport.h"

#include <memory>
#include <vector>

class CVDataUnit;
class CVVolumeData;

// One path; the two ints are carried and copied for the tools that fill them.
struct CORBANT_EXPORT _PATH_INFO {
    CVCurve curve;
    int nReserved1 = 0;
    int nReserved2 = 0;
    int nShow = 0;
    int nMode = 0;
    int nID = 0;
};

class CORBANT_EXPORT CVParamPath : public CVParameter {
public:
    explicit CVParamPath(CVDataUnit* unit);
    ~CVParamPath() override;

    int GetParam(std::uint64_t id, void* value, void* extra) override;
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    int Reset(int flag) override;
    IVParameter* Duplicate() override;
    int SaveParam(void* node) override;
    int SaveParam(CVPresentationStateAgent* agent) override;
    int LoadParam(void* node) override;
    int LoadParam(CVPresentationStateAgent* agent) override;

    CVDataUnit* GetDataUnit() const { return m_unit; }
    int GetPathCount() const { return static_cast<int>(m_paths.size()); }

protected:
    // The volume whose converter turns path points into gantry coordinates.
    virtual CVVolumeData* GetVolumeData() const;

private:
    static void AssignPathInfo(const _PATH_INFO& source, _PATH_INFO& target);
    void ChangePathModeToNoAddition(int flag);
    // Frames of 9 doubles (point, tangent, view-up) along the selected path; their count, 0
    // without one. *out receives a new[] array the caller frees when the count is at least 1.
    int GetSampleTangentViewUpPoint(double** out);
    _PATH_INFO* FindPath(int id);
    int GetOwnParam(unsigned int id, void* value, void* extra);
    int SetOwnParam(unsigned int id, void* value, void* extra);

    CVDataUnit* m_unit;
    std::vector<std::unique_ptr<_PATH_INFO>> m_paths;
    int m_currentId = 0;
    int m_removedId = -1;
    int m_selectedId = 0;
    int m_scrollIndex = -1;
    int m_planeAngle = 0;
    int m_scrollRange = 0;
};
