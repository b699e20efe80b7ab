// A stand-in for the colon unit: it holds centre-line paths in normalised volume coordinates,
// answers the path ids the colon path components read, applies what they write (links, groups,
// edited paths, deletions), records every write, and tells the views after each write. Each
// view reaches it through a parameter object of its own that adds the view's matrix and its
// conversions between view pixels and the volume. It also holds the seed point, the
// fly-through camera on its path, the MPR plane centres by unit index and the lesion marks.
#pragma once

#include "colon/ColonMarkingInfo.h"
#include "colon/ColonPathInfo.h"

#include "api/framework/VMatrix4D.h"
#include "api/framework/VParameter.h"
#include "api/framework/VPoint3D.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tool3d {

class ColonUnit;

class ColonViewParams : public CVParameter {
public:
    ColonViewParams(ColonUnit& unit, const CVMatrix4D& toView) : m_unit(unit), m_toView(toView) {}
    int GetParam(std::uint64_t id, void* value, void* extra) override;
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    const CVMatrix4D& ToView() const { return m_toView; }
    // The wall under a pixel (10077) in gantry coordinates: (x - 256, y - 256, 10); none when off.
    bool wallHit = true;
    // Whether a gantry point is seen from the camera (10076).
    int seen = 1;

private:
    ColonUnit& m_unit;
    CVMatrix4D m_toView;
};

class ColonUnit {
public:
    struct Path {
        int id = 0;
        std::vector<CVPoint3D<double>> points;
        int group = 0;
        COLON_PATH_LINK_INFO links;
        int deleted = 0;
        std::uint64_t source = 0;
    };
    struct Write {
        unsigned int id;
        std::vector<double> numbers;
    };

    // Three paths along a U-shaped tube: 120, 60 and 80 points.
    static std::vector<Path> TubePaths();
    void Attach(ColonViewParams* view) { m_views.push_back(view); }
    // Hands path k to the views as the path that has just arrived (37102).
    void Arrive(int k);
    void Notify(unsigned int id);

    int GetParam(unsigned int id, void* value, void* extra);
    int SetParam(unsigned int id, void* value, void* extra);
    Path* Find(int id);
    // The number of paths the unit tells (37126).
    int Count() const;

    // The fly-through camera (37103 without a path id, 37112, 37107, 34000 to 34003): a path of
    // cameraPoints positions whose camera block at index i is (i, 0, 0, 0, 1, 0, 0, 0, 1).
    int cameraPoints = 0;
    int cameraIndex = 0;
    std::vector<double> camera;  // the last 34003 written
    CVVect4D direction{0.0, 1.0, 0.0};
    CVVect4D up{0.0, 0.0, 1.0};
    CVVect4D seed;
    bool seedSet = false;
    std::map<int, std::vector<double>> centres;  // 32013 by MPR unit index
    // The marks, the current mark and whether the unit accepts stores and deletions.
    std::vector<COLON_MARKING_INFO> marks;
    int currentMark = -1;
    int nextMark = 100;
    bool acceptMarks = true;
    bool acceptDeletes = true;

    std::vector<Path> paths;
    int arriving = -1;
    int lastChanged = -1;
    int display = 1;
    COLON_PATH_END start;
    std::vector<Write> writes;
    std::function<void(const Write&)> onWrite;

private:
    void Fill(const Path& path, _COLON_PATH_INFO& info) const;
    void Record(unsigned int id, std::vector<double> numbers);
    void ApplyLink(const COLON_PATH_END& end, const COLON_PATH_END& other);
    int GetMarks(unsigned int id, void* value, void* extra);
    int SetMarks(unsigned int id, void* value, void* extra);
    std::vector<ColonViewParams*> m_views;
};

} // namespace tool3d
