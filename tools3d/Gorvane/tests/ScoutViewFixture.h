// A 3D view of a test unit over a pydicom-made series, with the viewer's managers the view and
// its scout outline ask for: relations (the view's parameter, data unit and no window), a
// layout whose panes are crosslinked, a scout manager with a chosen source, and the
// state-variable manager that carries the scout events.
#pragma once

#include "Gorvane/GorvaneEntry.h"
#include "Gorvane/V3DView.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/IVScoutManager.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VParameter.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/LayoutQueryIds.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VVolumeData.h"
#include "api/study/VDataStudyInfo.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace scoutview {

namespace fs = std::filesystem;

// The view's parameter: the two viewing matrices, and every other write kept by packed id.
class ViewParameter : public CVParameter {
public:
    // Matrices are matched on the low 16 bits of the packed id alone, sizes on the whole id. The
    // result is 2 when something was written to value, and 0 with value untouched for an unknown
    // id or a null pointer.
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        const unsigned int param = static_cast<unsigned int>(id & 0xFFFF);
        // Id 10052 is inverted from toView on each read, so a test sets toView alone and the two
        // matrices always agree.
        if ((param == 10051 || param == 10052) && value != nullptr) {
            *static_cast<CVMatrix4D*>(value) = param == 10051 ? toView : toView.Inverse();
            return 2;
        }
        // A size comes back only under the exact packed id it was written with; the same low 16
        // bits under another upper part find nothing.
        if (const auto size = sizes.find(id); size != sizes.end() && value != nullptr) {
            *static_cast<CSize*>(value) = size->second;
            return 2;
        }
        return 0;
    }
    // Accepts every write with 2, even one with a null value: its id is still logged in writes,
    // but no zoom, size or layout is stored.
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        const unsigned int param = static_cast<unsigned int>(id & 0xFFFF);
        writes.push_back(param);
        // Zooms are appended in call order and never replaced, so a test clears the list after the
        // first fit to see only the zooms of the resizes.
        if (param == 10101 && value != nullptr)
            zooms.push_back(*static_cast<double*>(value));
        // Sizes outlive the view that wrote them. That lets a second UnitView on the same
        // parameter find the earlier size and zoom from it instead of fitting again.
        if ((param == 10104 || param == 34005) && value != nullptr)
            sizes[id] = *static_cast<CSize*>(value);
        if (param == 10000 && value != nullptr)
            layout = *static_cast<CSize*>(value);
        return 2;
    }
    CVMatrix4D toView;
    std::vector<unsigned int> writes;
    std::vector<double> zooms;
    std::map<std::uint64_t, CSize> sizes;
    CSize layout{0, 0};
};

// Gives the same parameter and unit whatever entity and index are asked for. Both are borrowed
// pointers: the fixture owns the objects and must outlive their use, and a test sets one to null
// to play a view that lacks it.
class Relations : public IVRelationManager {
public:
    CVParameter* GetParamSet(IVRelationEntity*, int) override { return parameter; }
    IVData* GetData(IVRelationEntity*, int) override { return unit; }
    CVParameter* parameter = nullptr;
    CVDataUnit* unit = nullptr;
};

class Layout : public IVLayoutManager {
public:
    int DoCommand(UINT, void*, void*, void*) override { return 0; }
    // The answer goes out through p1 while the return stays 0 even for the known query, so the
    // caller has to look at the written int.
    int GetValue(UINT id, void* p1, void*) override
    {
        if (id == corbant::kQueryMonitorValueOfWindow && p1 != nullptr)
            *static_cast<int*>(p1) = crossLink;
        return 0;
    }
    int crossLink = 1;
};

