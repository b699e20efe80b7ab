// Cursor resources the views and their tools set by id.
#pragma once

namespace corbant {
constexpr unsigned short kCursorRotating = 2040; // a batch turning its planes
constexpr unsigned short kCursorPointer = 30019; // the pointer tool's plain arrow
} // namespace corbant
