// Window messages a view's window answers from the views it is synchronised with.
#pragma once

namespace corbant {
// The word parameter is a parameter id of the view's set, the long parameter its value.
constexpr unsigned kViewSyncParamMessage = 4024;
// The word parameter is a step of frames, the long parameter the frame of the image to show.
constexpr unsigned kViewSyncFrameMessage = 4026;
} // namespace corbant
