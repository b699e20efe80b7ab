// The demo's colon paths (--tool colon [--action N]), run until the window closes.
#pragma once

namespace tool3d {
class ToolHost;
}

namespace tool3d_demo {

int RunColonDemo(tool3d::ToolHost& host, int argc, char** argv);

} // namespace tool3d_demo
