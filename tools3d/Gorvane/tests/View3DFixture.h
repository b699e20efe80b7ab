// A 3D view of a test unit over a pydicom-made CT series (0.7 x 0.7 mm pixels, slices 2.5 mm
// apart) whose parameter is a real viewing parameter answering the unit's own ids too, with the
// property sets and the state group the view and its overlays ask for, and the numpy oracle.
#pragma once

#include "ScoutViewFixture.h"
#include "testkit/PythonServer.h"

#include "Gorvane/V3DProperties.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/tests/TestLookups.h"
#include "api/host/IVPropertyManager.h"
#include "api/render3d/V3DViewingParam.h"
#include "api/framework/VPlane.h"
#include "api/framework/VStateVariables.h"
#include "api/render2d/VWnd.h"

#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <optional>

namespace view3d {

namespace fs = std::filesystem;
using scoutview::Frame;

// These sizes must agree with the numbers written into WriteCT's Python script (24 rows, 32
// columns, ten files); the fixture checks only the slice count.
constexpr int kColumns = 32;
constexpr int kRows = 24;
constexpr int kSlices = 10;

// The viewing parameter of the unit's view: what the unit itself answers (its volume box, a
// preset zoom, the slab ids), every write recorded, the rest the real parameter's.
class UnitParam : public CV3DViewingParam {
public:
    // One SetParam call as it arrived. The id decides which fields are filled; extra says only
    // whether a second pointer came with it.
    struct Write {
        unsigned int id = 0;
        std::vector<double> values;
        CVVect4D vector;
        bool extra = false;
        std::vector<CVPlane> planes;
    };

    // Answers from the fields a test has set and leaves the rest to the real parameter. A null
    // value pointer or an empty optional also goes there, so a test overrides just what it needs.
    // 2 marks an id answered here.
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        const unsigned int param = CVParamIDGen::FetchID(id);
        if (value != nullptr) {
            if (param == 30002 && box) {
                std::copy(box->begin(), box->end(), static_cast<double*>(value));
                return 2;
            }
            if (param == 10111 && preset) {
                *static_cast<double*>(value) = *preset;
                return 2;
            }
            if (param == 30004) {
                *static_cast<int*>(value) = hasVOI;
                return 2;
            }
            if (param == 30006 && thickness) {
                *static_cast<double*>(value) = *thickness;
                return 2;
            }
            if (param == 10101 && scale) {
                *static_cast<double*>(value) = *scale;
                return 2;
            }
            if (param == 10051 && matrix) {
                *static_cast<CVMatrix4D*>(value) = *matrix;
                return 2;
            }
            // Both directions come from the one field, so 10051 and 10052 cannot disagree while a
            // test matrix is in place.
            if (param == 10052 && matrix) {
                *static_cast<CVMatrix4D*>(value) = matrix->Inverse();
                return 2;
            }
        }
        return CV3DViewingParam::GetParam(id, value, extra);
    }

    // Copies what the pointers hold into a Write, then either ends the call here or passes it to
    // the real parameter. The ids named in the switch need a non-null value.
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        Write w;
        w.id = CVParamIDGen::FetchID(id);
        w.extra = extra != nullptr;
        auto* d = static_cast<double*>(value);
        auto* n = static_cast<int*>(value);
        switch (w.id) {
        case 10101:
        case 10106:
            w.values = {*d};
            if (extra != nullptr)
                w.values.push_back(*static_cast<int*>(extra));
            break;
        case 10103:
            w.values = {*d};
            if (extra != nullptr)
                w.vector = *static_cast<CVVect4D*>(extra);
            break;
        case 10102:
            w.values = {double(n[0]), double(n[1])};
            break;
        case 10108:
            w.values = {double(n[0]), double(n[1]), double(n[2])};
            break;
        case 30000:
            w.planes = {static_cast<CVPlane*>(value)[0], static_cast<CVPlane*>(value)[1]};
            if (extra != nullptr)
                w.values = {*static_cast<double*>(extra)};
            break;
        case 30002:
            w.values.assign(d, d + 6);
            break;
        case 30003:
        case 34001:
            w.vector = *static_cast<CVVect4D*>(value);
            break;
        // For other ids the type behind value is not known here, so only the id and the extra flag
        // are recorded.
        default:
            break;
        }
        // Recorded ahead of the returns below, so writes that end here and writes that go on to
        // the real parameter both show up.
        writes.push_back(w);
        packed.push_back(id);
        if (w.id == 30000 || w.id == 30003 || w.id == 11 || w.id == 34001)
            return 2;
        // The written box becomes the one GetParam answers for 30002, so a later read gives back
        // the six doubles just set.
        if (w.id == 30002) {
            box = std::array<double, 6>{d[0], d[1], d[2], d[3], d[4], d[5]};
            return 2;
        }
        return CV3DViewingParam::SetParam(id, value, extra);
    }

    // Goes through the virtual GetParam, so a test matrix wins over the real chain here as well.
    CVMatrix4D Matrix()
    {
        CVMatrix4D m;
        GetParam(10051, &m, nullptr);
        return m;
    }
    std::vector<Write> Written(unsigned int id) const
    {
        std::vector<Write> found;
        for (const Write& w : writes)
            if (w.id == id)
                found.push_back(w);
        return found;
    }

    std::optional<std::array<double, 6>> box;
    std::optional<double> preset;
    std::optional<double> thickness;
    std::optional<double> scale;
    // A matrix the unit answers instead of the real chain (a singular or an edge-on one).
    std::optional<CVMatrix4D> matrix;
    int hasVOI = 0;
    std::vector<Write> writes;
    std::vector<std::uint64_t> packed;
};

