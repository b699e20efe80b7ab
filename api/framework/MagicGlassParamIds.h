// Parameter ids of the magnifying glass parameter (CVParamMagicGlass).
#pragma once

namespace corbant {

constexpr unsigned int kGlassPosition = 10601;      // two ints
constexpr unsigned int kGlassPicture = 10602;       // a CVDib; extra: its origin
constexpr unsigned int kGlassSize = 10605;          // set: a change of size
constexpr unsigned int kGlassMagnification = 10606; // set: a change of magnification

} // namespace corbant
