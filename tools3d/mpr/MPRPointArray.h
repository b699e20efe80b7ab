// A point array that frees its points: what a curve hands out and what the tools hand to a
// function unit, which copies what it keeps.
#pragma once

#include "api/framework/VPoint3D.h"
#include "api/framework/VPolylineSampler.h"
#include "base/PtrArray.h"

#include <memory>

namespace mpr {

struct PointArray {
    CPtrArray array;
    PointArray() = default;
    PointArray(const PointArray&) = delete;
    PointArray& operator=(const PointArray&) = delete;
    ~PointArray() { CVPolylineSampler::FreePointArray(&array); }
    void Add(const CVPoint3D<double>& p)
    {
        auto point = std::make_unique<CVPoint3D<double>>(p);
        array.Add(point.get());
        point.release();  // the array holds it now
    }
    const CVPoint3D<double>& At(INT_PTR i) const { return *static_cast<CVPoint3D<double>*>(array[i]); }
    CVPoint3D<double>& At(INT_PTR i) { return *static_cast<CVPoint3D<double>*>(array[i]); }
    // Keeps the first count points (new ones at the origin); the rest go with a local array.
    void Resize(INT_PTR count)
    {
        if (count < 0)
            count = 0;
        if (const INT_PTR extra = array.GetSize() - count; extra > 0) {
            PointArray tail;
            tail.array.InsertAt(0, nullptr, extra);  // room first: a point is never held twice
            for (INT_PTR i = 0; i < extra; ++i)
                tail.array.SetAt(i, array[count + i]);
            array.RemoveAt(count, extra);
        }
        while (array.GetSize() < count)
            Add(CVPoint3D<double>());
    }
    INT_PTR Size() const { return array.GetSize(); }
};

} // namespace mpr
