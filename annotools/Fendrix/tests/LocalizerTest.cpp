// The localizer cursor over an axial CT stack: a pick publishes the patient point numpy finds for
// the clicked pixel, and a view of the stack follows it to the nearest slice (of two at one
// distance, the lower).
#include "OverlayFixture.h"

#include "Fendrix/VUILocalizer.h"
#include "api/host/XmlHelpers.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VVect4D.h"
#include "api/render3d/VVolumeData.h"
#include "api/study/VDataStudyInfo.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace localizertest {

using overlaytest::CellView;
using overlaytest::Host;

constexpr int kSlices = 5;
constexpr unsigned int kLeft = 0x1;

class StateNotices : public CVSubject {
public:
    StateNotices() { m_subjectType = 13; }
};

class LocalizerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::wstring xml = L"<series><series_instance_uid>5.1</series_instance_uid><modality>CT</modality>";
        for (int i = 0; i < kSlices; ++i)
            xml += L"<instance><sop_instance_uid>5.1." + std::to_wstring(i) + L"</sop_instance_uid><image_no>" +
                   std::to_wstring(i + 1) +
                   L"</image_no><image_info>1|64|64|1|16|12|2|0|1|1\\1</image_info><frame_info>1</frame_info></instance>";
        xml += L"</series>";
        IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
        ASSERT_TRUE(document->loadXML(CString(xml.c_str())));
        study.CreateSeries(document->GetdocumentElement(), 0, 0, 0, 0);
        study.GetSeriesInfo(0)->SetFrameOfReferenceUID(L"5.9");
        unit = std::make_unique<CVDataUnit>(&study, CString(L"5.1"), CString(), 1, 1, -1);
        ASSERT_EQ(unit->GetNumOfInstance(), kSlices);
        ASSERT_NE(unit->GetVolumeData(), nullptr);
        // Axial slices 8 mm apart from z = -40, 0.5 mm pixels, rows towards the patient's back.
        for (int k = 0; k < kSlices; ++k) {
            CVDataFrameInfo* frame = unit->GetFrameInfo(static_cast<unsigned int>(k));
            frame->FillImagePosition((L"-16\\-20\\" + std::to_wstring(-40 + 8 * k)).c_str());
            frame->FillImageOrientation(L"1\\0\\0\\0\\1\\0");
            frame->SetPixelSpace(CVPoint2D<double>{0.5, 0.5});
        }
        host.relations.unit = unit.get();
        host.tools->tool = 11220;
    }

    CVDataStudyInfo study;
    std::unique_ptr<CVDataUnit> unit;
    Host host;
};

// numpy's patient point of a view point: image = (view - pan) / zoom; P + x·sx·X + y·sy·Y.
std::string NumpyPoint(double vx, double vy, double zoom, double px, double py, int slice)
{
    std::ostringstream script;
    script << "import numpy as np\n"
           << "image = (np.array([" << vx << ", " << vy << "]) - np.array([" << px << ", " << py << "])) / " << zoom
           << "\n"
           << "p = np.array([-16.0, -20.0, " << (-40 + 8 * slice) << "]) + image[0] * 0.5 * np.array([1, 0, 0]) + "
           << "image[1] * 0.5 * np.array([0, 1, 0])\n"
           << "print('%.4f %.4f %.4f' % tuple(p))\n";
    std::string output;
    testkit::RunPython("-c " + testkit::Quote(script.str()), &output);
    return output.substr(0, output.find('\n'));
}

