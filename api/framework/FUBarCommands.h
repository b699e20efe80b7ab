// The values a window pane hands to its function unit's bar.
#pragma once

namespace corbant {

constexpr int kFUBarName = 1002;           // a CString, or null for none
constexpr int kFUBarEnableButtons = 1007;  // an int flag
constexpr int kFUBarToolTexts = 1010;      // two CString: the tool texts

} // namespace corbant
