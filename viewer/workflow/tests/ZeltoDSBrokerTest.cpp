// The hand-over to the outside 3D workstation over a fake study-list module with canned
// answers: a 20-slice CT made with pydicom (rescale -1024, signed) whose volume file equals
// numpy's concatenation of pydicom's pixel arrays and whose image records Python's struct reads
// as pydicom's values; the hand-over and send files checked by xmllint, readable by the user
// only; an MR, a sagittal and a 9-slice series get "NULL"; server files are kept; a stub broker
// found through the registry gets its three arguments; no broker answers 0.
#include "api/framework/tests/DcmTestSession.h"
#include "api/host/IVDataManager.h"
#include "api/host/IXCommonModule.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/host/XmlHelpers.h"
#include "api/study/tests/StudyTestKit.h"
#include "Ostrel/LData.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "base/CodePage.h"
#include "base/Registry.h"
#include "base/StringArray.h"
#include "testkit/TestKit.h"
#include "viewer/workflow/VZeltoDSBroker.h"
#include "viewer/workflow/ZeltoDSMessages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <list>
#include <map>
#include <sstream>
#include <thread>

namespace zeltodsbrokertest {

namespace fs = std::filesystem;

const char* kSeriesScript = R"PY(
import sys, os, json
import numpy as np
import pydicom
from pydicom.dataset import FileDataset, FileMetaDataset
from pydicom.pixel_data_handlers.util import apply_modality_lut
from pydicom.uid import ExplicitVRLittleEndian, generate_uid

out = sys.argv[1]
study = '1.2.826.0.1.3680043.10.1437.77'
rng = np.random.default_rng(3)
kinds = {'ct20': ('CT', 20, [1, 0, 0, 0, 1, 0]), 'mr12': ('MR', 12, [1, 0, 0, 0, 1, 0]),
         'ct9': ('CT', 9, [1, 0, 0, 0, 1, 0]), 'sag12': ('CT', 12, [0, 1, 0, 0, 0, -1])}
uids = {}
for name, (modality, count, orientation) in kinds.items():
    folder = os.path.join(out, name)
    os.makedirs(folder, exist_ok=True)
    series = generate_uid()
    uids[name] = series
    arrays = []
    for k in range(count):
        meta = FileMetaDataset()
        meta.MediaStorageSOPClassUID = '1.2.840.10008.5.1.4.1.1.2'
        meta.MediaStorageSOPInstanceUID = generate_uid()
        meta.TransferSyntaxUID = ExplicitVRLittleEndian
        ds = FileDataset(None, {}, file_meta=meta, preamble=b'\0' * 128)
        ds.SOPClassUID = meta.MediaStorageSOPClassUID
        ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
        ds.StudyInstanceUID = study
        ds.SeriesInstanceUID = series
        ds.Modality = modality
        ds.PatientID = 'P123'
        ds.InstanceNumber = k + 1
        ds.ImagePositionPatient = [-16.0, -16.0, 2.5 * k] if orientation[4] == 1 else [1.5 * k, -16.0, 16.0]
        ds.ImageOrientationPatient = orientation
        ds.PixelSpacing = [0.75, 0.5]
        ds.SliceThickness = 2.5
        ds.WindowCenter = 40
        ds.WindowWidth = 400
        ds.RescaleIntercept = -1024
        ds.RescaleSlope = 1
        ds.AcquisitionTime = ds.ContentTime = '1015%02d' % k
        ds.Rows, ds.Columns = 24, 32
        ds.SamplesPerPixel = 1
        ds.PhotometricInterpretation = 'MONOCHROME2'
        ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 12, 11, 1
        pixels = rng.integers(-1000, 2000, size=(24, 32)).astype(np.int16)
        ds.PixelData = pixels.tobytes()
        path = os.path.join(folder, 'IMG%02d.dcm' % k)
        ds.save_as(path, write_like_original=False)
        read = pydicom.dcmread(path)
        # The frame as the pixel store keeps it once decoded: through the modality transform.
        modality_values = apply_modality_lut(read.pixel_array, read).astype('<i2')
        modality_values.tofile(path[:-4] + '.hu')
        arrays.append(modality_values)
    np.concatenate([a.ravel() for a in arrays]).astype('<i2').tofile(os.path.join(out, name + '.expected'))
with open(os.path.join(out, 'uids.json'), 'w') as f:
    json.dump({'study': study, 'series': uids}, f)
)PY";

