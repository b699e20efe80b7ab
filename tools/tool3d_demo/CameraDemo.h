#pragma once

namespace tool3d {
class ToolHost;
}

namespace tool3d_demo {

// The endoscope's camera marker on a view of a scripted "Endo" unit; the demo's exit code.
int RunCameraDemo(tool3d::ToolHost& host, int argc, char** argv);

} // namespace tool3d_demo
