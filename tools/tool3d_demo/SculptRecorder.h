// The viewer's sculpt manager as the 3D-tool demo and the tools' tests stand it in: it cuts
// nothing, it keeps every request (the view, its points or its mask) and tells a listener.
#pragma once

#include "api/framework/VVect4D.h"
#include "api/render3d/IVSculptManager.h"

#include <functional>
#include <string>
#include <vector>

namespace tool3d {

class SculptRecorder : public IVSculptManager {
public:
    struct Request {
        std::string kind; // "plane", "line" or "region"
        int view = 0;
        std::vector<CVVect4D> points;
        // A region cut: the mask rows, its size and where it lies on the view.
        std::vector<BYTE> mask;
        int width = 0, height = 0, originX = 0, originY = 0;
    };

    int DoSculpt(const BYTE* region, CSize size, int viewId, CVPoint2D<int> offset) override;
    int DoSculptLine(int viewId, CPtrArray* points) override;
    int DoSculptPlane(int viewId, CPtrArray* points) override;
    void SetFirstSetting(int value) override { m_first = value; }
    int GetFirstSetting() const override { return m_first; }
    void SetExcavationRadius(int value) override { m_radius = value; }
    int GetExcavationRadius() const override { return m_radius; }
    void SetSecondSetting(int value) override { m_second = value; }
    int GetSecondSetting() const override { return m_second; }

    std::vector<Request> requests;
    std::function<void(const Request&)> onRequest;

private:
    int Keep(Request request);

    int m_first = 20;
    int m_radius = 10;
    int m_second = 2;
};

} // namespace tool3d