// Property sets by unit name, owned here. Asking for an unknown name gives null; only Set creates
// a set, on its first use of the name.
class Properties : public IVPropertyManager {
public:
    CVProperties* GetProperties(CString name) override
    {
        for (auto& [key, set] : sets)
            if (key == name)
                return set.get();
        return nullptr;
    }
    void Set(const CString& name, UINT id, int value)
    {
        auto& set = sets[std::wstring(name.GetString())];
        if (!set)
            set = std::make_unique<CV3DProperties>(name);
        set->SetProperty(id, &value, nullptr);
    }
    std::map<std::wstring, std::unique_ptr<CVProperties>> sets;
};

// The state group of the view's state: the tool that is active in the unit.
class ToolGroup : public CVStateVariables {
public:
    int EnableState(int, int) override { return 0; }
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        // Answers one question: id 1 with room for both results, a fixed 10100 and the tool a test
        // picked.
        if (id != 1 || value == nullptr || extra == nullptr)
            return 0;
        *static_cast<DWORD*>(value) = 10100;
        *static_cast<DWORD*>(extra) = tool;
        return 2;
    }
    DWORD tool = 0;
};

// The unit's view with the operations its mouse handling calls.
class MotionView : public CV3DView {
public:
    explicit MotionView(const CString& unit) : CV3DView(0)
    {
        m_fuName = unit;
        m_stateName = unit;
        AddCommonComponent();
    }
    using CV3DView::CalculateUVWMinMax;
    using CV3DView::DoFit;
    using CV3DView::DoPan;
    using CV3DView::DoRotate;
    using CV3DView::DoZoom;
    using CV3DView::DoZoomABS;
    using CV3DView::GetUVWMinMax;
    int ProcessCommand(UINT) override { return 0; }
    int ProcessCommandUI(CCmdUI*) override { return 0; }
    int BuildContextMenu() override { return 0; }
    CVView* CreateCellView(int) override { return nullptr; }
    // Counts the request instead of painting, so a test can tell whether an operation asked for a
    // redraw.
    int ReDrawView(int) override
    {
        ++redraws;
        return 2;
    }
    void Place(const CRect& rect) { m_position = rect; }
    void SetState(const CString& name) { m_stateName = name; }
    int redraws = 0;
};

// The relations of the view: its parameter, its data unit and its window.
struct Relations : scoutview::Relations {
    CVWnd* GetWnd(IVRelationEntity*, int index) override { return index == 0 ? window : nullptr; }
    CVWnd* window = nullptr;
};

// The static inside an inline function gives one table for the whole test program. It outlives the
// fixture whose members it points at, which is why the fixture's destructor empties it.
inline std::map<int, void*>& ViewerTable()
{
    static std::map<int, void*> table;
    return table;
}

// A plain function, because its address is installed as the viewer lookup and it cannot carry a
// fixture with it; hence the shared table. Ids not in the table give null.
inline void* ViewerObjects(int id)
{
    const auto found = ViewerTable().find(id);
    return found == ViewerTable().end() ? nullptr : found->second;
}

