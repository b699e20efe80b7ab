/*
 * Decides whether a series can be stacked into one volume and gives the reason as text when it
 * cannot; an empty string means it can. The series overload checks the modality and collects each
 * image's geometry, then hands the list to the other overload. That one compares the images with
 * the first, orders them along their common normal and tests the gaps between neighbours. The
 * first check to fail gives the reason, so the order of the checks decides what the user reads.
 */
#include "units3d/common/VolumeSeriesCheck.h"

#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"

#include <algorithm>
#include <cmath>

namespace volumeseriescheck {

namespace {

constexpr double kDirectionTolerance = 0.01;  // about half a degree
constexpr double kSpacingTolerance = 0.05;    // of the usual spacing

struct Direction {
    double x, y, z;
};

Direction Cross(const double* a, const double* b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double Length(const Direction& d) { return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z); }

// Compares the row and the column direction number by number, so an image flipped along an axis
// counts as different too.
bool SameOrientation(const SLICE_GEOMETRY& a, const SLICE_GEOMETRY& b)
{
    for (int i = 0; i < 6; ++i)
        if (std::fabs(a.orientation[i] - b.orientation[i]) > kDirectionTolerance)
            return false;
    return true;
}

} // namespace

CString WhyNoVolume(const std::vector<SLICE_GEOMETRY>& slices)
{
    if (slices.empty())
        return L"The series has no images to build a volume from.";
    // A single image with several frames passes here, to get the multi-frame reason below.
    if (slices.size() == 1 && slices[0].frames <= 1)
        return L"The series has one image only: a volume needs a stack of slices.";
    for (const SLICE_GEOMETRY& s : slices) {
        if (s.frames > 1)
            return L"The series holds multi-frame images: a volume is built from single-frame slices only.";
        if (s.samplesPerPixel != 1)
            return L"The series holds colour images: a volume is built from greyscale slices only.";
        if (s.columns != slices[0].columns || s.rows != slices[0].rows)
            return L"The images of the series differ in size: they do not stack into one volume.";
        if (!SameOrientation(s, slices[0]))
            return L"The images of the series have different orientations: they do not stack into one volume.";
    }
    // Comes after the checks on each image, so a short series of colour images is told about the
    // colour first.
    if (slices.size() < 4)
        return L"The series has fewer than four slices: too few to build a volume.";
    Direction normal = Cross(slices[0].orientation, slices[0].orientation + 3);
    const double length = Length(normal);
    // Perpendicular unit vectors give a length of 1, while zero or parallel ones give about 0.
    // Written as a negation so that a NaN is refused as well.
    if (!(length > 0.5))
        return L"The images of the series have no valid orientation.";
    normal = {normal.x / length, normal.y / length, normal.z / length};
    // The slices in order along the normal.
    std::vector<const SLICE_GEOMETRY*> ordered;
    for (const SLICE_GEOMETRY& s : slices)
        ordered.push_back(&s);
    // The distance along the normal orders the slices whatever order the series lists them in.
    auto depth = [&normal](const SLICE_GEOMETRY* s) {
        return s->position[0] * normal.x + s->position[1] * normal.y + s->position[2] * normal.z;
    };
    std::sort(ordered.begin(), ordered.end(),
              [&depth](const SLICE_GEOMETRY* a, const SLICE_GEOMETRY* b) { return depth(a) < depth(b); });
    std::vector<double> gaps;
    for (size_t i = 1; i < ordered.size(); ++i) {
        // Measured from the first slice, not from the neighbour, so a small shift at each slice
        // adds up. With a slice 50 along the normal, more than 1.0 sideways counts as tilt; the
        // fixed floor of 0.1 keeps rounding in closely spaced slices from counting. Slices at the
        // first one's depth are left to the gap checks.
        const Direction step{ordered[i]->position[0] - ordered[0]->position[0],
                             ordered[i]->position[1] - ordered[0]->position[1],
                             ordered[i]->position[2] - ordered[0]->position[2]};
        const double along = step.x * normal.x + step.y * normal.y + step.z * normal.z;
        const Direction across{step.x - along * normal.x, step.y - along * normal.y, step.z - along * normal.z};
        // Slices shifted sideways as they go: the gantry was tilted.
        if (along > 0.0 && Length(across) > std::fabs(along) * 0.02 && Length(across) > 0.1)
            return L"The series was acquired with a gantry tilt: its slices are sheared and are not stacked into a volume.";
        gaps.push_back(depth(ordered[i]) - depth(ordered[i - 1]));
    }
    std::vector<double> sorted = gaps;
    std::sort(sorted.begin(), sorted.end());
    // The median, so a few wide gaps do not move it: gaps of 5, 5, 10, 5 still give 5. At least
    // four slices means at least three gaps here.
    const double usual = sorted[sorted.size() / 2];
    if (!(usual > 1e-3))
        return L"Several images of the series lie at the same position: they do not stack into one volume.";
    for (double gap : gaps)
        if (gap <= usual * kSpacingTolerance)
            return L"Several images of the series lie at the same position: they do not stack into one volume.";
    // With a usual gap of 5, gaps from 4.75 to 5.25 pass. A gap of 10 has ratio 2, close to a
    // whole number, so a slice is missing; one of 7 has ratio 1.4 and is uneven. The first gap out
    // of range decides the reason.
    for (double gap : gaps) {
        if (std::fabs(gap - usual) <= usual * kSpacingTolerance)
            continue;
        const double ratio = gap / usual;
        if (ratio > 1.5 && std::fabs(ratio - std::round(ratio)) <= kSpacingTolerance)
            return L"Slices are missing from the series: the volume would have a gap.";
        return L"The slices of the series are not evenly spaced: they do not make one volume.";
    }
    return CString();
}

CString WhyNoVolume(CVDataSeriesInfo* series)
{
    if (series == nullptr)
        return L"No series is shown to build a volume from.";
    const CString modality = series->GetModality();
    if (modality != L"CT" && modality != L"MR" && modality != L"PT")
        return L"Volumes are built from CT, MR and PET series only.";
    std::vector<SLICE_GEOMETRY> slices;
    for (CVDataInstanceInfo* instance : series->Instances().GetInstanceInfos()) {
        CVDataFrameInfo* frame = instance != nullptr ? instance->GetFrameInfo(0) : nullptr;
        // Images without a first frame are left out of the list; if none remains, the other
        // overload reports a series with no images.
        if (frame == nullptr)
            continue;
        SLICE_GEOMETRY s;
        frame->GetPosition(&s.position[0], &s.position[1], &s.position[2]);
        frame->GetOrientation(s.orientation);
        s.frames = instance->GetFrameCount();
        s.samplesPerPixel = instance->GetSamplePerPixel();
        const SIZE size = instance->GetImageSize();
        s.columns = size.cx;
        s.rows = size.cy;
        slices.push_back(s);
    }
    return WhyNoVolume(slices);
}

} // namespace volumeseriescheck
