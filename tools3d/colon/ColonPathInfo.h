// The records in which the colon unit and the colon path components exchange centre-line
// paths: one end of a path, the links of a path, and a whole path with its points.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "base/PtrArray.h"
#include "base/Types.h"

#include <cstdint>

class CVCurve;
class CVFreehandLine;

struct GORVANE_EXPORT COLON_PATH_END {
    int pathId = -1;
    // 0 the path's first point, any other value its last point; -1 none.
    int end = -1;
    bool IsFree() const { return pathId == -1; }
    bool operator==(const COLON_PATH_END& o) const { return pathId == o.pathId && end == o.end; }
};

struct GORVANE_EXPORT COLON_PATH_LINK_INFO {
    COLON_PATH_END startLink;
    COLON_PATH_END endLink;
    // The link of a side: the start for 0, the end for any other value.
    COLON_PATH_END& Side(int end) { return end == 0 ? startLink : endLink; }
    const COLON_PATH_END& Side(int end) const { return end == 0 ? startLink : endLink; }
    bool operator==(const COLON_PATH_LINK_INFO& o) const { return startLink == o.startLink && endLink == o.endLink; }
};

// An extension of a path end to a volume point (normalised volume coordinates).
struct GORVANE_EXPORT COLON_PATH_EXTENSION {
    int pathId = -1;
    int end = -1;
    double x = 0.0, y = 0.0, z = 0.0;
};

// One path as the colon unit holds it. The record owns its points (a curve for kind 0, a
// freehand line for kind 1) and the items of both lists.
struct GORVANE_EXPORT _COLON_PATH_INFO {
    _COLON_PATH_INFO() = default;
    ~_COLON_PATH_INFO();
    _COLON_PATH_INFO(const _COLON_PATH_INFO&) = delete;
    _COLON_PATH_INFO& operator=(const _COLON_PATH_INFO&) = delete;

    // The points as a curve; null for another kind or without points.
    CVCurve* GetCurve() const { return kind == 0 ? static_cast<CVCurve*>(curve) : nullptr; }
    // Takes the curve (kind 0) or the line (kind 1), freeing what the record held.
    void SetCurve(CVCurve* points);
    void SetLine(CVFreehandLine* points);

    void* curve = nullptr;
    int pathId = 0;
    // GenID ("VR", 0, 0, 0) on a path a component sent: the unit's echo of it is recognised so.
    std::uint64_t sourceId = 0;
    int kind = 0;
    int groupId = 0;
    int shown = 1;
    int deleted = 0;
    COLORREF colour = RGB(255, 255, 0);
    COLON_PATH_LINK_INFO links;
    // Items owned by the record: raw storage from ::operator new, freed with the record.
    CPtrArray firstItems;
    CPtrArray secondItems;

private:
    void FreeCurve();
};