TEST_F(LocalizerTest, APickPublishesThePatientPointAndTheOtherViewFollows)
{
    // The picking view shows slice 3 in its first cell.
    CellView picking(0);
    auto* pick = host.Attach(picking, new CVUILocalizer());
    host.param.base = 3;
    POINT click{70, 90};
    EXPECT_EQ(pick->StartDragging(kLeft, &click), 2);
    ASSERT_EQ(host.scouts.sets, 1);
    char text[96];
    std::snprintf(text, sizeof text, "%.4f %.4f %.4f", host.scouts.point.x, host.scouts.point.y, host.scouts.point.z);
    EXPECT_EQ(std::string(text), NumpyPoint(70, 90, host.param.zoom, host.param.pan[0], host.param.pan[1], 3));
    EXPECT_EQ(host.scouts.frame, CString(L"5.9"));

    // A view showing slice 0 scrolls by 3 to the picked slice and shows the cross-hair there.
    CellView other(0);
    auto* follow = host.Attach(other, new CVUILocalizer());
    host.param.base = 0;
    StateNotices notices;
    EXPECT_EQ(follow->Update(&notices, CVStateVariablesManager::kValueState), 1);
    EXPECT_EQ(follow->IsCursorVisible(), 1);
    EXPECT_EQ(follow->GetNearestSlice(), 3);
    ASSERT_EQ(host.param.scrolled.size(), 1U);
    EXPECT_EQ(host.param.scrolled[0], 3);
    EXPECT_EQ(follow->GetPixelColumn(), 30);  // (70 - 10) / 2
    EXPECT_EQ(follow->GetPixelRow(), 35);     // (90 - 20) / 2
}

TEST_F(LocalizerTest, TiesKeepTheLowerSliceAndAPointOnTheShownSliceDoesNotScroll)
{
    int column = -1;
    int row = -1;
    // Halfway between slices 2 (z = -24) and 3 (z = -16).
    EXPECT_EQ(CVUILocalizer::NearestSlice(unit.get(), CVPoint3D<double>(-10.0, -15.0, -20.0), &column, &row), 2);
    EXPECT_EQ(column, 12);
    EXPECT_EQ(row, 10);
    EXPECT_EQ(CVUILocalizer::NearestSlice(unit.get(), CVPoint3D<double>(0.0, 0.0, 100.0), nullptr, nullptr), 4);

    CellView view(0);
    auto* localizer = host.Attach(view, new CVUILocalizer());
    host.param.base = 1;
    EXPECT_EQ(localizer->Change2DSlice(CVPoint3D<double>(-10.0, -15.0, -32.0)), 1);
    EXPECT_TRUE(host.param.scrolled.empty());
    EXPECT_EQ(CVUILocalizer::NearestSlice(nullptr, CVPoint3D<double>(0, 0, 0), nullptr, nullptr), -1);
}

// The parameter of a 3D unit's view as the localizer reads it: a projective matrix from NVS to the
// view's pixels (10051), the MPR centre (32013), a fly-through view's scene point under a view
// point (10077).
class UnitViewParam : public overlaytest::ShutterParam {
public:
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        switch (CVParamIDGen::FetchID(id)) {
        case 10051:
            *static_cast<CVMatrix4D*>(value) = matrix;
            return 2;
        case 32013:
            std::copy_n(centre, 3, static_cast<double*>(value));
            return 2;
        case 10077: {
            // The camera's first hit: the pixel in, the scene point out.
            const auto* pixel = static_cast<const int*>(value);
            if (pixel[0] < 0) // no wall under the pixel
                return 2;
            *static_cast<CVVect4D*>(extra) = CVVect4D(pixel[0], pixel[1], 5.0, 1.0);
            return 2;
        }
        default:
            return ShutterParam::GetParam(id, value, extra);
        }
    }
    // view = (2 x + 1, 3 y + 2, z + 4) / (0.5 z + 1): a perspective of the kind a rendering has.
    CVMatrix4D matrix{2, 0, 0, 1, 0, 3, 0, 2, 0, 0, 1, 4, 0, 0, 0.5, 1};
    double centre[3] = {0.0, 0.0, 0.0};
};

class UnitView : public CellView {
public:
    explicit UnitView(const wchar_t* unit)
    {
        m_fuName = unit;
        m_stateName = unit;
    }
};

class LocalizerUnitsTest : public LocalizerTest {
protected:
    void SetUp() override
    {
        LocalizerTest::SetUp();
        host.relations.param = &param;
        for (const wchar_t* name : {L"MIP", L"MPR", L"Endo"}) {
            auto* group = new overlaytest::Tools();
            group->group = 11200;
            group->tool = 11220;
            host.states.AddStateVariable(group, name);
        }
    }
    CVCoordinateConverter& Converter() { return *unit->GetVolumeData()->GetCoordinateConverter(); }
    UnitViewParam param;
};