// SetSourceImage only records the choice. It leaves source and frame alone, so after a drag
// GetSourceImage still reports what the test put there, and chosen holds one entry for each
// accepted drag step.
class Scouts : public IVScoutManager {
public:
    int GetScoutLine() override { return 1; }
    CVDataUnit* GetSourceImage(int* index) override
    {
        if (index != nullptr)
            *index = frame;
        return source;
    }
    int SetSourceImage(int index, const CString& uid, int frameNo) override
    {
        chosen.push_back(index);
        chosenUID = uid;
        chosenFrame = frameNo;
        return 2;
    }
    int RegisterScoutLineText(CString, CVDataInstanceInfo*) override { return 0; }
    CVDataUnit* source = nullptr;
    int frame = -1;
    std::vector<int> chosen;
    CString chosenUID;
    int chosenFrame = 0;
};

// A function unit's view: cells of its own, none of the base view's commands.
class UnitView : public CV3DView {
public:
    // The common components are added here because the tests fetch component 1, the scout outline,
    // right after construction.
    explicit UnitView(const CString& unit) : CV3DView(0)
    {
        m_fuName = unit;
        AddCommonComponent();
    }
    int ProcessCommand(UINT) override { return 0; }
    int ProcessCommandUI(CCmdUI*) override { return 0; }
    int BuildContextMenu() override { return 0; }
    // Counts the fit and then lets the base do it, so its effects remain: the first placement
    // gives fits 1 and also one zoom write in the parameter.
    int DoFit(int mode) override
    {
        ++fits;
        return CV3DView::DoFit(mode);
    }
    // Counts requests without making a cell. A 2 x 2 layout brings cells to 4, and going down to 1
    // x 1 leaves it at 4.
    CVView* CreateCellView(int) override
    {
        ++cells;
        return nullptr;
    }
    int ReDrawView(int) override { return 2; }
    int fits = 0;
    int cells = 0;
};

// One study of the two series pydicom made.
class TwoSeriesStudy : public CVDataStudyInfo {
public:
    // The same study UID as the StudyInstanceUID the Python script writes; the two must be changed
    // together.
    TwoSeriesStudy() { Record().SetStudyUID(L"1.2.826.0.1.9"); }
    void AddSeries(const std::wstring& xml)
    {
        IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
        EXPECT_TRUE(document->loadXML(CString(xml.c_str())));
        CreateSeries(document->GetdocumentElement(), 0, 0, 0, 0);
    }
};

// Geometry in DICOM patient coordinates: ipp is the centre of the first pixel in millimetres, iop
// the row direction's three cosines followed by the column direction's three.
struct Frame {
    std::string series;
    std::string sop;
    double ipp[3];
    double iop[6];
};