// Makes the CT series with pydicom and reads the positions back.
inline std::vector<Frame> WriteCT(const fs::path& folder)
{
    fs::create_directories(folder);
    // The stream is a temporary that closes at the end of this statement, so the script is
    // complete on disk before Python starts. Slice i lies at z = 2.5 * i, so slice 3 is at 7.5 mm.
    std::ofstream(folder / "make.py") << R"(import sys, os
import numpy as np
from pydicom import dcmread
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian, CTImageStorage
folder = sys.argv[1]
for i in range(10):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = CTImageStorage
    meta.MediaStorageSOPInstanceUID = '1.2.826.0.1.9.1.%d' % (i + 1)
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    d = Dataset()
    d.file_meta = meta
    d.is_little_endian = True
    d.is_implicit_VR = False
    d.SOPClassUID = CTImageStorage
    d.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
    d.StudyInstanceUID = '1.2.826.0.1.9'
    d.SeriesInstanceUID = '1.2.826.0.1.9.1'
    d.Modality = 'CT'
    d.InstanceNumber = i + 1
    d.ImagePositionPatient = [-11.2, -8.4, 2.5 * i]
    d.ImageOrientationPatient = [1, 0, 0, 0, 1, 0]
    d.PixelSpacing = [0.7, 0.7]
    d.SliceThickness = 2.5
    d.Rows, d.Columns = 24, 32
    d.BitsAllocated, d.BitsStored, d.HighBit, d.PixelRepresentation = 16, 16, 15, 1
    d.SamplesPerPixel, d.PhotometricInterpretation = 1, 'MONOCHROME2'
    d.PixelData = np.full((24, 32), 40 * i, dtype=np.int16).tobytes()
    d.save_as(os.path.join(folder, 'ct%d.dcm' % i), write_like_original=False)
for i in range(10):
    d = dcmread(os.path.join(folder, 'ct%d.dcm' % i))
    print(d.SeriesInstanceUID, d.SOPInstanceUID, *[float(x) for x in d.ImagePositionPatient],
          *[float(x) for x in d.ImageOrientationPatient], *[float(x) for x in d.PixelSpacing])
)";
    std::string text;
    EXPECT_EQ(testkit::RunPython(testkit::Quote(folder / "make.py") + " " + testkit::Quote(folder), &text), 0)
        << text;
    std::vector<Frame> frames;
    std::istringstream in(text);
    double spacing[2];
    // A printed line has 13 words: two uids, three position values, six orientation values and two
    // spacings. The spacings are not kept but must be read, or the next frame would start in the
    // wrong place.
    for (Frame f; in >> f.series >> f.sop >> f.ipp[0] >> f.ipp[1] >> f.ipp[2] >> f.iop[0] >> f.iop[1] >> f.iop[2] >>
                  f.iop[3] >> f.iop[4] >> f.iop[5] >> spacing[0] >> spacing[1];)
        frames.push_back(f);
    return frames;
}

inline std::vector<Frame> MakeCT(const fs::path& folder) { return scoutview::CopyOfMadeSeries(folder, "ct", WriteCT); }

