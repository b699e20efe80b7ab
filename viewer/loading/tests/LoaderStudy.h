// A study on disc made at test time (dump2dcm, dcmcjpeg, dcmcrle) and its records as the
// worklist answer would give them: the file's location, the instance attributes and, for
// files the loader cannot read itself, the frame sizes the server reported.
#pragma once

#include "LoaderTestHost.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "api/host/IVDataManager.h"
#include "Ostrel/LData.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "testkit/TestKit.h"


#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace loaderstudy {

namespace fs = std::filesystem;

inline CString Wide(const std::string& text)
{
    return CString(std::wstring(text.begin(), text.end()).c_str());
}

inline std::string ReadBytes(const fs::path& path)
{
    return testkit::ReadFileBytes(path);
}

// Writes a native image file of 16-bit (or 8-bit) samples with random values below 1 << bitsStored.
inline bool MakeImage(const fs::path& file, const std::string& sopUID, int rows, int columns, int frames, int bitsStored,
                      unsigned seed, const std::string& syntax = "LittleEndianExplicit")
{
    std::mt19937 random(seed);
    const int bytes = bitsStored > 8 ? 2 : 1;
    std::string pixels;
    for (int i = 0; i < rows * columns * frames; ++i) {
        const unsigned value = random() % (1u << bitsStored);
        pixels += static_cast<char>(value & 0xFF);
        if (bytes == 2)
            pixels += static_cast<char>(value >> 8);
    }
    const fs::path raw = file.string() + ".pixels";
    std::ofstream(raw, std::ios::binary) << pixels;
    std::vector<std::string> lines = {
        "(0002,0010) UI =" + syntax,
        "(0008,0016) UI =MRImageStorage",
        "(0008,0018) UI [" + sopUID + "]",
        "(0008,0060) CS [MR]",
        "(0010,0010) PN [Test^Patient]",
        "(0020,000d) UI [1.2.826.0.1.3680043.2.1125.7]",
        "(0020,000e) UI [1.2.826.0.1.3680043.2.1125.7.1]",
        "(0028,0002) US 1",
        "(0028,0004) CS [MONOCHROME2]",
        "(0028,0010) US " + std::to_string(rows),
        "(0028,0011) US " + std::to_string(columns),
        "(0028,0100) US " + std::to_string(bytes * 8),
        "(0028,0101) US " + std::to_string(bitsStored),
        "(0028,0102) US " + std::to_string(bitsStored - 1),
        "(0028,0103) US 0",
        std::string("(7fe0,0010) ") + (bytes == 2 ? "OW" : "OB") + " =" + raw.string(),
    };
    if (frames > 1)
        lines.insert(lines.begin() + 7, "(0028,0008) IS [" + std::to_string(frames) + "]");
    return testkit::MakeDicom(file, lines);
}

// An enhanced multi-frame file (native, 16-bit samples of 12 bits) of the given SOP class and
// its frames' place: the pixel data comes last, so its value starts at the file's size less
// the pixel bytes. A single-frame file of the same attributes is written beside it, whose
// header stands for what the archive says of one frame.
struct EnhancedFile {
    fs::path file;
    fs::path singleFrame;
    unsigned long pixelOffset = 0;
    unsigned long frameSize = 0;
};

inline bool MakeEnhancedFile(const fs::path& file, const std::string& sopUID, const std::string& sopClass,
                             const std::string& modality, int frames, unsigned seed, EnhancedFile* out)
{
    const int rows = 16;
    const int columns = 20;
    const fs::path single = file.string() + ".single.dcm";
    if (!MakeImage(single, sopUID, rows, columns, 1, 12, seed) || !MakeImage(file, sopUID, rows, columns, frames, 12, seed))
        return false;
    const std::string edit = "dcmodify -nb -m '(0008,0016)=" + sopClass + "' -m '(0008,0060)=" + modality + "' ";
    if (testkit::RunTool(edit + testkit::Quote(file)) != 0 || testkit::RunTool(edit + testkit::Quote(single)) != 0)
        return false;
    out->file = file;
    out->singleFrame = single;
    out->frameSize = static_cast<unsigned long>(rows * columns * 2);
    out->pixelOffset = static_cast<unsigned long>(fs::file_size(file)) - out->frameSize * static_cast<unsigned long>(frames);
    return true;
}

// The decoded pixel bytes of a file as DCMTK writes them (compressed files decoded first).
inline std::string OraclePixels(const fs::path& file, const fs::path& work)
{
    const fs::path native = work / (file.filename().string() + ".native.dcm");
    std::string syntax;
    testkit::RunTool("dcmdump " + testkit::Quote(file) + " | grep TransferSyntaxUID", &syntax);
    if (syntax.find("JPEG") != std::string::npos)
        testkit::RunTool("dcmdjpeg " + testkit::Quote(file) + " " + testkit::Quote(native));
    else if (syntax.find("RLE") != std::string::npos)
        testkit::RunTool("dcmdrle " + testkit::Quote(file) + " " + testkit::Quote(native));
    else
        fs::copy_file(file, native, fs::copy_options::overwrite_existing);
    const fs::path out = work / (file.filename().string() + ".w");
    fs::create_directories(out);
    testkit::RunTool("dcmdump +W " + testkit::Quote(out) + " " + testkit::Quote(native) + " > /dev/null");
    for (const auto& entry : fs::directory_iterator(out))
        if (entry.path().string().find(".0.raw") != std::string::npos || entry.path().extension() == ".raw")
            return ReadBytes(entry.path());
    return std::string();
}

