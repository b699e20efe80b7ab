// The demo's transfer-function graph, run until its window closes.
#pragma once

namespace tool3d {
class ToolHost;
}

namespace tool3d_demo {

int RunOTFDemo(tool3d::ToolHost& host);

} // namespace tool3d_demo