// The view, its unit's parameter over the series' volume, and the viewer objects they reach.
class View3DTest : public ::testing::Test {
protected:
    View3DTest()
    {
        folder = fs::path(PELIDOR_TEST_TMP) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder);
        frames = MakeCT(folder / "series");
        EXPECT_EQ(frames.size(), static_cast<size_t>(kSlices));
        study.AddSeries(scoutview::SeriesXml(frames, "1.2.826.0.1.9.1", L"CT"));
        ct = std::make_unique<CVDataUnit>(&study, CString(L"1.2.826.0.1.9.1"), CString(), 1, 1, -1);
        // The interval comes from the positions read back, 2.5 - 0 = 2.5. The check above does not
        // stop the constructor, so with fewer than two frames there is no difference to take and
        // 2.5 is used directly.
        const double interval = frames.size() > 1 ? frames[1].ipp[2] - frames[0].ipp[2] : 2.5;
        // The volume is all zeros, 32 * 24 * 10 = 7680 samples, and does not hold the 40 * i the
        // script writes into the files.
        samples.assign(static_cast<size_t>(kColumns) * kRows * kSlices, 0);
        std::vector<long long> offsets;
        // Byte offset of each slice: 2 * 32 * 24 = 1536 bytes a slice, so slice 3 begins at 4608.
        for (int k = 0; k < kSlices; ++k)
            offsets.push_back(2LL * kColumns * kRows * k);
        ct->GetVolumeData()->SetVolumeGeometry(0.7, interval, CVVect4D(1, 0, 0, 0), CVVect4D(0, 1, 0, 0),
                                               CVVect4D(0, 0, 1, 0));
        ct->GetVolumeData()->SetSamples(reinterpret_cast<const unsigned char*>(samples.data()), kColumns, kRows, 2, 0,
                                        1, offsets);
        // Installed before the view is built, so the viewer objects are already reachable while
        // its constructor runs.
        Install(true);
        relations.parameter = &parameter;
        relations.unit = ct.get();
        // Needs the geometry set above, since the matrix comes from the volume's converter.
        parameter.SetNVStoGCS(Converter().GetMatrixNVStoGCS());
        int size[2] = {200, 160};
        parameter.SetParam(10104, size, nullptr);
        parameter.writes.clear();
        view = std::make_unique<MotionView>(L"VR");
        view->Place(CRect(0, 0, 200, 160));
    }
    ~View3DTest() override
    {
        // The static table and the installed lookup would otherwise still lead to members of a
        // fixture that is gone.
        states.RemoveStateVariable(&group);
        SetViewerObjectInterfaceUI2(nullptr);
        ViewerTable().clear();
    }
    // The viewer's objects, with or without the relation manager.
    void Install(bool withRelations)
    {
        // A test may call Install again to change whether relations are offered; removing the
        // group first keeps it from being added twice. On the first call there is nothing to
        // remove.
        states.RemoveStateVariable(&group);
        // The objects go in as void*, so those behind an interface are cast to it first: casting
        // back is right only for the pointer type that went in.
        ViewerTable() = {{corbant::kViewerPropertyManager, static_cast<IVPropertyManager*>(&properties)},
                         {corbant::kViewerStateVariablesManager, &states}};
        if (withRelations)
            ViewerTable()[corbant::kViewerRelationManager] = static_cast<IVRelationManager*>(&relations);
        for (const auto& [id, object] : ViewerTable())
            lookups.SetViewer(id, object);
        SetViewerObjectInterfaceUI2(&ViewerObjects);
        states.AddStateVariable(&group, CString(L"VR"));
    }
    CVCoordinateConverter& Converter() { return *ct->GetVolumeData()->GetCoordinateConverter(); }

    // Runs the numpy oracle on the lines the writer gives; its printed numbers.
    std::vector<double> Oracle(const std::function<void(std::ostream&)>& write)
    {
        std::vector<double> numbers;
        for (const std::vector<double>& line : OracleLines(write))
            numbers.insert(numbers.end(), line.begin(), line.end());
        return numbers;
    }
    // One run of the oracle for every case's line the writer gives: the numbers of each answer,
    // in the order of the lines (a Python start with numpy costs more than the checks).
    std::vector<std::vector<double>> OracleLines(const std::function<void(std::ostream&)>& write)
    {
        fs::create_directories(folder);
        {
            // The inner block closes the file, and so flushes it, before Python opens it.
            std::ofstream in(folder / "oracle.in");
            // 17 significant digits bring a double back unchanged.
            in.precision(17);
            write(in);
        }
        std::string text;
        // A failed run is reported but does not stop the test, and fewer lines may come back, so
        // check the size before indexing the answer.
        EXPECT_EQ(testkit::RunPython(std::string(PELIDOR_GORVANE_TESTS) + "/view3d_oracle.py " +
                                         testkit::Quote(folder / "oracle.in"),
                                     &text),
                  0)
            << text;
        std::vector<std::vector<double>> lines;
        std::istringstream out(text);
        for (std::string line; std::getline(out, line);) {
            std::istringstream words(line);
            // A blank output line still gets its own empty vector, which keeps the answers in step
            // with the lines.
            std::vector<double>& numbers = lines.emplace_back();
            for (double v; words >> v;)
                numbers.push_back(v);
        }
        return lines;
    }
    // Sixteen numbers row by row, each followed by a space and without a line end, so the writer
    // can add more for the same case and must end the line itself.
    static void WriteMatrix(std::ostream& out, const CVMatrix4D& m)
    {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                out << m.m[r][c] << ' ';
    }

    fs::path folder;
    std::vector<Frame> frames;
    scoutview::TwoSeriesStudy study;
    std::unique_ptr<CVDataUnit> ct;
    std::vector<short> samples;
    ScopedLookups lookups;
    view3d::Relations relations;
    Properties properties;
    CVStateVariablesManager states;
    ToolGroup group;
    UnitParam parameter;
    // Declared last so that it is destroyed first, while the parameter, the relations and the
    // managers it reaches still exist.
    std::unique_ptr<MotionView> view;
};

} // namespace view3d
