// After drags on the graph, the transfer function's opacity and colour tables against VTK's
// piecewise and colour transfer functions of the points the widgets wrote.
#include "OTFGraphFixture.h"
#include "testkit/PythonServer.h"

#include "otf/VUIOTFColor.h"

#include "base/PtrArray.h"

#include <filesystem>
#include <fstream>

namespace otfvtktest {

using otfgraphtest::GraphBed;

// Writes the bed's current points to a text file, runs the Python script on it and parses the
// numbers it prints. The caller expects one opacity per table entry first, then red, green and
// blue for each entry, so 4 * length values.
std::vector<double> VtkTables(GraphBed& bed)
{
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time from overwriting each other's
    // file.
    const fs::path file = fs::temp_directory_path() / ("otf_vtk_" + std::to_string(::getpid()) + ".txt");
    {
        // The stream lives in its own block so that it is flushed and closed before the script
        // opens the file.
        std::ofstream out(file);
        // Seventeen significant digits bring a double back unchanged from text; the default of six
        // could cost more than the 1e-6 the tables are compared to.
        out.precision(17);
        const int length = bed.Int(10215);
        out << "table " << bed.Int(10221) << " " << length << "\n";
        for (int i = 0; i < bed.LineCount(); ++i) {
            const _OTFLINEINFO line = bed.Line(i);
            // Disabled lines are not sent, so the comparison also requires that they add nothing
            // to the opacity table.
            if (line.Disable != 0)
                continue;
            out << "line";
            for (int k = 0; k < line.line.GetNumPoint(); ++k)
                out << " " << line.line.GetPointAt(k).x << " " << line.line.GetPointAt(k).y;
            out << "\n";
        }
        CPtrArray copies;
        bed.params->GetParam(CVOTFView::CurrentId(bed.params, 10208), &copies, nullptr);
        for (INT_PTR i = 0; i < copies.GetSize(); ++i) {
            auto* p = static_cast<_OTFCOLORINFO*>(copies.GetAt(i));
            out << "colour " << p->position << " " << p->red << " " << p->green << " " << p->blue << "\n";
            delete p;
        }
    }
    std::string text;
    // A failure here does not end the function, so the temporary file is still removed, and the
    // script's output becomes the failure message.
    EXPECT_EQ(testkit::RunPython(testkit::Quote(std::string(PELIDOR_OTF_TESTS) + "/otf_vtk_oracle.py") + " " +
                                     testkit::Quote(file),
                                 &text),
              0)
        << text;
    fs::remove(file);
    std::vector<double> values;
    std::istringstream words(text);
    // Stops at the first word that is not a number. The vector is then too short, which the
    // caller's size check reports.
    for (double v; words >> v;)
        values.push_back(v);
    return values;
}

} // namespace otfvtktest

TEST(OTFTablesVtk, TablesAfterDragsAreVtksFunctions)
{
    using namespace otfvtktest;
    GraphBed bed;
    bed.SetRange(-600, 900);
    // A second trapezoid, then drags of both lines' points, sides and tops and of a colour point.
    bed.SetCurrent(10209, 3);
    _OTFLINEINFO second = bed.Line(1);
    second.line.Reset();
    for (const auto& [d, o] : {std::pair{-400.0, 0.0}, {-300.0, 0.4}, {-100.0, 0.4}, {0.0, 0.0}})
        second.line.AddPoint(d, o, 0.0);
    second.ShadedOpacity = 0.4f;
    bed.WriteLine(1, second);
    _OTFLINEINFO plain = bed.Line(0);
    plain.line.Reset();
    for (const auto& [d, o] : {std::pair{100.0, 0.0}, {200.0, 1.0}, {600.0, 1.0}, {800.0, 0.0}})
        plain.line.AddPoint(d, o, 0.0);
    bed.WriteLine(0, plain);
    // The range of 1500 densities over 600 pixels makes 2.5 densities a pixel: -300 is at pixel
    // 120, -330 at 108. It must agree with the SetRange call above.
    const auto x = [&](double d) { return static_cast<int>((d - -600) / (1500.0 / 600) + 0.5); };
    // Opacity 0 is at pixel 241 and opacity 1 at 35, so larger opacities have smaller y: 0.4 gives
    // 159 and 0.7 gives 97.
    const auto y = [](double o) { return static_cast<int>(35 + 206 - 206 * o + 0.5); };
    // The stop halfway gives the widget two moves per drag, so a step that is added twice or lost
    // shows up in the tables.
    const auto drag = [&](POINT from, POINT to) {
        bed.Press(from.x, from.y);
        bed.Move((from.x + to.x) / 2, (from.y + to.y) / 2);
        bed.Move(to.x, to.y);
        bed.Release(to.x, to.y);
    };
    drag({x(-300), y(0.4)}, {x(-330), y(0.4)});               // top-left point of the second line
    drag({(x(-300) + x(-100)) / 2 - 12, y(0.4)}, {(x(-300) + x(-100)) / 2 - 12, y(0.7)}); // its top up
    // Kept from before the next drag, which goes 20 pixels to the left, or 50 densities on this
    // range.
    const _OTFLINEINFO first = bed.Line(0);
    drag({450, 150}, {430, 150}); // the first line as a whole
    CVUIOTFColor& colours = *dynamic_cast<CVUIOTFColor*>(bed.view->GetComponent(5));
    const int marker = colours.MarkerX(3);
    const int colourBefore = colours.GetPoint(3).position;
    drag({marker, 300 - 28}, {marker + 9, 300 - 28});
    EXPECT_GT(colours.GetPoint(3).position, colourBefore);
    EXPECT_LT(bed.Line(0).line.GetPointAt(0).x, first.line.GetPointAt(0).x);
    // The drags wrote something.
    EXPECT_NE(bed.Line(1).line.GetPointAt(1).x, -300);
    // With the rounded pixels, (159 - 97 + 82.4) / 206 is about 0.701; the tolerance leaves room
    // for whole-pixel steps.
    EXPECT_NEAR(bed.Line(1).ShadedOpacity, (y(0.4) - y(0.7) + 206 * 0.4) / 206.0, 0.02);

    const int length = bed.Int(10215);
    const std::vector<double> want = VtkTables(bed);
    // Has to stop the test on a mismatch, since the loop below indexes want up to this size.
    ASSERT_EQ(want.size(), 4u * static_cast<size_t>(length));
    float* opacity = nullptr;
    float* colour = nullptr;
    // Unlike the colour point copies, the tables are only read here and not deleted.
    bed.params->GetParam(CVOTFView::CurrentId(bed.params, 10212), &opacity, nullptr);
    bed.params->GetParam(CVOTFView::CurrentId(bed.params, 10207), &colour, nullptr);
    ASSERT_NE(opacity, nullptr);
    ASSERT_NE(colour, nullptr);
    double worstOpacity = 0, worstColour = 0;
    for (int i = 0; i < length; ++i) {
        worstOpacity = std::max(worstOpacity, std::abs(opacity[i] - want[static_cast<size_t>(i)]));
        // The script's colours start at index length, red first. For c = 0 the table index is 4 *
        // i + 3, for c = 2 it is 4 * i + 1.
        for (int c = 0; c < 3; ++c) {
            // The table holds blue, green, red after its first value.
            const double ours = colour[4 * i + 3 - c];
            worstColour = std::max(worstColour, std::abs(ours - want[static_cast<size_t>(length + 3 * i + c)]));
        }
    }
    EXPECT_LT(worstOpacity, 1e-6);
    EXPECT_LT(worstColour, 1e-6);
}
