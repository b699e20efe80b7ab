// The scene the 3D-tool demo and the tools' tests share: a volume of known geometry, one view
// of a 3D unit ("MPR", the given unit index, relation id 1) whose matrix maps the volume's
// normalised box onto 512 x 512 pixels as an axial, coronal or sagittal plane, the mouse-action
// group on the tool's action, and the tool named by the options on the view.
#pragma once

#include "tool3d_demo/ToolHost.h"

#include <memory>
#include <string>

class CVUIComponent;
class CVWnd;

namespace tool3d {

struct SceneOptions {
    std::string tool = "curve";
    // The view's unit and state name ("MPR", "VR" or "MIP").
    std::wstring unit = L"MPR";
    int fuIndex = 1;
    std::string view = "axial";
    double tilt = 0.0;
    int batch = 0;
    // The curved image's slab in voxels (MPR #3 32003); none when 0.
    double slab = 0.0;
    // The volume's slices; none gives a data unit without a volume.
    int slices = 80;
    // The view's zoom (10101) as the sculpt tools read it.
    double zoom = 1.0;
    // Left of this view x the volume shows a surface at depth 0.5 (none when negative).
    double surface = -1.0;
    // The volume's row spacing; 0 gives square pixels.
    double rowSpacing = 0.0;
};

class DemoScene {
public:
    static constexpr int kSide = 512;
    static constexpr int kRelationId = 1;

    DemoScene(ToolHost& host, const SceneOptions& options);
    ~DemoScene();
    DemoScene(const DemoScene&) = delete;
    DemoScene& operator=(const DemoScene&) = delete;

    // Null when the options name no known tool.
    HostView* GetView() const { return m_view.get(); }
    CVUIComponent* GetTool() const { return m_tool; }
    CVDataUnit* GetData() const { return m_data; }
    // The plane's matrix from normalised volume coordinates to view pixels (depth along z).
    static CVMatrix4D PlaneMatrix(const std::string& view);
    // The picture the view shows (10410), of the view's size.
    static CVDib Picture();
    void Relate(CVWnd* window, CVWndFUToolBase* toolWindow);
    // Resets the tool, which shows it when its action is chosen.
    void Start();

private:
    ToolHost& m_host;
    std::unique_ptr<HostView> m_view;
    CVUIComponent* m_tool = nullptr;
    CVDataUnit* m_data = nullptr;
    unsigned int m_notice = 0; // the sculpt tool's action, told at the start
};

} // namespace tool3d
