// The centre-line paths of the colon unit: computed by the colon path library from a seed in
// the lumen of the shown volume, held in normalised volume coordinates, and exchanged with the
// colon path components through the unit's parameters (they read the paths, and every edit they
// make comes back here). It also keeps the fly-through's place on its path.
#pragma once

#include "colon/ColonPathInfo.h"

#include "api/framework/VMatrix4D.h"
#include "api/framework/VPoint3D.h"
#include "api/framework/VVect4D.h"

#include <cstdint>
#include <functional>
#include <vector>

class CVVolumeData;

class CV3DUnitColonPaths {
public:
    struct Path {
        int id = 0;
        std::vector<CVPoint3D<double>> points;
        int group = 0;
        COLON_PATH_LINK_INFO links;
        int deleted = 0;
        std::uint64_t source = 0;
    };
    enum class Outcome { Made, NoVolume, TooLarge, NoBody, NotInLumen };

    // Replaces the paths with those of the volume, the fly-through on the path through the seed
    // (normalised volume coordinates). Told of nothing: the caller tells the views.
    Outcome Compute(CVVolumeData* volume, const CVVect4D& seed);
    // The unit's colon parameters by bare id; 2 when taken, 0 when refused, -1 when the id is
    // none of them. Writes that change the paths call the notice with the id to tell.
    int Get(unsigned int id, void* value, void* extra);
    int Set(unsigned int id, void* value, void* extra);
    void SetNotice(std::function<void(unsigned int)> notice) { m_notice = std::move(notice); }
    // Moves an inserted or moved point onto the lumen centre where the view finds one; a
    // perspective view gives its points no trustworthy depth of their own.
    void SetSnap(std::function<bool(CVPoint3D<double>&)> snap) { m_snap = std::move(snap); }

    // A cut of the path under the last point menu: side 0 keeps what follows the point, 1 what
    // precedes it. False without a point menu naming an inner point.
    bool Cut(int side);

    const std::vector<Path>& Paths() const { return m_paths; }
    const Path* Find(int id) const;
    // The fly-through: its path (null without one), its point, and a step along it (false at
    // either end or without a path).
    // The fly-through runs over its path resampled every two pixels of the gantry space.
    const Path* FlyPath() const { return Find(m_flyPath); }
    const std::vector<CVPoint3D<double>>& FlySamples() const { return m_fly; }
    int FlyIndex() const { return m_flyIndex; }
    bool Step(int delta);
    bool HasSeed() const { return m_seedSet; }
    CVVect4D Seed() const { return m_seed; }

private:
    Path* Find(int id);
    void Fill(const Path& path, _COLON_PATH_INFO& info) const;
    void Tell(unsigned int id) const;
    void ApplyLink(const COLON_PATH_END& end, const COLON_PATH_END& other);
    int SetPoint(unsigned int id, const double* xyz, const int* where);
    // The fly-through's samples anew after its path changed; its place kept as near as it can.
    void Resample();

    std::vector<Path> m_paths;
    std::vector<CVPoint3D<double>> m_fly;
    CVMatrix4D m_toGantry;
    int m_flyPath = -1;
    int m_flyIndex = 0;
    int m_lastChanged = -1;
    COLON_PATH_END m_start;
    int m_menu[2] = {-1, -1};
    int m_cut[3] = {0, -1, -1};
    CVVect4D m_seed;
    bool m_seedSet = false;
    std::function<void(unsigned int)> m_notice;
    std::function<bool(CVPoint3D<double>&)> m_snap;
};
