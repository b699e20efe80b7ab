// A series of the given modality and slice count as a data unit whose volume holds samples
// of the test's own, slice after slice with a gap between slices (so that the slice table is
// not the contiguous one), for the volume core's tests.
#pragma once

#include "api/framework/tests/TestLookups.h"
#include "api/host/ObjectIds.h"
#include "api/host/IVRelationManager.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/tests/SliceStudy.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class CoreRelations : public IVRelationManager {
public:
    IVData* GetData(IVRelationEntity*, int index) override { return index == 0 ? data : nullptr; }
    IVData* data = nullptr;
};

class CoreVolume {
public:
    static constexpr int kSliceGap = 24;

    CoreVolume(int x, int y, int slices, const std::wstring& modality = L"CT")
        : width(x), height(y), study(SliceStudy::OneSeries(slices, modality)),
          unit(std::make_unique<CVDataUnit>(study.get(), CString(L"9.9"), CString(), 1, 1, -1))
    {
        lookups.SetViewer(corbant::kViewerRelationManager, &relations);
        relations.data = unit.get();
        storage.assign(static_cast<size_t>(SliceStride()) * static_cast<size_t>(slices), 0);
        for (int k = 0; k < slices; ++k)
            offsets.push_back(2LL * SliceStride() * k);
    }
    long long SliceStride() const { return static_cast<long long>(width) * height + kSliceGap; }
    short& At(int x, int y, int k) { return storage[static_cast<size_t>(k * SliceStride() + y * width + x)]; }
    // Hands the samples to the volume with the given range and spacing.
    void Attach(int minValue, int maxValue, double pixel = 0.6, double interval = 1.5)
    {
        Volume()->SetVolumeGeometry(pixel, interval, CVVect4D(1, 0, 0), CVVect4D(0, 1, 0), CVVect4D(0, 0, 1));
        ASSERT_EQ(Volume()->SetSamples(reinterpret_cast<const unsigned char*>(storage.data()), width, height, 2, minValue,
                                       maxValue, offsets),
                  2);
    }
    CVVolumeData* Volume() { return unit->GetVolumeData(); }

    int width;
    int height;
    ScopedLookups lookups;
    CoreRelations relations;
    std::unique_ptr<SliceStudy> study;
    std::unique_ptr<CVDataUnit> unit;
    std::vector<short> storage;
    std::vector<long long> offsets;
};
