// The transfer-function graph of the 3D-tool demo and the graph's tests: a data unit over
// 16-bit samples the scene holds (a tube of soft tissue in air with a seeded noise, or samples
// a test gives), whose volume object the graph shows under relation id 2.
#pragma once

#include "tool3d_demo/ToolHost.h"

#include <memory>
#include <vector>

class CVOTFView;
class CVVolumeObject;
class CWnd;

namespace tool3d {

class OTFScene {
public:
    static constexpr int kRelationId = 2;
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 300;
    static constexpr int kColumns = 64;
    static constexpr int kRows = 64;
    static constexpr int kSlices = 24;

    // Empty samples: the tube.
    OTFScene(ToolHost& host, CWnd* parent, std::vector<short> samples = {});
    ~OTFScene();
    OTFScene(const OTFScene&) = delete;
    OTFScene& operator=(const OTFScene&) = delete;

    static std::vector<short> MakeTube();
    CVOTFView* GetView() const { return m_view.get(); }
    CVVolumeObject* GetVolumeObject() const;
    const std::vector<short>& Samples() const { return m_samples; }
    // Relates the graph with the window and the unit, places it on the rectangle and resets
    // the volume's transfer functions, so that the graph shows them.
    void Start(CVWnd* window, const CRect& position);

private:
    ToolHost& m_host;
    std::vector<short> m_samples;
    std::unique_ptr<CVOTFView> m_view;
    CVDataUnit* m_data = nullptr;
};

} // namespace tool3d
