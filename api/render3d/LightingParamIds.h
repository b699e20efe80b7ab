// Parameter ids of the light and material parameters of a 3D view (CVLightParam,
// CVMaterialParam): the whole record each keeps, which the renderers read.
#pragma once

namespace corbant {
constexpr unsigned int kMaterialRecord = 34011;
constexpr unsigned int kLightRecord = 34012;
} // namespace corbant
