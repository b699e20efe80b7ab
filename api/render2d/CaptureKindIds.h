// The kinds of picture a view gives CVView::GetCaptureImage.
#pragma once

namespace corbant {
constexpr unsigned short kCaptureImageAndTexts = 10116; // the image and its DICOM texts only
constexpr unsigned short kCaptureAsShown = 10117;       // everything the view draws
} // namespace corbant
