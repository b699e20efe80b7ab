// Thumbnails of test-time images: the image files (numpy, dump2dcm's bytes), their records as
// a series of one study, and the thumbnail parameter set, renderer, view and window bound
// to one relation of the relation manager. Frames reach a thumbnail the way the data unit
// hands them on: as a store with the file's header and the frame's pixels.
#pragma once

#include "api/framework/tests/DcmTestSession.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "api/host/ObjectIds.h"
#include "api/config/VProperties.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVPropertyManager.h"
#include "Ostrel/LData.h"
#include "api/instance/LHeaderData.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"
#include "viewer/thumbnail/VThumbnailParamSet.h"
#include "viewer/thumbnail/VThumbnailParameter.h"
#include "viewer/thumbnail/VThumbnailRenderer.h"
#include "viewer/viewmodel/VRelationManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace thumbnailhost {

namespace fs = std::filesystem;

inline fs::path Folder()
{
    const fs::path folder = fs::path(PELIDOR_TEST_TMP) / "thumbnail";
    fs::create_directories(folder);
    return folder;
}

inline std::vector<unsigned char> ReadBytes(const fs::path& path)
{
    return testkit::ReadFileBytes<std::vector<unsigned char>>(path);
}

inline fs::path Script()
{
    return fs::path(PELIDOR_TEST_DATA) / "thumbnail_frames.py";
}

// The image file of a case (the script writes it as dump2dcm +E would); empty when that fails.
inline fs::path MakeCase(const std::string& name)
{
    const fs::path file = Folder() / (name + ".dcm");
    if (testkit::RunPython(testkit::Quote(Script()) + " " + name + " " + testkit::Quote(Folder()), nullptr) != 0)
        return {};
    return file;
}

// The window buffer numpy makes of a written case (bottom-up rows).
inline std::vector<int> NumpyWindow(const std::string& name, int step, int centre, int width, int minimum, int maximum,
                                    int invert, double slope = 1.0, double intercept = 0.0,
                                    const std::string& mode = "--window")
{
    std::ostringstream command;
    command << testkit::Quote(Script()) << " " << mode << " " << name << " " << testkit::Quote(Folder()) << " " << step
            << " " << centre << " " << width << " " << minimum << " " << maximum << " " << invert << " " << slope << " "
            << intercept;
    std::string output;
    std::vector<int> values;
    if (testkit::RunPython(command.str(), &output) != 0)
        return values;
    std::istringstream numbers(output);
    for (int v = 0; numbers >> v;)
        values.push_back(v);
    return values;
}

// The decimated RGB numpy makes of a palette colour (--palette) or RGB (--rgb) file, bottom-up.
inline std::vector<int> NumpyColour(const std::string& mode, const std::string& name, int step)
{
    std::string output;
    std::vector<int> values;
    if (testkit::RunPython(testkit::Quote(Script()) + " " + mode + " " + name + " " + testkit::Quote(Folder()) + " " +
                               std::to_string(step),
                           &output) != 0)
        return values;
    std::istringstream numbers(output);
    for (int v = 0; numbers >> v;)
        values.push_back(v);
    return values;
}

// The largest difference between two buffers of one size; -1 for sizes that differ.
inline int Largest(const std::vector<int>& a, const std::vector<int>& b)
{
    if (a.size() != b.size() || a.empty())
        return -1;
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i)
        largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

inline CString Wide(const std::string& text)
{
    return CString(std::wstring(text.begin(), text.end()).c_str());
}

// The inverse of Wide, for the plain paths of the tests.
inline std::string Narrow(const CString& text)
{
    const std::wstring wide = text.GetString();
    return std::string(wide.begin(), wide.end());
}

// The option sets the marks read their fonts from: every font keeps the marks' defaults.
class OptionProperties : public CVProperties {
public:
    OptionProperties() : CVProperties(L"OPTION") {}
    int GetProperty(UINT, void*, void*) override { return 0; }
};

class Properties : public IVPropertyManager {
public:
    CVProperties* GetProperties(CString name) override { return name == L"OPTION" ? &options : nullptr; }
    OptionProperties options;
};

// One image of the series: its file, header, written pixels and the store handed on.
struct Image {
    fs::path file;
    std::unique_ptr<CDcmObject> header;
    std::vector<unsigned char> pixels;
    CLImage store;
    int frames = 1;
    CVDataInstanceInfo* instance = nullptr;
};

