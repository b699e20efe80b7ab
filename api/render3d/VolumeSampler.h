// The trilinear sample of a volume's signed 16-bit voxels in 15-bit fixed point, shared by the
// ray caster and the reslicing views: voxel (x, y, k) lies at base + X[x] + Y[y] + Z[k] bytes.
#pragma once

#include "api/host/CorbantExport.h"

struct VOLUME_SAMPLES {
    const unsigned char* base = nullptr;
    const long long* x = nullptr;
    const long long* y = nullptr;
    const long long* z = nullptr;
    int nx = 0;
    int ny = 0;
    int nz = 0;
};

// The sample at the voxel position p (x, y, slice); -30000, the value of the space outside the
// data, when the cell of p does not lie wholly inside the volume.
CORBANT_EXPORT int FixedPointTrilinearSample(const VOLUME_SAMPLES& samples, const double p[3]);
// The samples at origin + u step for u in [0, count), each as FixedPointTrilinearSample gives it.
CORBANT_EXPORT void FixedPointTrilinearRow(const VOLUME_SAMPLES& samples, const double origin[3], const double step[3],
                                           int count, int* out);