// numpy's NVS point under a view point at a view depth, through the inverse with its w divided.
std::string NumpyUnproject(const CVMatrix4D& m, double x, double y, double depth)
{
    std::ostringstream script;
    script << "import numpy as np\nm = np.array([";
    for (int r = 0; r < 4; ++r)
        script << "[" << m.m[r][0] << "," << m.m[r][1] << "," << m.m[r][2] << "," << m.m[r][3] << "],";
    script << "])\np = np.linalg.inv(m) @ np.array([" << x << "," << y << "," << depth << ",1.0])\n"
           << "print('%.4f %.4f %.4f' % tuple(p[:3] / p[3]))\n";
    std::string output;
    testkit::RunPython("-c " + testkit::Quote(script.str()), &output);
    return output.substr(0, output.find('\n'));
}

std::string Text(const CVPoint3D<double>& p)
{
    char text[96];
    std::snprintf(text, sizeof text, "%.4f %.4f %.4f", p.x, p.y, p.z);
    return text;
}

TEST_F(LocalizerUnitsTest, AProjectionPickGoesBackThroughThePerspectiveAndShowsWhereItWasPicked)
{
    UnitView view(L"MIP");
    auto* pick = host.Attach(view, new CVUILocalizer());
    POINT click{41, 62};
    ASSERT_EQ(pick->StartDragging(kLeft, &click), 2);
    ASSERT_EQ(host.scouts.sets, 1);
    const CVPoint3D<double> nvs = pick->ConvertPCS2NVS(host.scouts.point);
    EXPECT_EQ(Text(nvs), NumpyUnproject(param.matrix, 41, 62, 0.0));
    const CVVect4D back = Converter().ConvertNVStoPCS(CVVect4D(nvs.x, nvs.y, nvs.z, 1.0));
    EXPECT_NEAR(back.x, host.scouts.point.x, 1e-9);
    // Shown again where it was picked: the cursor's centre is the click.
    EXPECT_EQ(pick->GetCurrentPos().x, 41);
    EXPECT_EQ(pick->GetCurrentPos().y, 62);
}

TEST_F(LocalizerUnitsTest, AnMPRViewShowsThePointOnlyWithinOneViewUnitOfItsPlane)
{
    UnitView view(L"MPR");
    auto* localizer = host.Attach(view, new CVUILocalizer());
    param.matrix = CVMatrix4D(); // NVS is the view: the plane of the centre lies at depth 0
    const struct {
        double depth;
        bool shown;
    } cases[] = {{0.0, true}, {1.0, true}, {-1.0, true}, {1.01, false}, {-1.5, false}};
    for (const auto& c : cases) {
        const CVVect4D pcs = Converter().ConvertNVStoPCS(CVVect4D(30.0, 40.0, c.depth, 1.0));
        host.scouts.SetLocalizerPoint(CVPoint3D<double>(pcs.x, pcs.y, pcs.z), localizer->GetStudyUID(), CString());
        const POINT at = localizer->GetCurrentPos();
        EXPECT_EQ(at.x == 30 && at.y == 40, c.shown) << c.depth;
        EXPECT_EQ(at.x == -1 && at.y == -1, !c.shown) << c.depth;
    }
}

TEST_F(LocalizerUnitsTest, AFlyThroughPickTakesTheScenePointAndKeepsItsVolumePointForTheMarker)
{
    UnitView view(L"Endo");
    auto* pick = host.Attach(view, new CVUILocalizer());
    POINT click{12, 18};
    ASSERT_EQ(pick->StartDragging(kLeft, &click), 2);
    ASSERT_EQ(host.scouts.sets, 1);
    const CVVect4D pcs = Converter().ConvertGCStoPCS(CVVect4D(12, 18, 5, 1));
    EXPECT_EQ(Text(host.scouts.point), Text(CVPoint3D<double>(pcs.x, pcs.y, pcs.z)));
    const CVVect4D nvs = Converter().ConvertPCStoNVS(pcs);
    EXPECT_EQ(Text(CVPoint3D<double>(pick->GetMarkerPoint()[0], pick->GetMarkerPoint()[1], pick->GetMarkerPoint()[2])),
              Text(CVPoint3D<double>(nvs.x, nvs.y, nvs.z)));
    // No wall under the point: the pick fails and nothing is published.
    POINT outside{-5, 18};
    pick->StartDragging(kLeft, &outside);
    EXPECT_EQ(host.scouts.sets, 1);
}

} // namespace localizertest
