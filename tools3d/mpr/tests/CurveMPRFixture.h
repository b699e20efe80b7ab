// The curved MPR tool on the demo scene's view, driven as the view window drives it, with the
// numpy oracle of its samples beside the tests.
#pragma once

#include "mpr/VUICurveMPR.h"
#include "tool3d_demo/DemoScene.h"

#include "api/framework/VParamIDGen.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/render3d/VVolumeData.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"
#include "ui/WinUserConst.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace curvemprtest {

inline std::uint64_t Id(const wchar_t* fu, int fuIndex, unsigned int param, int index = 0)
{
    return CVParamIDGen::GenID(CString(fu), fuIndex, param, index);
}

class CurveBed {
public:
    explicit CurveBed(const tool3d::SceneOptions& options = {}) : scene(host, options)
    {
        scene.Relate(nullptr, &toolWindow);
        view = scene.GetView();
        CRect rect(0, 0, tool3d::DemoScene::kSide, tool3d::DemoScene::kSide);
        view->SetPosition(&rect, 0);
        scene.Start();
        tool = dynamic_cast<CVUICurveMPR*>(scene.GetTool());
    }
    void Move(int x, int y, unsigned int flags = 0)
    {
        POINT p{x, y};
        view->Dragging(flags, &p);
    }
    void Press(int x, int y, unsigned int flags = MK_LBUTTON)
    {
        POINT p{x, y};
        view->StartDragging(flags, &p);
    }
    void Release(int x, int y, unsigned int flags = MK_LBUTTON)
    {
        POINT p{x, y};
        view->EndDragging(flags, &p);
    }
    void Click(int x, int y)
    {
        Move(x, y);
        Press(x, y);
        Release(x, y);
    }
    // The press, release and double click of a double click at the point.
    void DoubleClick(int x, int y)
    {
        Click(x, y);
        view->DClick(MK_LBUTTON, CPoint(x, y));
        Release(x, y);
    }
    // Clicks every point but the last, which a double click places.
    void DrawCurve(const std::vector<CPoint>& points)
    {
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            Click(points[i].x, points[i].y);
        DoubleClick(points.back().x, points.back().y);
    }
    CVCoordinateConverter& Converter() { return *scene.GetData()->GetVolumeData()->GetCoordinateConverter(); }
    // The numbers of the last write of the packed id; empty when none.
    std::vector<double> Last(std::uint64_t id) const
    {
        const tool3d::UnitWrite* w = host.unit.LastWriteOf(id);
        return w != nullptr ? w->numbers : std::vector<double>();
    }
    bool Wrote(std::uint64_t id) const { return host.unit.LastWriteOf(id) != nullptr; }

    tool3d::ToolHost host;
    tool3d::ToolWindow toolWindow;
    tool3d::DemoScene scene;
    tool3d::HostView* view = nullptr;
    CVUICurveMPR* tool = nullptr;
};

inline void PutMatrix(std::ostream& out, const CVMatrix4D& m)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out << ' ' << m.m[r][c];
}

// Runs the oracle on the lines and answers its output lines as numbers.
inline std::vector<std::vector<double>> RunOracle(const std::string& input)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("curve_oracle_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path in = folder / "in.txt";
    std::ofstream(in) << input;
    std::string text;
    const std::string script = std::string(PELIDOR_MPR_TESTS) + "/curve_oracle.py";
    EXPECT_EQ(testkit::RunPython(testkit::Quote(script) + " < " + testkit::Quote(in), &text), 0)
        << text;
    fs::remove_all(folder);
    std::vector<std::vector<double>> lines;
    std::istringstream all(text);
    for (std::string line; std::getline(all, line);) {
        std::istringstream words(line);
        std::vector<double> numbers;
        for (double v; words >> v;)
            numbers.push_back(v);
        lines.push_back(numbers);
    }
    return lines;
}

inline void ExpectNear(const std::vector<double>& ours, const std::vector<double>& oracle, double tolerance,
                       const std::string& what)
{
    ASSERT_EQ(ours.size(), oracle.size()) << what;
    for (std::size_t i = 0; i < ours.size(); ++i)
        ASSERT_NEAR(ours[i], oracle[i], tolerance) << what << " at " << i;
}

} // namespace curvemprtest