// Every field of every record against pydicom's reading of the files, in series order.
const char* kRecordScript = R"PY(
import sys, os, struct
import pydicom
iib, folder = sys.argv[1], sys.argv[2]
files = sorted(os.path.join(folder, n) for n in os.listdir(folder) if n.endswith('.dcm'))
data = open(iib, 'rb').read()
assert len(data) == 500 * len(files), len(data)
def text(raw):
    return raw.decode('utf-16-le').split('\0')[0]
for i, path in enumerate(files):
    ds = pydicom.dcmread(path)
    r = data[500 * i: 500 * (i + 1)]
    f = lambda o: struct.unpack_from('<f', r, o)[0]
    n = lambda o: struct.unpack_from('<i', r, o)[0]
    close = lambda a, b: abs(a - float(b)) < 1e-4
    checks = [
        ('instance', n(0) == ds.InstanceNumber), ('uid', text(r[4:260]) == ds.SOPInstanceUID),
        ('columns', n(260) == ds.Columns), ('rows', n(264) == ds.Rows),
        ('size', n(268) == ds.Columns * ds.Rows * ds.BitsAllocated // 8),
        ('centre', n(272) == int(ds.WindowCenter)), ('width', n(276) == int(ds.WindowWidth)),
        ('position', all(close(f(280 + 4 * k), ds.ImagePositionPatient[k]) for k in range(3))),
        ('orientation', all(close(f(292 + 4 * k), ds.ImageOrientationPatient[k]) for k in range(6))),
        ('samples', n(316) == ds.SamplesPerPixel), ('photometric', text(r[320:384]) == ds.PhotometricInterpretation),
        ('allocated', n(384) == ds.BitsAllocated),
        # The volume holds modality values in every bit allocated, signed, as they are.
        ('stored', n(388) == ds.BitsAllocated), ('high', n(392) == ds.BitsAllocated - 1),
        ('spacing', close(f(396), ds.PixelSpacing[1]) and close(f(400), ds.PixelSpacing[0])),
        ('intercept', close(f(404), 0)), ('slope', close(f(408), 1)),
        ('representation', n(412) == 1), ('planar', n(416) == 0),
        ('time', text(r[420:500]) in (ds.ContentTime, ds.AcquisitionTime)),
    ]
    bad = [name for name, ok in checks if not ok]
    if bad:
        print('record', i, 'differs in', bad)
        sys.exit(1)
print('OK')
)PY";

