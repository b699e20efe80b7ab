// A point array that frees its points: what a curve hands out and what the tools hand to a
// function unit, which copies what it keeps.
#pragma once

#include "api/framework/VPoint3D.h"
#include "api/framework/VPolylineSampler.h"
#include "base/PtrArray.h"

namespace mpr {

struct PointArray {
    CPtrArray array;
    PointArray() = default;
    PointArray(const PointArray&) = delete;
    PointArray& operator=(const PointArray&) = delete;
    ~PointArray() { CVPolylineSampler::FreePointArray(&array); }
    void Add(const CVPoint3D<double>& p) { array.Add(new CVPoint3D<double>(p)); }
    const CVPoint3D<double>& At(INT_PTR i) const { return *static_cast<CVPoint3D<double>*>(array[i]); }
    CVPoint3D<double>& At(INT_PTR i) { return *static_cast<CVPoint3D<double>*>(array[i]); }
    // Keeps the first count points (new ones at the origin), freeing the rest.
    void Resize(INT_PTR count)
    {
        for (INT_PTR i = count; i < array.GetSize(); ++i)
            delete static_cast<CVPoint3D<double>*>(array[i]);
        if (array.GetSize() > count)
            array.RemoveAt(count, array.GetSize() - count);
        while (array.GetSize() < count)
            Add(CVPoint3D<double>());
    }
    INT_PTR Size() const { return array.GetSize(); }
};

} // namespace mpr
