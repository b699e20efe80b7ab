// Request ids the viewer's libraries send the study-list module (IXCommonModule::Request);
// the answer is written through the last pointer.
#pragma once

#include "base/Types.h"

namespace corbant {
// An int: not 0 when the frames of a multi-frame instance go into series of their own.
constexpr UINT kStudyListSplitMultiframe = 1554;
// An int: not 0 when measurements and the lens show standardised uptake values.
constexpr UINT kStudyListShowSUV = 1558;
} // namespace corbant
