// Parameter ids of the 2D shutter parameter (CVParamShutter); its binary form uses the same
// numbers as tags.
#pragma once

namespace corbant {

constexpr unsigned int kShutterEllipse = 31090;     // a RECT in view coordinates
constexpr unsigned int kShutterEllipseOff = 31091;
constexpr unsigned int kShutterRectangle = 31092;
constexpr unsigned int kShutterRectangleOff = 31093;
constexpr unsigned int kShutterPolyline = 31094;    // a CVFreehandLine in view coordinates
constexpr unsigned int kShutterPolylineOff = 31095;
constexpr unsigned int kShutterBounds = 31099;    // the box around the shape on

} // namespace corbant