std::string ReadWhole(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string XPath(const fs::path& file, const std::string& xpath)
{
    std::string out;
    testkit::RunTool("xmllint --xpath " + testkit::Quote(xpath) + " " + testkit::Quote(file), &out);
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

class SystemInfo : public IXSystemInfo {
public:
    int GetInfo(UINT, void*, void*) override { return 1; }
    int SetInfo(UINT, void*, void*) override { return 1; }
    int GetRunType() override { return 0; }
    double GetMemoryBudget() override { return 0.0; }
    int IsShiftDelayEnabled() override { return 0; }
};

class Server : public studytest::FakeProfile {
public:
    int IsExternalLoading() override { return 0; }
    int IsSecondLocation() override { return 1; }
    CString GetWebFileServer() override { return L"files.site"; }
    CString GetWebPushServer() override { return push; }
    CString GetWebPushServer2() override { return L"/push/v2"; }
    CString push = L"https://push.site:8443/in";
};

// The study list as a server-side one answers: the study descriptions, stations, profiles,
// the volume files' root and the user's credentials.
class StudyList : public IXCommonModule {
public:
    int Send(UINT id, IXCommonModule*, void* data) override
    {
        if (id == 1546) {
            auto* request = static_cast<_CX_MSG_STUDY_DESCRIPTION*>(data);
            const auto answer = answers.find(request->nStudyKey);
            if (answer == answers.end())
                return 1;
            request->answer->loadXML(CString(answer->second.c_str()));
            return 0;
        }
        if (id == 1509 || id == 1514) {
            auto* record = static_cast<ModuleMessageRecord*>(data);
            IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
            document->loadXML(id == 1509 ? L"<answer><station><station_desc>Archive</station_desc><aetitle>STORE1</aetitle>"
                                           L"<hostname>pacs.site</hostname><port>104</port></station>"
                                           L"<station><aetitle>HALF</aetitle><hostname>h2</hostname></station></answer>"
                                         : L"<answer><profile name='Send A'><dest><aetitle>STORE1</aetitle></dest>"
                                           L"<dest><aetitle>HALF</aetitle></dest><dest><aetitle>NONE</aetitle></dest>"
                                           L"</profile></answer>");
            record->second = document->GetdocumentElement();
            return 0;
        }
        if (id == 1750) {
            *static_cast<CString*>(data) = volumeRoot;
            return volumeRoot.IsEmpty() ? 1 : 0;
        }
        return -1;
    }
    int Request(UINT id, IXCommonModule*, void*, void* out) override
    {
        if (id == 1960)
            *static_cast<CString*>(out) = L"reader|s3cret";
        return 0;
    }
    int Init(PFN_GLOBAL_OBJECT) override { return 1; }
    std::map<int, std::string> answers;
    CString volumeRoot;
};

class DataManager : public IVDataManager {
public:
    CVDataStudyInfo* GetCurrentStudy() override { return current; }
    unsigned int GetNewDataUID() override { return 1; }
    CVDataStudyInfo* FindOpenedStudyByUID(CString) override { return current; }
    void SetStudyBookmark(CString, CString, int) override {}
    BOOL IsStudyBookmarked(CString, CString) override { return FALSE; }
    int IsRelatedExamHold() override { return 0; }
    CVDataStudyInfo* current = nullptr;
};

std::vector<CString> Files(const fs::path& folder)
{
    std::vector<fs::path> paths;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".dcm")
            paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    std::vector<CString> files;
    for (const fs::path& path : paths)
        files.emplace_back(path.wstring().c_str());
    return files;
}

bool OwnerOnly(const fs::path& file)
{
    const fs::perms perms = fs::status(file).permissions();
    return (perms & (fs::perms::group_all | fs::perms::others_all)) == fs::perms::none;
}

class ZeltoDSBrokerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.Started());
        fs::remove_all(root);
        fs::create_directories(root / "tmp");
        ::setenv("TMPDIR", (root / "tmp").c_str(), 1);
        ::setenv("PELIDOR_REGISTRY", (root / "registry").c_str(), 1);
        std::string output;
        const fs::path script = root / "series.py";
        std::ofstream(script) << kSeriesScript;
        ASSERT_EQ(testkit::RunTool("/usr/bin/python3 " + testkit::Quote(script) + " " + testkit::Quote(root / "dicom"),
                                   &output), 0) << output;
        const std::string uids = ReadWhole(root / "dicom" / "uids.json");
        const auto uidOf = [&uids](const std::string& name) {
            const size_t at = uids.find("\"" + name + "\": \"") + name.size() + 5;
            return uids.substr(at, uids.find('"', at) - at);
        };
        for (const char* name : {"ct20", "mr12", "ct9", "sag12"})
            seriesUID[name] = uidOf(name);
        IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
        document->loadXML(L"<study><study_key>77</study_key>"
                          L"<study_instance_uid>1.2.826.0.1.3680043.10.1437.77</study_instance_uid></study>");
        study = std::make_unique<CVDataStudyInfo>(document->GetdocumentElement(), 0);
        for (const char* name : {"ct20", "mr12", "ct9", "sag12"}) {
            std::vector<CString> paths = Files(root / "dicom" / name);
            auto* series = new CVDataSeriesInfo(paths.data(), static_cast<int>(paths.size()), study.get());
            for (int i = 0; i < series->GetInstanceCount(); ++i) {
                CVDataInstanceInfo* instance = series->GetInstanceInfo(i);
                CDcmObject* header = instance->GetImageData()->GetDcmObject();
                instance->ReleaseImageData();
                instance->ParseDICOMDIRInfo(header);
                Decode(instance, root / "dicom" / name);
            }
            study->AddSeries(series, 0);
        }
        manager.current = study.get();
        auto& lookups = session.Lookups();
        lookups.SetGlobal(corbant::kGlobalSystemInfo, static_cast<IXSystemInfo*>(&system));
        lookups.SetGlobal(corbant::kGlobalInfoFromServer, static_cast<IXInfoFromServer*>(&server));
        lookups.SetGlobal(corbant::kGlobalStudyListModule, static_cast<IXCommonModule*>(&studyList));
        lookups.SetViewer(corbant::kViewerDataManager, static_cast<IVDataManager*>(&manager));
        studyList.answers[76] = "<answer><response_ex status='SUCCESS'><vol code='V1'/></response_ex>"
                                "<response status='SUCCESS'><study><study_key>76</study_key></study></response></answer>";
        studyList.answers[77] = Answer();
    }
    // The frame decoded into the store as the loader leaves it; the test owns the pixels.
    void Decode(CVDataInstanceInfo* instance, const fs::path& folder)
    {
        const fs::path file(instance->Locations().GetFileLocations().empty()
                                ? std::wstring()
                                : instance->Locations().GetFileLocations()[0].GetString());
        pixels.push_back(ReadWhole(folder / (file.stem().string() + ".hu")));
        CLImage* store = instance->GetImageData();
        CLData* frame = store->LockFrameData(0);
        frame->m_pPixels = reinterpret_cast<BYTE*>(pixels.back().data());
        frame->m_nPixelLength = static_cast<DWORD>(pixels.back().size());
        decoded.push_back(frame);
        store->UnlockFrameData(0);
        instance->ReleaseImageData();
    }
    void TearDown() override
    {
        for (CLData* frame : decoded) {
            frame->m_pPixels = nullptr;
            frame->m_nPixelLength = 0;
        }
        CVZeltoDSBroker::RemoveHandOverFiles();
        ::unsetenv("TMPDIR");
        ::unsetenv("PELIDOR_REGISTRY");
        fs::remove_all(root);
    }
    std::string Answer()
    {
        std::string text = "<answer><response status='SUCCESS'><study><study_key>77</study_key>"
                           "<study_instance_uid>1.2.826.0.1.3680043.10.1437.77</study_instance_uid>";
        int key = 1;
        for (const char* name : {"ct20", "mr12", "ct9", "sag12"})
            text += "<series><series_key>" + std::to_string(key++) + "</series_key><series_instance_uid>" +
                    seriesUID[name] + "</series_instance_uid><modality>" + (name[0] == 'm' ? "MR" : "CT") +
                    "</modality></series>";
        return text + "<series><series_key>9</series_key><modality>KO</modality></series></study></response></answer>";
    }
    fs::path Folder() const { return fs::path(CVZeltoDSBroker::HandOverFolder().GetString()); }
    int HandOver()
    {
        CStringArray studies, series;
        studies.Add(L"76");
        studies.Add(L"77");
        series.Add(L"1");
        _CX_MSG_EXT_LINK_3D message;
        message.strStudyKey = L"-1";
        message.pStudyKeys = &studies;
        message.pSeriesKeys = &series;
        CVZeltoDSBroker broker;
        return broker.OpenStudies(&message);
    }

    fs::path root = fs::temp_directory_path() / ("zeltods_test_" + std::to_string(::getpid()));
    DcmTestSession session{L"ZELTODS_TEST"};
    SystemInfo system;
    Server server;
    StudyList studyList;
    DataManager manager;
    std::unique_ptr<CVDataStudyInfo> study;
    std::map<std::string, std::string> seriesUID;
    std::list<std::string> pixels;
    std::vector<CLData*> decoded;
};

} // namespace zeltodsbrokertest