// A pydicom series made once per program: every later fixture takes a copy of its files and the
// geometry read back the first time (a Python start with pydicom costs more than the test).
inline std::vector<Frame> CopyOfMadeSeries(const fs::path& folder, const std::string& name,
                                           std::vector<Frame> (*make)(const fs::path&))
{
    // Keyed by name alone, so a different make function needs a different name; under a used one
    // it would not run, and the first series would be handed out.
    static std::map<std::string, std::vector<Frame>> made;
    const fs::path source = fs::path(PELIDOR_TEST_TMP) / ("made-" + name);
    auto found = made.find(name);
    // Both checks are needed: the map starts empty in each program, so a folder left by an earlier
    // run is remade, and a folder deleted meanwhile is remade although its geometry is known.
    if (found == made.end() || !fs::exists(source)) {
        fs::remove_all(source);
        std::vector<Frame> frames = make(source);
        // An empty result is not remembered, so the next fixture tries again.
        if (frames.empty())
            return frames;
        found = made.insert_or_assign(name, std::move(frames)).first;
    }
    fs::create_directories(folder);
    fs::copy(source, folder, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    return found->second;
}

// Makes the axial CT and sagittal MR series with pydicom and reads their geometry back.
inline std::vector<Frame> WriteScoutSeries(const fs::path& folder)
{
    fs::create_directories(folder);
    // The stream is a temporary that closes at the end of this statement, so the script is
    // complete on disk before Python starts. It puts CT frame i at z = 10 * i, which makes frame 2
    // lie at z = 20, and MR frame i at x = 3 + 9 * i, which puts frame 6 at x = 57.
    std::ofstream(folder / "make.py") << R"(import sys, os
from pydicom import dcmread
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian, CTImageStorage, MRImageStorage
folder = sys.argv[1]
def save(name, modality, sop_class, series, number, ipp, iop):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = sop_class
    meta.MediaStorageSOPInstanceUID = series + '.' + str(number)
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    d = Dataset()
    d.file_meta = meta
    d.is_little_endian = True
    d.is_implicit_VR = False
    d.SOPClassUID = sop_class
    d.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
    d.StudyInstanceUID = '1.2.826.0.1.9'
    d.SeriesInstanceUID = series
    d.Modality = modality
    d.InstanceNumber = number
    d.ImagePositionPatient = ipp
    d.ImageOrientationPatient = iop
    d.PixelSpacing = [1, 1]
    d.save_as(os.path.join(folder, name), write_like_original=False)
for i in range(8):
    save('ct%d.dcm' % i, 'CT', CTImageStorage, '1.2.826.0.1.9.1', i + 1, [0, 0, 10 * i], [1, 0, 0, 0, 1, 0])
for i in range(8):
    save('mr%d.dcm' % i, 'MR', MRImageStorage, '1.2.826.0.1.9.2', i + 1, [3 + 9 * i, 0, 70], [0, 1, 0, 0, 0, -1])
for name in sorted(os.listdir(folder)):
    if name.endswith('.dcm'):
        d = dcmread(os.path.join(folder, name))
        print(d.SeriesInstanceUID, d.SOPInstanceUID, *[float(x) for x in d.ImagePositionPatient],
              *[float(x) for x in d.ImageOrientationPatient])
)";
    std::string text;
    EXPECT_EQ(testkit::RunPython(testkit::Quote(folder / "make.py") + " " + testkit::Quote(folder), &text), 0) << text;
    std::vector<Frame> frames;
    std::istringstream in(text);
    // Reads eleven fields a frame in the order the script prints them and stops at the first
    // incomplete one. The script sorts file names, giving ct0 to ct7 and then mr0 to mr7; with ten
    // or more frames a series, ct10 would sort before ct2 and break the order by position.
    for (Frame f; in >> f.series >> f.sop >> f.ipp[0] >> f.ipp[1] >> f.ipp[2] >> f.iop[0] >> f.iop[1] >> f.iop[2] >>
                  f.iop[3] >> f.iop[4] >> f.iop[5];)
        frames.push_back(f);
    return frames;
}

inline std::vector<Frame> MakeSeries(const fs::path& folder)
{
    return CopyOfMadeSeries(folder, "scout", WriteScoutSeries);
}

// Widens char by char, which is right for ASCII such as UIDs but not for multi-byte text.
inline std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// The series element of frames of one series, their geometry in the frame texts.
inline std::wstring SeriesXml(const std::vector<Frame>& frames, const std::string& series, const wchar_t* modality)
{
    std::wostringstream xml;
    xml << L"<series><series_instance_uid>" << Wide(series) << L"</series_instance_uid><modality>" << modality
        << L"</modality><bodypart>CHEST</bodypart>";
    // Counts only the frames that pass the series filter, so image_no runs from 1 to 8 in both
    // series although the MR frames start at index 8 of the list.
    int number = 0;
    for (const Frame& f : frames) {
        if (f.series != series)
            continue;
        // The run of colons stands for empty fields and has to keep its length, as the orientation
        // and position follow it. For the CT frame at z = 20 the text ends in 1\0\0\0\1\0:0\0\20.
        // The stream's default six digits are enough for these whole numbers.
        xml << L"<instance><sop_instance_uid>" << Wide(f.sop) << L"</sop_instance_uid><image_no>" << ++number
            << L"</image_no><frame_info>1:::::::::" << f.iop[0] << L"\\" << f.iop[1] << L"\\" << f.iop[2] << L"\\"
            << f.iop[3] << L"\\" << f.iop[4] << L"\\" << f.iop[5] << L":" << f.ipp[0] << L"\\" << f.ipp[1] << L"\\"
            << f.ipp[2] << L"</frame_info></instance>";
    }
    xml << L"</series>";
    return xml.str();
}

} // namespace scoutview
