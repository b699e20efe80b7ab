// A stand-in for the colon unit: it holds centre-line paths in normalised volume coordinates,
// answers the path ids the colon path components read, applies what they write (links, groups,
// edited paths, deletions), records every write, and tells the views after each write. Each
// view reaches it through a parameter object of its own that adds the view's matrix.
#pragma once

#include "colon/ColonPathInfo.h"

#include "api/framework/VMatrix4D.h"
#include "api/framework/VParameter.h"
#include "api/framework/VPoint3D.h"

#include <functional>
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
    std::vector<ColonViewParams*> m_views;
};

} // namespace tool3d
