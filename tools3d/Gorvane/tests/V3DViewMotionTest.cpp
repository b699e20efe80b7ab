// The 3D view's zoom, pan, turns, wheel, fit and volume-of-interest slab on a real viewing
// parameter over a pydicom-made CT, against the writes the rules give and numpy's geometry.
#include "View3DFixture.h"

namespace viewmotion {

using namespace view3d;

// One row of the table below. setup prepares the parameter and properties, act makes a single call
// on the view, and result is that call's return value. In these rows 2 goes with at least one
// write and 0 with none.
struct MotionCase {
    const char* name;
    std::function<void(UnitParam&, Properties&)> setup;
    std::function<int(MotionView&)> act;
    int result;
    // The writes expected: id, values (the factor, degrees, offsets), and the axis for 10103.
    std::vector<UnitParam::Write> writes;
};

// Builds an expected write. The zero default axis is a filler for ids other than 10103, since the
// comparison loop looks at the vector for that id alone.
UnitParam::Write W(unsigned int id, std::vector<double> values, CVVect4D axis = CVVect4D(0, 0, 0, 0))
{
    UnitParam::Write w;
    w.id = id;
    w.values = std::move(values);
    w.vector = axis;
    return w;
}

class V3DViewMotionTest : public View3DTest {};

TEST_F(V3DViewMotionTest, OperationsWriteWhatTheRulesGive)
{
    // The inner lambda captures s by value because the outer call has returned by the time the
    // case runs.
    const auto scaleAt = [](double s) { return [s](UnitParam& p, Properties&) { p.scale = s; }; };
    const auto none = [](UnitParam&, Properties&) {};
    // The property is set under the same "VR" name the view is constructed with. With it on, a
    // drag turns about one screen axis only.
    const auto locked = [](UnitParam&, Properties& props) { props.Set(L"VR", gorvane::kPropRotationIgnore, 1); };
    // Relative zooms are written as new scale over old, 300 pixels being a change of 1.0: 60 up at
    // 2.0 gives 2.2, so 1.1 is written. At 0.15 a drag of 30 would give 0.05, which the floor
    // lifts to 0.1. A locked turn takes the larger offset at 0.12 degrees a pixel, so (10, 3)
    // gives 1.2, and the sign goes into the axis. The wheel counts whole notches of 120 at 5
    // degrees, so 60 still writes a turn, of 0.
    const std::vector<MotionCase> cases = {
        {"zoom out 30 at 1.0", scaleAt(1.0), [](MotionView& v) { return v.DoZoom(CPoint(7, 30)); }, 2, {W(10101, {0.9})}},
        {"zoom floor at 0.15", scaleAt(0.15), [](MotionView& v) { return v.DoZoom(CPoint(0, 30)); }, 2,
         {W(10101, {0.1 / 0.15})}},
        {"zoom at the floor", scaleAt(0.1), [](MotionView& v) { return v.DoZoom(CPoint(0, 30)); }, 0, {}},
        {"zoom without a vertical offset", none, [](MotionView& v) { return v.DoZoom(CPoint(40, 0)); }, 0, {}},
        {"zoom in 60 at 2.0", scaleAt(2.0), [](MotionView& v) { return v.DoZoom(CPoint(0, -60)); }, 2,
         {W(10101, {2.2 / 2.0})}},
        {"absolute zoom below the floor", none, [](MotionView& v) { return v.DoZoomABS(0.05); }, 0, {}},
        {"absolute zoom", none, [](MotionView& v) { return v.DoZoomABS(2.5); }, 2, {W(10106, {2.5})}},
        {"pan", none, [](MotionView& v) { return v.DoPan(CPoint(3, -4)); }, 2, {W(10102, {3, -4})}},
        {"locked horizontal turn", locked, [](MotionView& v) { return v.DoRotate(CPoint(10, 3)); }, 2,
         {W(10103, {1.2}, CVVect4D(0, -1, 0, 0))}},
        {"locked turn to the left", locked, [](MotionView& v) { return v.DoRotate(CPoint(-10, 3)); }, 2,
         {W(10103, {1.2}, CVVect4D(0, 1, 0, 0))}},
        {"locked vertical turn", locked, [](MotionView& v) { return v.DoRotate(CPoint(2, -7)); }, 2,
         {W(10103, {0.84}, CVVect4D(-1, 0, 0, 0))}},
        {"no turn without an offset", none, [](MotionView& v) { return v.DoRotate(CPoint(0, 0)); }, 0, {}},
        {"one wheel notch", none, [](MotionView& v) { return v.Wheel(0, 120, CPoint(5, 5)); }, 2,
         {W(10103, {5.0}, CVVect4D(0, 0, -1, 0))}},
        {"half a notch", none, [](MotionView& v) { return v.Wheel(0, 60, CPoint(5, 5)); }, 2,
         {W(10103, {0.0}, CVVect4D(0, 0, -1, 0))}},
        {"two notches back", none, [](MotionView& v) { return v.Wheel(0, -240, CPoint(5, 5)); }, 2,
         {W(10103, {-10.0}, CVVect4D(0, 0, -1, 0))}},
        {"zoom in action", scaleAt(1.0), [](MotionView& v) { return v.ActionZoomIn(1, 0); }, 2,
         {W(10101, {(1.0 + 20.0 / 300) / 1.0})}},
        {"zoom out action", scaleAt(1.0), [](MotionView& v) { return v.ActionZoomOut(1, 0); }, 2,
         {W(10101, {(1.0 - 20.0 / 300) / 1.0})}},
        {"turn up", none, [](MotionView& v) { return v.ActionRotateUp(1, 0); }, 2, {W(10103, {-5}, CVVect4D(1, 0, 0, 0))}},
        {"turn down", none, [](MotionView& v) { return v.ActionRotateDown(1, 0); }, 2, {W(10103, {5}, CVVect4D(1, 0, 0, 0))}},
        {"turn left", none, [](MotionView& v) { return v.ActionRotateLeft(1, 0); }, 2, {W(10103, {5}, CVVect4D(0, 1, 0, 0))}},
        {"turn right", none, [](MotionView& v) { return v.ActionRotateRight(1, 0); }, 2,
         {W(10103, {-5}, CVVect4D(0, 1, 0, 0))}},
        {"fit an empty view", none,
         [](MotionView& v) {
             // Left equals right, so the rectangle is 80 high but has no width; that alone has to
             // stop the fit before it writes.
             v.Place(CRect(10, 10, 10, 90));
             return v.DoFit(1);
         },
         0, {}},
        {"fit a matrix that gives no point",
         [](UnitParam& p, Properties&) {
             // NaN on the diagonal spreads to each transformed corner, and every ordered
             // comparison with NaN is false, so no minimum or maximum can come out of them.
             const double n = std::nan("");
             p.matrix = CVMatrix4D(n, 0, 0, 0, 0, n, 0, 0, 0, 0, n, 0, 0, 0, 0, 1);
         },
         [](MotionView& v) { return v.DoFit(1); }, 0, {}},
        {"fit a flat matrix moves only",
         [](UnitParam& p, Properties&) { p.matrix = CVMatrix4D(0, 0, 0, 40, 0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 0, 1); },
         [](MotionView& v) { return v.DoFit(1); }, 2, {W(10108, {60, 50, 0})}},
        {"reset to a preset zoom", [](UnitParam& p, Properties&) { p.preset = 1.5; },
         [](MotionView& v) { return v.ResetZoom(1); }, 2, {W(10106, {1.5}), W(11, {})}},
        {"reset to a preset zoom quietly", [](UnitParam& p, Properties&) { p.preset = 1.5; },
         [](MotionView& v) { return v.ResetZoom(0); }, 2, {W(10106, {1.5})}},
        {"reset to a preset below the floor", [](UnitParam& p, Properties&) { p.preset = 0.05; },
         [](MotionView& v) { return v.ResetZoom(1); }, 2, {W(11, {})}},
    };
    for (const MotionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The parameter and the properties are shared by all rows, so what an earlier row set is
        // dropped first. A preset or matrix left behind would change what the next fit or reset
        // writes.
        parameter.scale.reset();
        parameter.preset.reset();
        parameter.matrix.reset();
        properties.sets.clear();
        // A new view for each row, because a row may alter the view itself, as the empty-view row
        // does with its rectangle. The 200 x 160 placing puts the middle at (100, 80), which is
        // why the flat matrix at (40, 30) expects a move of (60, 50).
        view = std::make_unique<MotionView>(L"VR");
        view->Place(CRect(0, 0, 200, 160));
        c.setup(parameter, properties);
        // Cleared after setup and right before the act, so that only the writes of the call under
        // test are compared.
        parameter.writes.clear();
        EXPECT_EQ(c.act(*view), c.result);
        // Fatal on purpose: the loop below indexes both lists by the same i and would run past the
        // shorter one.
        ASSERT_EQ(parameter.writes.size(), c.writes.size());
        for (size_t i = 0; i < c.writes.size(); ++i) {
            const UnitParam::Write& got = parameter.writes[i];
            const UnitParam::Write& want = c.writes[i];
            EXPECT_EQ(got.id, want.id);
            // A write may carry more values than the row lists, as 10101 does with a second value
            // that the fit test reads. Only the listed ones are compared.
            ASSERT_GE(got.values.size(), want.values.size());
            for (size_t k = 0; k < want.values.size(); ++k)
                EXPECT_NEAR(got.values[k], want.values[k], 1e-12) << k;
            if (want.id == 10103) {
                EXPECT_TRUE(got.extra);
                EXPECT_NEAR(got.vector.x, want.vector.x, 1e-12);
                EXPECT_NEAR(got.vector.y, want.vector.y, 1e-12);
                EXPECT_NEAR(got.vector.z, want.vector.z, 1e-12);
            }
        }
    }
}

// Two rounds: first without the relations, then with relations whose parameter is null. Each
// operation has to return its "nothing done" result in both.
TEST_F(V3DViewMotionTest, NothingIsWrittenWithoutTheRelationsOrTheParameter)
{
    for (bool withRelations : {false, true}) {
        SCOPED_TRACE(withRelations);
        Install(withRelations);
        relations.parameter = nullptr;
        parameter.writes.clear();
        EXPECT_EQ(view->DoZoom(CPoint(0, 30)), 0);
        EXPECT_EQ(view->DoZoomABS(2.0), 0);
        EXPECT_EQ(view->DoPan(CPoint(3, 3)), 0);
        EXPECT_EQ(view->DoRotate(CPoint(3, 3)), 0);
        EXPECT_EQ(view->DoFit(1), 0);
        EXPECT_EQ(view->Wheel(0, 120, CPoint(1, 1)), 0);
        EXPECT_EQ(view->ResetZoom(1), 0);
        EXPECT_FALSE(view->CalculateUVWMinMax());
        view->ResetVOI(2);
        view->SetVOIOrientation(1);
        // The fixture's parameter object still exists and records, it is just not reachable
        // through the relations, so an empty list shows that no call got to it by another way.
        EXPECT_TRUE(parameter.writes.empty());
    }
}

TEST_F(V3DViewMotionTest, FitCentresTheVolumeAndFillsFourFifthsOfTheTighterAxis)
{
    // Head-on, then turned so that the box's corners spread unevenly.
    for (int turned = 0; turned < 2; ++turned) {
        SCOPED_TRACE(turned);
        // Zoomed in first, so that the corners' rounding to pixels costs the fit little.
        double zoom = 3.0;
        parameter.SetParam(10106, &zoom, nullptr);
        if (turned != 0) {
            double degrees = 35.0;
            CVVect4D axis(1, 2, 0.5, 0);
            parameter.SetParam(10103, &degrees, &axis);
            // Moves the volume off the middle, so that the fit has to recentre as well as rescale.
            int pan[2] = {-37, 21};
            parameter.SetParam(10102, pan, nullptr);
        }
        // The zoom, turn and pan above went through the same recorder; without this the count of
        // 10101 writes below would include the preparing zoom.
        parameter.writes.clear();
        ASSERT_EQ(view->DoFit(1), 2);
        // The move may be written more than once, while the zoom must come exactly once.
        ASSERT_GE(parameter.Written(10108).size(), 1u);
        ASSERT_EQ(parameter.Written(10101).size(), 1u);
        EXPECT_EQ(parameter.Written(10101)[0].values.at(1), 1.0);
        // Read after the fit, so it holds the fit's own move and zoom. The oracle projects the
        // unit cube through it and answers with centre x, centre y, width and height.
        const CVMatrix4D m = parameter.Matrix();
        const std::vector<double> got = Oracle([&](std::ostream& out) {
            out << "fit ";
            WriteMatrix(out, m);
            out << "0 1 0 1 0 1\n";
        });
        ASSERT_EQ(got.size(), 4u);
        EXPECT_NEAR(got[0], 100.0, 1.0);
        EXPECT_NEAR(got[1], 80.0, 1.0);
        // The larger ratio belongs to the tighter axis. If that is the height, the box should be
        // about 0.8 * 161 = 128.8 pixels high, and the width then fills less than 0.8.
        const double fill = std::max(got[2] / 201.0, got[3] / 161.0);
        EXPECT_NEAR(fill, 0.8, 0.01);
        // The screen extent the view keeps is numpy's, rounded.
        ASSERT_TRUE(view->CalculateUVWMinMax());
        // Laid out as min x, max x, min y, max y. Each end is rounded by up to half a pixel, so a
        // difference of two ends may be off by 1.
        const int* e = view->GetUVWMinMax();
        EXPECT_NEAR(e[1] - e[0], got[2], 1.0);
        EXPECT_NEAR(e[3] - e[2], got[3], 1.0);
    }
}

TEST_F(V3DViewMotionTest, FreeTurnAxisIsNumpysNormalisedCrossProduct)
{
    struct Drag {
        CPoint start, offset;
    };
    // The second drag starts exactly on the centre (100, 80) that is passed to the oracle, the
    // other two to the right and to the left of it.
    const std::vector<Drag> drags = {{{150, 40}, {12, -5}}, {{100, 80}, {0, 9}}, {{3, 150}, {-30, 2}}};
    // One oracle run answers all drags, one line each and in the same order, so axes[i] belongs to
    // drags[i].
    const std::vector<std::vector<double>> axes = OracleLines([&](std::ostream& out) {
        for (const Drag& drag : drags)
            out << "axis 100 80 " << drag.start.x << ' ' << drag.start.y << ' ' << drag.offset.x << ' ' << drag.offset.y
                << '\n';
    });
    ASSERT_EQ(axes.size(), drags.size());
    for (size_t i = 0; i < drags.size(); ++i) {
        const Drag& drag = drags[i];
        parameter.writes.clear();
        // Must precede DoRotate: the free turn's axis depends on where the drag began as well as
        // on its offset.
        view->SetDragStartPoint(drag.start);
        ASSERT_EQ(view->DoRotate(drag.offset), 2);
        const auto turns = parameter.Written(10103);
        ASSERT_EQ(turns.size(), 1u);
        const std::vector<double>& axis = axes[i];
        ASSERT_EQ(axis.size(), 3u);
        EXPECT_NEAR(turns[0].vector.x, axis[0], 1e-12);
        EXPECT_NEAR(turns[0].vector.y, axis[1], 1e-12);
        EXPECT_NEAR(turns[0].vector.z, axis[2], 1e-12);
        // The angle depends on the drag's length only: (12, -5) is 13 pixels long and turns 13 *
        // 0.12 = 1.56 degrees.
        EXPECT_NEAR(turns[0].values[0], std::hypot(drag.offset.x, drag.offset.y) * 0.12, 1e-12);
    }
}

// A thickness left empty means none is configured, for which the coronal row expects 10. When
// written is false, axis and expectedThickness are not looked at.
struct SlabCase {
    const char* name;
    std::function<void(MotionView&)> act;
    int hasVOI;
    std::optional<double> thickness;
    bool written;
    int axis; // the planes' axis: 0 x, 1 y, 2 z
    double expectedThickness; // in patient units; 0 for the reset's own
};

TEST_F(V3DViewMotionTest, SlabPlanesAndThicknessAreNumpysThroughTheConverter)
{
    const std::vector<SlabCase> cases = {
        {"reset across x", [](MotionView& v) { v.ResetVOI(2); }, 0, {}, true, 0, 0},
        {"reset across z", [](MotionView& v) { v.ResetVOI(4); }, 0, {}, true, 2, 0},
        {"reset of any other type across y", [](MotionView& v) { v.ResetVOI(7); }, 0, {}, true, 1, 0},
        {"coronal without a configured thickness", [](MotionView& v) { v.SetVOIOrientation(1); }, 1, {}, true, 1, 10.0},
        {"axial of 20", [](MotionView& v) { v.SetVOIOrientation(0); }, 1, 20.0, true, 2, 20.0},
        {"sagittal of 4", [](MotionView& v) { v.SetVOIOrientation(2); }, 1, 4.0, true, 0, 4.0},
        {"no such orientation", [](MotionView& v) { v.SetVOIOrientation(3); }, 1, {}, false, 0, 0},
        {"no volume of interest", [](MotionView& v) { v.SetVOIOrientation(0); }, 0, {}, false, 0, 0},
    };
    // Takes the planes from normalised volume coordinates, where the volume's centre is 0.5 on
    // each axis, to patient units, in which the thickness is written.
    const CVMatrix4D toPatient = Converter().GetMatrixNVStoPCS();
    // Every case as the view wrote it, then numpy's distances for all of them in one run.
    struct WrittenSlab {
        // Points into cases, which is const and outlives this list. The pointer is needed because
        // skipped rows make the indexes of the two lists differ.
        const SlabCase* c;
        CVPlane first, second;
        double thickness;
        std::vector<UnitParam::Write> centre;
    };
    std::vector<WrittenSlab> written;
    for (const SlabCase& c : cases) {
        SCOPED_TRACE(c.name);
        parameter.hasVOI = c.hasVOI;
        parameter.thickness = c.thickness;
        parameter.writes.clear();
        c.act(*view);
        const auto slabs = parameter.Written(30000);
        if (!c.written) {
            EXPECT_TRUE(parameter.writes.empty());
            // Rows that write nothing never reach the oracle, so its answers line up with written
            // and not with cases.
            continue;
        }
        ASSERT_EQ(slabs.size(), 1u);
        const CVPlane& first = slabs[0].planes[0];
        const CVPlane& second = slabs[0].planes[1];
        // The two normals point away from each other and out of the slab, so a point between the
        // planes has a negative distance to both.
        EXPECT_NEAR(first.GetNormal()[c.axis], 1.0, 1e-9);
        EXPECT_NEAR(second.GetNormal()[c.axis], -1.0, 1e-9);
        ASSERT_EQ(slabs[0].values.size(), 1u);
        written.push_back({&c, first, second, slabs[0].values[0], parameter.Written(30003)});
    }
    const std::vector<std::vector<double>> answers = OracleLines([&](std::ostream& out) {
        for (const WrittenSlab& w : written) {
            out << "slab ";
            WriteMatrix(out, toPatient);
            // Twelve numbers per slab after the matrix: for each plane its normal, then the point
            // on it, which GetOrientation returns.
            for (const CVPlane* p : {&w.first, &w.second})
                out << p->GetNormal().x << ' ' << p->GetNormal().y << ' ' << p->GetNormal().z << ' '
                    << p->GetOrientation().x << ' ' << p->GetOrientation().y << ' ' << p->GetOrientation().z << ' ';
            out << '\n';
        }
    });
    ASSERT_EQ(answers.size(), written.size());
    for (size_t i = 0; i < written.size(); ++i) {
        const WrittenSlab& w = written[i];
        const SlabCase& c = *w.c;
        SCOPED_TRACE(c.name);
        const std::vector<double>& oracle = answers[i];
        ASSERT_EQ(oracle.size(), 3u);
        // The thickness the view wrote must agree with the distance between its own planes, for
        // resets and oriented slabs alike.
        EXPECT_NEAR(w.thickness, oracle[0], 1e-9);
        // Zero marks a reset row. Its size is checked in normalised units, 0.6 - 0.4 = 0.2,
        // because its patient thickness depends on the volume's extent along that axis.
        if (c.expectedThickness == 0) {
            // The default slab about the centre, 0.2 of the volume thick, and its centre written.
            EXPECT_NEAR(w.first.GetOrientation()[c.axis], 0.6, 1e-12);
            EXPECT_NEAR(w.second.GetOrientation()[c.axis], 0.4, 1e-12);
            const auto& centre = w.centre;
            ASSERT_EQ(centre.size(), 1u);
            EXPECT_EQ(centre[0].vector.x, 0.5);
            EXPECT_EQ(centre[0].vector.y, 0.5);
            EXPECT_EQ(centre[0].vector.z, 0.5);
        } else {
            // Here the patient thickness is known: the axial row of 20 must measure 20 between the
            // planes, with the centre at -10 from each.
            EXPECT_NEAR(oracle[0], c.expectedThickness, 1e-9);
            // Centred on the volume's centre: it lies half the thickness inside each plane.
            EXPECT_NEAR(oracle[1], -c.expectedThickness / 2, 1e-9);
            EXPECT_NEAR(oracle[2], -c.expectedThickness / 2, 1e-9);
        }
    }
}

} // namespace viewmotion