// The study, its series of images, the data unit over it and the thumbnails bound to it.
class Host {
    DcmTestSession m_session{L"THUMBNAIL_TEST"};

public:
    Host()
    {
        m_session.Lookups().SetViewer(corbant::kViewerRelationManager, &relations);
        m_session.Lookups().SetViewer(corbant::kViewerPropertyManager, static_cast<IVPropertyManager*>(&properties));
        series = new CVDataSeriesInfo;
        series->AddInstanceUID(L"1.2.826.0.1.3680043.2.1143.9.1.1");
        series->SetModality(L"OT");
        series->SetParentStudy(&study);
        study.AddSeries(series, 0);
        relation = relations.CreateRelation(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    ~Host()
    {
        renderer.Stop();
        relations.DeleteRelation(relation);
        set.reset();
        unit.reset();
    }

    bool Started() { return m_session.Started(); }
    ScopedLookups& Lookups() { return m_session.Lookups(); }
    CDcmApp* App() { return static_cast<CDcmApp*>(GetGlobalObjectAPI(corbant::kGlobalDcmApp)); }

    // Adds an image of a case (missingPixels: the frame record holds none).
    Image* Add(const std::string& name, int frames = 1, bool missingPixels = false)
    {
        auto image = std::make_unique<Image>();
        image->file = MakeCase(name);
        if (image->file.empty())
            return nullptr;
        image->header = std::make_unique<CDcmObject>();
        if (image->header->Open(Wide(image->file.string())) != DCM_SUCCESS ||
            image->header->ReadFile(*App()) != DCM_SUCCESS)
            return nullptr;
        image->pixels = ReadBytes(Folder() / (name + ".raw"));
        image->frames = frames;
        auto* instance =
            new CVDataInstanceInfo(series->GetInstanceCount(), image->header.get(), nullptr, 0, 0, series, 0);
        instance->Identity().SetParentStudy(&study);
        instance->Identity().GetFilePathList().push_back(Wide(image->file.string()));
        instance->Locations().GetShareNames().push_back(CString());
        instance->Locations().GetVolumeCodes().push_back(CString());
        instance->Locations().GetTransferSyntaxes().push_back(L"1.2.840.10008.1.2.1");
        series->AddInstance(instance);
        image->instance = instance;
        auto copy = std::make_unique<CDcmObject>();
        copy->Open(Wide(image->file.string()));
        copy->ReadFile(*App());
        image->store.SetHeaderData(std::make_unique<CLHeaderData>(L"CVLOADER", std::move(copy)));
        const size_t frameBytes = image->pixels.size() / static_cast<size_t>(frames);
        for (int f = 0; f < frames; ++f) {
            auto data = std::make_unique<CLData>();
            data->m_bMemoryManaged = 0;
            data->m_pPixels = missingPixels ? nullptr : image->pixels.data() + frameBytes * static_cast<size_t>(f);
            data->m_nPixelLength = missingPixels ? 0 : static_cast<DWORD>(frameBytes);
            data->m_nState = 6;
            data->m_nLoadFlags = 0x22;
            image->store.AddFrameData(std::move(data), 1);
        }
        images.push_back(std::move(image));
        return images.back().get();
    }

    // Binds the data unit over the series and the thumbnail set (one thumbnail an image).
    void Bind(int rows = 1, int columns = 1)
    {
        unit = std::make_unique<CVDataUnit>(&study, series->GetSeriesUID(1, -1), CString(), 0u, 0, -1);
        set = std::make_unique<CVThumbnailParamSet>();
        relations.SetParamSet(relation, set.get(), 0);
        relations.SetData(relation, unit.get(), 0);
        relations.SetEngine(relation, &renderer, 0);
        set->Reset(-1);
        int grid[2] = {rows, columns};
        set->SetParam(CVParamIDGen::GenID(L"THUMBNAIL", 0, CVThumbnailParamSet::kGrid, 0), grid, nullptr);
    }

    // The image of thumbnail i: the data unit keeps the series in its own order.
    Image* ImageOf(int i)
    {
        CVDataInstanceInfo* instance = unit->GetInstanceInfo(static_cast<unsigned int>(i));
        for (auto& image : images)
            if (image->instance == instance)
                return image.get();
        return images.empty() ? nullptr : images.front().get();
    }

    // Hands frame f of thumbnail i's image to it (from cell when given); the thumbnail's answer.
    int Show(int i, int frame = 0, int cell = -1)
    {
        int extra[2] = {0, frame};
        std::uint64_t id = CVParamIDGen::GenID(L"THUMBNAIL", 0, CVThumbnailParameter::kNewImage, i);
        if (cell >= 0)
            CVParamIDGen::SetViewID(id, cell);
        return set->GetThumbnail(i)->SetParam(id, &ImageOf(i)->store, extra);
    }

    CVThumbnailParameter* Thumb(int i) { return set->GetThumbnail(i); }

    // The window buffer the renderer makes of thumbnail i.
    std::vector<int> Window(int i, CVThumbnailRenderer::Job* out = nullptr)
    {
        CVThumbnailRenderer::Job job;
        std::vector<int> values;
        if (!renderer.MakeWindowBuffer(i, job))
            return values;
        values.assign(job.window.begin(), job.window.end());
        if (out != nullptr)
            *out = std::move(job);
        return values;
    }

    CVRelationManager relations;
    Properties properties;
    int relation = 0;
    CVDataStudyInfo study;
    CVDataSeriesInfo* series = nullptr;
    std::vector<std::unique_ptr<Image>> images;
    std::unique_ptr<CVDataUnit> unit;
    std::unique_ptr<CVThumbnailParamSet> set;
    CVThumbnailRenderer renderer;
};

} // namespace thumbnailhost
