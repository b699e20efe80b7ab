// What a measurement on an MPR cell reads of the slice that cell shows: its window points on the
// slice's plane in volume and patient space, the slice's own pixels (the reslice's samples, at
// the slice's spacing) and the millimetres of one such pixel. Every cell, straight or oblique,
// measures through this one geometry, so that an area, a length or the statistics of an outline
// come out the same on each cell whatever the voxels' shape.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VPoint3D.h"

#include <array>
#include <vector>

class CVROIStatistics;
class CVUIAnnotateManager;

class FENDRIX_EXPORT CVResliceGeometry {
public:
    using Point = CVPoint3D<double>;

    // The geometry of the cell the manager's layer draws on: not valid outside an MPR cell,
    // without the cell's matrices or without a loaded volume.
    explicit CVResliceGeometry(CVUIAnnotateManager* manager);

    bool IsValid() const { return m_valid; }
    // A window point on the slice's plane, in normalised volume space and in patient millimetres.
    Point VolumePoint(const Point& window) const;
    Point PatientPoint(const Point& window) const;
    // A window point in the slice's pixels: pixel (u, v) covers [u, u + 1) x [v, v + 1), rows as
    // the lent samples run.
    std::array<double, 2> SlicePoint(const Point& window) const;
    // Millimetres of one slice pixel along its rows and along its columns.
    double PixelWidth() const { return m_pixelWidth; }
    double PixelHeight() const { return m_pixelHeight; }
    // The area in square millimetres of the closed outline through the window points.
    double Area(const std::vector<Point>& outline) const;
    // The patient distance between two window points, and the length of the open polyline.
    double Distance(const Point& a, const Point& b) const;
    double Length(const std::vector<Point>& line) const;
    // The reslice's samples whose pixel centres lie inside the closed outline counted into the
    // statistics, those beyond the volume left out; the number counted (0 also when the cell
    // lends no samples).
    long long CountSamples(const std::vector<Point>& outline, CVROIStatistics& stats) const;

private:
    CVUIAnnotateManager* m_manager;
    bool m_valid = false;
    int m_index = 0;
    double m_depth = 0.0;
    CVMatrix4D m_toVolume;  // window to normalised volume space
    CVMatrix4D m_toPatient; // normalised volume space to patient millimetres
    CVMatrix4D m_sliceToWindow;
    CVMatrix4D m_windowToSlice;
    double m_pixelWidth = 0.0;
    double m_pixelHeight = 0.0;
};
