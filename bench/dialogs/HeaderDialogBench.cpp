// The header dialog filled for an enhanced MR of 300 frames (file read up to the pixel data,
// listing, tree and summary), beside DCMTK loading the same file and printing it into a file.
#include "common/ScratchFolder.h"
#include "common/SmokePass.h"

#include "Ambrel/DcmApp.h"
#include "api/dialogs/VDlgDicomHeader.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/IWindowSystem.h"
#include "api/framework/UiWindowSystem.h"
#include "api/framework/VAPIMLSupport.h"
#include "api/framework/WindowHelpers.h"
#include "api/host/ObjectIds.h"
#include "ui/MessageBoxAnswers.h"
#include "ui/UiThread.h"
#include "ui/User.h"
#include "ui/WinMessages.h"

#include <benchmark/benchmark.h>

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/oflog/oflog.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Handed to the script as its second argument. Each frame adds a group of nested sequences to the
// header, so this number sets how much both sides have to read.
const int kHeaderFrames = benchkit::SmokeOr(30, 300);

// Python source that writes the test file to the path in its first argument. Every frame has its
// own position, window and time: frame 299 lies at z 897 with window center 799. The pictures are
// small, 64 x 64 with 16 bits, so 300 frames hold about 2.5 MB of pixels and the header is a large
// part of the work.
const char* const kMakeEnhancedMR = R"PY(
import sys, numpy as np
from pydicom.dataset import Dataset, FileDataset, FileMetaDataset
from pydicom.sequence import Sequence
from pydicom.uid import ExplicitVRLittleEndian
path, frames = sys.argv[1], int(sys.argv[2])
m = FileMetaDataset()
m.MediaStorageSOPClassUID = '1.2.840.10008.5.1.4.1.1.4.1'
m.MediaStorageSOPInstanceUID = '1.2.826.0.1.3680043.8.2.1'
m.TransferSyntaxUID = ExplicitVRLittleEndian
d = FileDataset(None, {}, file_meta=m, preamble=b'\0' * 128)
d.is_little_endian = True; d.is_implicit_VR = False
d.SOPClassUID = m.MediaStorageSOPClassUID; d.SOPInstanceUID = m.MediaStorageSOPInstanceUID
d.StudyInstanceUID = '1.2.3.4'; d.SeriesInstanceUID = '1.2.3.4.5'; d.Modality = 'MR'
d.PatientName = 'Doe^Jane'; d.PatientID = 'P1'; d.ImageType = ['ORIGINAL', 'PRIMARY', 'M', 'NONE']
d.SamplesPerPixel = 1; d.PhotometricInterpretation = 'MONOCHROME2'
d.Rows = 64; d.Columns = 64; d.BitsAllocated = 16; d.BitsStored = 12; d.HighBit = 11
d.PixelRepresentation = 0; d.NumberOfFrames = frames
shared = Dataset()
pm = Dataset(); pm.PixelSpacing = [0.9, 0.9]; pm.SliceThickness = 3
shared.PixelMeasuresSequence = Sequence([pm])
po = Dataset(); po.ImageOrientationPatient = [1, 0, 0, 0, 1, 0]
shared.PlaneOrientationSequence = Sequence([po])
d.SharedFunctionalGroupsSequence = Sequence([shared])
groups = []
for i in range(frames):
    g = Dataset()
    fc = Dataset(); fc.DimensionIndexValues = [1, i + 1]; fc.StackID = '1'; fc.InStackPositionNumber = i + 1
    fc.FrameAcquisitionDateTime = '20240102101112.%06d' % i
    g.FrameContentSequence = Sequence([fc])
    pp = Dataset(); pp.ImagePositionPatient = [-120, -120, i * 3.0]
    g.PlanePositionSequence = Sequence([pp])
    voi = Dataset(); voi.WindowCenter = 500 + i; voi.WindowWidth = 1000
    g.FrameVOILUTSequence = Sequence([voi])
    tr = Dataset(); tr.RescaleIntercept = 0; tr.RescaleSlope = 1; tr.RescaleType = 'US'
    g.PixelValueTransformationSequence = Sequence([tr])
    groups.append(g)
d.PerFrameFunctionalGroupsSequence = Sequence(groups)
d.PixelData = (np.arange(frames * 64 * 64, dtype=np.uint16) % 4096).tobytes()
d.save_as(path, write_like_original=False)
)PY";

