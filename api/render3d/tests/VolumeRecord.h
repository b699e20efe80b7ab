// The loader's volume record over 16-bit slices made at test time, stacked along z, and the
// installing of plain samples for tests that need a volume's size only.
#pragma once

#include "Ostrel/LData.h"
#include "api/instance/LVolume.h"
#include "api/render3d/VVolumeData.h"

#include <memory>
#include <vector>

class TestVolumeRecord {
public:
    // Slices of zeros, 1 mm pixels unless told, slice k at z = k x interval.
    TestVolumeRecord(int columns, int rows, int slices, double pixel = 1.0, double interval = 1.0)
    {
        for (int k = 0; k < slices; ++k) {
            m_pixels.emplace_back(static_cast<size_t>(columns) * rows, short(0));
            auto frame = std::make_unique<CLData>();
            frame->m_pPixels = reinterpret_cast<BYTE*>(m_pixels.back().data());
            frame->m_nColumns = columns;
            frame->m_nRows = rows;
            frame->m_nBitsAllocated = 16;
            frame->m_nSamplesPerPixel = 1;
            frame->m_dColumnSpacing = frame->m_dRowSpacing = pixel;
            frame->m_dOrientation[0] = frame->m_dOrientation[4] = 1.0;
            frame->m_dPosition[2] = k * interval;
            m_frames.push_back(std::move(frame));
        }
    }
    // Every slice's Pixel Spacing (0 for none) and Pixel Aspect Ratio.
    void SetSpacing(double column, double row, double horizontal = 0.0, double vertical = 0.0)
    {
        for (auto& frame : m_frames) {
            frame->m_dColumnSpacing = column;
            frame->m_dRowSpacing = row;
            frame->m_dAspectHorizontal = horizontal;
            frame->m_dAspectVertical = vertical;
        }
    }
    std::vector<short>& Slice(int k) { return m_pixels[static_cast<size_t>(k)]; }
    const CLData* Frame(int k) const { return m_frames[static_cast<size_t>(k)].get(); }
    // A new record naming the slices, as the loader hands it over (SetRawVolume takes it).
    CLVolume* Record(int minimum = 0, int maximum = 1) const
    {
        auto record = std::make_unique<CLVolume>(SliceCount());
        Fill(*record, minimum, maximum);
        return record.release();
    }
    // Names the slices in a record made for as many (of a class of the test's own).
    void Fill(CLVolume& record, int minimum = 0, int maximum = 1) const
    {
        for (size_t k = 0; k < m_frames.size(); ++k) {
            record.AddSlice(m_frames[k].get(), static_cast<int>(k) + 1);
            record.SetSliceIndex(static_cast<int>(k), static_cast<int>(k));
        }
        record.ComputeSpacing();
        record.SetMinMax(minimum, maximum);
    }
    int SliceCount() const { return static_cast<int>(m_frames.size()); }

private:
    std::vector<std::vector<short>> m_pixels;
    std::vector<std::unique_ptr<CLData>> m_frames;
};

// Samples of columns x rows x slices (stored one slice after the other in samples, resized to
// fit) for a test that needs the volume's size; 2.
inline int InstallTestSamples(CVVolumeData* volume, std::vector<short>& samples, int columns, int rows, int slices)
{
    samples.assign(static_cast<size_t>(columns) * rows * slices, short(0));
    std::vector<long long> offsets;
    for (int k = 0; k < slices; ++k)
        offsets.push_back(2LL * columns * rows * k);
    return volume->SetSamples(reinterpret_cast<const unsigned char*>(samples.data()), columns, rows, 2, 0, 1,
                              std::move(offsets));
}