using namespace zeltodsbrokertest;

TEST_F(ZeltoDSBrokerTest, TheHandOverFilesAsTheWorkstationReadsThem)
{
    // No workstation is installed: nothing is started, and the hand-over says so.
    EXPECT_EQ(CVZeltoDSBroker::FindWorkstation(), CString());
    EXPECT_EQ(HandOver(), 0);
    const fs::path folder = Folder();
    const fs::path handOver = folder / "OpenStudy(76).xml";
    ASSERT_TRUE(fs::exists(handOver));
    EXPECT_EQ(XPath(handOver, "name(/ZeltoBroker/*)"), "response_ex");
    EXPECT_EQ(XPath(handOver, "count(/ZeltoBroker/response_ex/vol)"), "1");
    const std::string response = "/ZeltoBroker/response_ex/response/";
    EXPECT_EQ(XPath(handOver, "string(" + response + "study/study_key)"), "77");
    EXPECT_EQ(XPath(handOver, "string(" + response + "user_info/id)"), "reader");
    EXPECT_EQ(XPath(handOver, "string(" + response + "user_info/password)"), "s3cret");
    EXPECT_EQ(XPath(handOver, "string(" + response + "location_outside)"), "0");
    EXPECT_EQ(XPath(handOver, "string(" + response + "web_file_server)"), "files.site");
    EXPECT_EQ(XPath(handOver, "string(" + response + "external_loading)"), "0");
    EXPECT_EQ(XPath(handOver, "count(" + response + "vtq_server)"), "1");
    EXPECT_EQ(XPath(handOver, "count(//series[modality='KO']/series_check)"), "0");
    const std::string ct = response + "study/series[series_key='1']/";
    EXPECT_EQ(XPath(handOver, "string(" + ct + "series_path_volume)"), (folder / "77_1.vol").string());
    EXPECT_EQ(XPath(handOver, "string(" + ct + "series_check)"), "1");
    for (const char* key : {"2", "3", "4"}) {
        const std::string other = response + "study/series[series_key='" + key + "']/";
        EXPECT_EQ(XPath(handOver, "string(" + other + "series_path_volume)"), "NULL") << key;
        EXPECT_EQ(XPath(handOver, "string(" + other + "series_path_info)"), "NULL") << key;
        EXPECT_EQ(XPath(handOver, "string(" + other + "series_check)"), "0") << key;
    }
    // The password stands only where the broker's format wants it.
    const std::string text = ReadWhole(handOver);
    EXPECT_EQ(text.find("s3cret"), text.rfind("s3cret"));

    const fs::path sendInfo = folder / "DICOMSendInfo.xml";
    EXPECT_EQ(XPath(handOver, "string(" + response + "profile_info)"), sendInfo.string());
    EXPECT_EQ(XPath(sendInfo, "count(/profile_info/profile)"), "1") << "HALF has no port, NONE no station";
    EXPECT_EQ(XPath(sendInfo, "string(//profile/profilename)"), "Send A");
    EXPECT_EQ(XPath(sendInfo, "string(//profile/aetitle)"), "STORE1");
    EXPECT_EQ(XPath(sendInfo, "string(//profile/hostname)"), "pacs.site");
    EXPECT_EQ(XPath(sendInfo, "string(//profile/port)"), "104");
    EXPECT_EQ(XPath(sendInfo, "string(//quellar_info/host)"), "push.site");
    EXPECT_EQ(XPath(sendInfo, "string(//quellar_info/port)"), "8443");
    EXPECT_EQ(XPath(sendInfo, "string(//quellar_info/url)"), "/push/v2");
    EXPECT_EQ(XPath(sendInfo, "string(//quellar_info/secure)"), "1");

    EXPECT_EQ(ReadWhole(folder / "77_1.vol"), ReadWhole(root / "dicom" / "ct20.expected"));
    std::string output;
    const fs::path script = root / "records.py";
    std::ofstream(script) << kRecordScript;
    EXPECT_EQ(testkit::RunTool("/usr/bin/python3 " + testkit::Quote(script) + " " + testkit::Quote(folder / "77_1.iib") +
                                   " " + testkit::Quote(root / "dicom" / "ct20"), &output), 0) << output;
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_TRUE(OwnerOnly(entry.path())) << entry.path();
    EXPECT_TRUE(OwnerOnly(folder));

    // The next hand-over starts from an empty folder; closing the viewer empties it.
    std::ofstream(folder / "stale.vol") << "x";
    server.push = L"http://push.site/in";
    HandOver();
    EXPECT_FALSE(fs::exists(folder / "stale.vol"));
    EXPECT_EQ(XPath(sendInfo, "string(//quellar_info/port)"), "80");
    EXPECT_EQ(XPath(sendInfo, "string(//quellar_info/secure)"), "0");
    CVZeltoDSBroker::RemoveHandOverFiles();
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(ZeltoDSBrokerTest, ServerFilesAreKeptAndAStubBrokerGetsItsArguments)
{
    const fs::path served = root / "served";
    fs::create_directories(served / "VolumeFiles");
    std::ofstream(served / "VolumeFiles" / "77_3.vol") << "v";
    std::ofstream(served / "VolumeFiles" / "77_3.iib") << "i";
    studyList.volumeRoot = CString(served.wstring().c_str());

    const fs::path home = root / "ws";
    fs::create_directories(home / "Bin-x64");
    fs::create_directories(home / "ZeltoBroker");
    std::ofstream(home / "Bin-x64" / "BrindalMain.exe") << "";
    const fs::path stub = home / "ZeltoBroker" / "ZeltoBroker.exe";
    const fs::path seen = root / "seen.txt";
    std::ofstream(stub) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << seen.string() << ".part' && mv '"
                        << seen.string() << ".part' '" << seen.string() << "'\n";
    fs::permissions(stub, fs::perms::owner_all);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\Tessarin\\Brindal\\Settings", 0, nullptr, 0, KEY_WRITE,
                              nullptr, &key, nullptr), ERROR_SUCCESS);
    const std::wstring value = (home.wstring() + L"/");
    RegSetValueExW(key, L"Home", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    EXPECT_EQ(std::string(base::ToNarrow(CVZeltoDSBroker::FindWorkstation().GetString(), CP_UTF8)),
              (home / "Bin-x64" / "BrindalMain.exe").string());

    EXPECT_EQ(HandOver(), 1);
    const fs::path handOver = Folder() / "OpenStudy(76).xml";
    EXPECT_EQ(XPath(handOver, "string(//series[series_key='3']/series_path_volume)"),
              (served / "VolumeFiles" / "77_3.vol").string());
    EXPECT_EQ(XPath(handOver, "string(//series[series_key='4']/series_path_volume)"), "NULL");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(seen) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(seen));
    EXPECT_EQ(ReadWhole(seen), "3\n" + handOver.string() + "\n" + handOver.string() + "\n" + Folder().string() + "\n");
}

TEST_F(ZeltoDSBrokerTest, TheCurrentStudyAloneAndMissingServices)
{
    _CX_MSG_EXT_LINK_3D message;
    message.strStudyKey = L"-1";
    CVZeltoDSBroker broker;
    broker.OpenStudies(&message);
    // The first study gives only its key and what a response_ex holds: here nothing.
    const fs::path handOver = Folder() / "OpenStudy(77).xml";
    ASSERT_TRUE(fs::exists(handOver));
    EXPECT_EQ(XPath(handOver, "count(/ZeltoBroker/*)"), "0");
    EXPECT_EQ(ReadWhole(handOver).find("s3cret"), std::string::npos);

    EXPECT_EQ(broker.OpenStudies(nullptr), 0);
    manager.current = nullptr;
    EXPECT_EQ(broker.OpenStudies(&message), 0) << "no current study";
    session.Lookups().SetGlobal(corbant::kGlobalSystemInfo, nullptr);
    message.strStudyKey = L"77";
    EXPECT_EQ(broker.OpenStudies(&message), 0) << "no system information";
    manager.current = study.get();
}