// Makes the MR file and sets up what the dialog needs: the toolkit, the global object lookup, the
// string table, a UI thread and the window system. Both benchmarks share it through Shared(). The
// set-up after the ready line runs even if the file could not be made, so ready has to be checked
// before use.
struct HeaderFixture {
    benchkit::ScratchFolder folder{"bench-dicom-header"};
    std::string file;
    std::string printed;
    CDcmApp app;
    bool ready = false;

    HeaderFixture()
    {
        const std::string script = (folder.path() / "make.py").string();
        std::ofstream(script) << kMakeEnhancedMR;
        file = (folder.path() / "mr.dcm").string();
        printed = (folder.path() / "printed.txt").string();
        const std::string command = "/usr/bin/python3 '" + script + "' '" + file + "' " + std::to_string(kHeaderFrames);
        // The chain stops at the first failure: the toolkit is started only if the file was
        // written, and the application is registered only if the toolkit started.
        ready = std::system(command.c_str()) == 0 && CDcmApp::DcmInit() == DCM_SUCCESS &&
                app.Register(L"HEADER_BENCH") == DCM_SUCCESS;
        // Code that asks for the global DICOM application gets this fixture's app, and null for
        // any other id. The lookup goes through Shared(), so it must not be called until this
        // constructor has returned: entering a static's initialisation again while it is running
        // is undefined in C++.
        SetGlobalObjectInterface([](int id) -> void* {
            return id == corbant::kGlobalDcmApp ? static_cast<void*>(&Shared().app) : nullptr;
        });
        CVAPIMLSupport::LoadStringTable();
        MakeUiThread();
        corbant::SetWindowSystem(&corbant::UiWindowSystem::Instance());
    }
    static HeaderFixture& Shared()
    {
        static HeaderFixture fixture;
        return fixture;
    }
};

// Answers any message box with OK, so that the run does not stop to wait for a person.
int AnswerHeaderBenchBox(LPCWSTR, LPCWSTR, UINT, void*) { return IDOK; }

void BM_HeaderDialog_Corbant(benchmark::State& state)
{
    HeaderFixture& f = HeaderFixture::Shared();
    if (!f.ready) {
        state.SkipWithError("no fixture (pydicom) or no toolkit");
        return;
    }
    SetMessageBoxHook(&AnswerHeaderBenchBox, nullptr);
    CVDlgDicomHeader dialog(0, nullptr);
    const CString path(f.file.c_str());
    bool filled = true;
    // Queued before DOMODAL because that call does not return until the dialog closes. The whole
    // timing loop then runs on the UI thread while the dialog is open. The captures by reference
    // hold because this function is still waiting in DOMODAL at that time.
    RunOnUiThreadAfter(0, [&] {
        // The load stands to the left of &&, so it runs in each pass even after a failure, and one
        // failure keeps filled false.
        for (auto _ : state)
            filled = dialog.LoadDICOMFile(path) == 1 && filled;
        // Checked once, outside the timed loop: the listing must contain the Rows element, which
        // the script writes. The Cancel click sent next ends the dialog and lets DOMODAL return.
        filled = filled && dialog.ListingText().Find(L"(0028,0010)") >= 0;
        ::SendMessageW(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    DOMODAL(&dialog);
    // Removes the hook, so that later message boxes are no longer answered here.
    SetMessageBoxHook(nullptr, nullptr);
    if (!filled)
        state.SkipWithError("the dialog did not fill");
}
// This file has no main; the one in TICCurvesBench.cpp prints the ratio and finds both results
// under their names with /real_time added.
BENCHMARK(BM_HeaderDialog_Corbant)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HeaderDialog_DCMTK(benchmark::State& state)
{
    HeaderFixture& f = HeaderFixture::Shared();
    if (!f.ready) {
        state.SkipWithError("no fixture (pydicom) or no toolkit");
        return;
    }
    // Messages below fatal are turned off, so that writing log lines does not add to DCMTK's time.
    OFLog::configure(OFLogger::FATAL_LOG_LEVEL);
    for (auto _ : state) {
        // A new object for each pass, so the file is parsed again every time. The output stream is
        // opened anew too, which empties the file, and closing it at the end of the pass is part
        // of the time.
        DcmFileFormat file;
        if (file.loadFile(f.file.c_str()).bad()) {
            state.SkipWithError("DCMTK did not read the file");
            return;
        }
        std::ofstream out(f.printed);
        file.print(out);
    }
}
BENCHMARK(BM_HeaderDialog_DCMTK)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