// The data manager as the loader sees it: one current study.
class FakeDataManager : public IVDataManager {
public:
    CVDataStudyInfo* GetCurrentStudy() override { return current; }
    unsigned int GetNewDataUID() override { return 0; }
    CVDataStudyInfo* FindOpenedStudyByUID(CString uid) override { return uid == currentUID ? current : nullptr; }
    void SetStudyBookmark(CString, CString, int) override {}
    BOOL IsStudyBookmarked(CString, CString) override { return FALSE; }
    int IsRelatedExamHold() override { return 0; }
    CString GetCurrentStudyUID() override { return current != nullptr ? currentUID : CString(); }

    CVDataStudyInfo* current = nullptr;
    CString currentUID = L"1.2.826.0.1.3680043.2.1125.7";
};

// A study record whose series holds one instance per file.
class TestStudy {
public:
    TestStudy() : series(new CVDataSeriesInfo)
    {
        series->AddInstanceUID(L"1.2.826.0.1.3680043.2.1125.7.1");
        series->SetModality(L"MR");
        series->SetParentStudy(&study);
        study.AddSeries(series, 0);
    }
    // An instance at a file location; its attributes come from the file's header when it has one.
    CVDataInstanceInfo* Add(const fs::path& file, const std::string& sopUID, const CString& syntax,
                            CDcmObject* attributes = nullptr)
    {
        std::unique_ptr<CDcmObject> header;
        CDcmObject* source = attributes;
        if (source == nullptr && fs::exists(file)) {
            header = std::make_unique<CDcmObject>();
            auto* app = static_cast<CDcmApp*>(CXQuenrrAdarov::GetGlobalObject(1000));
            long stop = 0;
            if (app == nullptr || header->Open(Wide(file.string())) != DCM_SUCCESS ||
                header->ReadFileUptoTag(*app, 0x7FE0000F, &stop) != DCM_SUCCESS)
                header.reset();
            source = header.get();
        }
        // Of a file it cannot read the archive still names one frame.
        CDcmObject unknown;
        if (source == nullptr)
            source = &unknown;
        auto* instance = new CVDataInstanceInfo(series->GetInstanceCount(), source, nullptr, 0, 0, series, 0);
        instance->Identity().SetInstanceInfo(Wide(sopUID), L"1.2.840.10008.5.1.4.1.1.4");
        instance->Identity().SetParentStudy(&study);
        instance->Identity().GetFilePathList().push_back(Wide(file.string()));
        instance->Locations().GetShareNames().push_back(CString());
        instance->Locations().GetVolumeCodes().push_back(CString());
        instance->Locations().GetTransferSyntaxes().push_back(syntax);
        series->AddInstance(instance);
        return instance;
    }
    CVDataFrameInfo* Frame(int instance, int frame = 0) { return series->GetInstanceInfo(instance)->GetFrameInfo(frame); }

    // The frame's status and a copy of its pixels, under its locks.
    int Status(CVDataInstanceInfo* instance, int frame, std::string* pixels = nullptr)
    {
        CLImage* image = instance->GetImageData();
        int status = -1;
        if (image != nullptr && frame < image->GetFrameDataCount()) {
            CLData* data = image->LockFrameData(frame);
            status = data->m_nState;
            if (pixels != nullptr && data->m_pPixels != nullptr)
                pixels->assign(reinterpret_cast<const char*>(data->m_pPixels), data->m_nPixelLength);
            image->UnlockFrameData(frame);
        }
        instance->ReleaseImageData();
        return status;
    }

    CVDataStudyInfo study;
    CVDataSeriesInfo* series;
};

// The records the split of an enhanced file makes, one per frame, the first frame's first;
// each names the file at location (a path, or a web address with a share name).
inline std::vector<CVDataInstanceInfo*> AddEnhancedFrames(TestStudy& records, const EnhancedFile& enhanced,
                                                          const std::string& uid, int frames, const CString& location,
                                                          bool web)
{
    std::vector<CVDataInstanceInfo*> split;
    CDcmObject attributes;
    long stop = 0;
    auto* app = static_cast<CDcmApp*>(CXQuenrrAdarov::GetGlobalObject(1000));
    if (app == nullptr || attributes.Open(Wide(enhanced.singleFrame.string())) != DCM_SUCCESS ||
        attributes.ReadFileUptoTag(*app, 0x7FE0000F, &stop) != DCM_SUCCESS)
        return split;
    for (int f = 0; f < frames; ++f) {
        CVDataInstanceInfo* instance = records.Add(enhanced.file, uid, L"1.2.840.10008.1.2.1", &attributes);
        instance->Identity().MarkAsEnhancedFrame(f);
        instance->Identity().GetFilePathList()[0] = location;
        if (web)
            instance->Locations().GetShareNames()[0] = L"web";
        CVDataFrameInfo* frame = instance->GetFrameInfo(0);
        frame->SetFrameOffset(static_cast<DWORD>(enhanced.pixelOffset + enhanced.frameSize * static_cast<unsigned long>(f)), 0);
        frame->SetFrameSize(static_cast<DWORD>(enhanced.frameSize), 0);
        split.push_back(instance);
    }
    return split;
}

} // namespace loaderstudy
