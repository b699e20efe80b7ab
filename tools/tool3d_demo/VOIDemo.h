#pragma once

namespace tool3d {
class ToolHost;
}

namespace tool3d_demo {

// The volume of interest on a "VR" view; the demo's exit code.
int RunVOIDemo(tool3d::ToolHost& host);

} // namespace tool3d_demo
