// A CT-like data unit of w x h x d 16-bit voxels with its volume object reset to one object,
// the lookups the object asks for (layout, system information with a temporary folder of the
// test's own, log), and the mask read and written through the object's own lock pairs.
#pragma once

#include "api/framework/VParameter.h"
#include "api/framework/tests/TestLookups.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/IXLogManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "api/host/tests/SystemInfoFake.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VScatteredVolume.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VVolumeObject.h"
#include "api/study/VDataStudyInfo.h"
#include "base/CodePage.h"
#include "testkit/TestKit.h"
#include "ui/MessageBoxAnswers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using ObjectMask = CVScatteredVolume<unsigned char>;

class ObjectLayout : public IVLayoutManager {
public:
    int DoCommand(UINT, void*, void*, void*) override { return 0; }
};

class ObjectLog : public IXLogManager {
public:
    int WriteLog(int, int, LPCWSTR, LPCWSTR where, LPCWSTR message) override
    {
        // The level is left out, so expected texts start with the source.
        entries.push_back(base::ToNarrow(where) + " " + base::ToNarrow(message));
        return 1;
    }
    bool Has(const std::string& text) const
    {
        for (const std::string& e : entries)
            if (e.find(text) != std::string::npos)
                return true;
        return false;
    }
    std::vector<std::string> entries;
};

// A study of one series whose study and series keys the test chooses.
class KeyedStudy : public CVDataStudyInfo {
public:
    KeyedStudy(const std::wstring& studyKey, const std::wstring& seriesKey, int count)
    {
        // Keys are pasted into the XML unescaped, so they must not contain characters such as < or
        // &. Instance ids count from 0 and image numbers from 1: a count of 2 gives 9.9.0 as image
        // 1 and 9.9.1 as image 2.
        std::wstring xml = L"<series><series_instance_uid>9.9</series_instance_uid><modality>CT</modality><series_key>" +
                           seriesKey + L"</series_key>";
        for (int i = 0; i < count; ++i)
            xml += L"<instance><sop_instance_uid>9.9." + std::to_wstring(i) + L"</sop_instance_uid><image_no>" +
                   std::to_wstring(i + 1) + L"</image_no><frame_info>1</frame_info></instance>";
        xml += L"</series>";
        IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
        // EXPECT, because an ASSERT returns from the function and does not compile in a
        // constructor.
        EXPECT_TRUE(document->loadXML(CString(xml.c_str())));
        Record().SetStudyUID(L"9");
        Record().SetStudyKey(CString(studyKey.c_str()));
        CreateSeries(document->GetdocumentElement(), 0, 0, 0, 0);
    }
};

// Lookups of the whole test; scenes share them.
class ObjectLookups {
public:
    // The name picks the folder, which is emptied here, so two tests running at the same time need
    // different names.
    explicit ObjectLookups(const std::string& name)
    {
        folder = std::filesystem::path(PELIDOR_TEST_TMP) / ("object_" + name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        system.texts[corbant::kSystemInfoTempFolder] = CString((folder.wstring() + L"/").c_str());
        lookups.SetGlobal(corbant::kGlobalSystemInfo, static_cast<IXSystemInfo*>(&system));
        lookups.SetGlobal(corbant::kGlobalLogManager, static_cast<IXLogManager*>(&log));
        lookups.SetViewer(corbant::kViewerLayoutManager, static_cast<IVLayoutManager*>(&layout));
        // The hook holds this object's address, so the destructor has to remove it; a later
        // message box would otherwise reach a destroyed object.
        SetMessageBoxHook(&ObjectLookups::Answer, this);
    }
    ~ObjectLookups() { SetMessageBoxHook(nullptr, nullptr); }
    static int Answer(LPCWSTR text, LPCWSTR, UINT, void* user)
    {
        // user is the this pointer passed when the hook was set.
        static_cast<ObjectLookups*>(user)->boxes.push_back(base::ToNarrow(text));
        return 1;
    }

    std::filesystem::path folder;
    ScopedLookups lookups;
    SystemInfoFake system;
    ObjectLog log;
    ObjectLayout layout;
    std::vector<std::string> boxes;
};

// Expects the lookups of a living ObjectLookups and owns the study, unit and voxels it builds.
class ObjectScene {
public:
    ObjectScene(int w, int h, int d, const std::wstring& studyKey = L"1.2.3", const std::wstring& seriesKey = L"4")
        : width(w), height(h), depth(d), study(studyKey, seriesKey, d),
          unit(std::make_unique<CVDataUnit>(&study, CString(L"9.9"), CString(), 1, 1, -1))
    {
        samples.resize(static_cast<size_t>(w) * h * d);
        // Values climb from -1000 to 999 and start again: sample 2500 is 500 - 1000 = -500. They
        // stay within the bounds given to SetSamples below, so change both together.
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<short>(i % 2000 - 1000);
        std::vector<long long> offsets;
        // Offsets count bytes, two per voxel: slice 3 of a 512 x 512 volume starts at 1572864. The
        // 2LL makes the whole product 64-bit.
        for (int k = 0; k < d; ++k)
            offsets.push_back(2LL * w * h * k);
        Volume()->SetVolumeGeometry(0.7, 0.7, CVVect4D(1, 0, 0), CVVect4D(0, 1, 0), CVVect4D(0, 0, 1));
        Volume()->SetSamples(reinterpret_cast<const unsigned char*>(samples.data()), w, h, 2, -1000, 999, offsets);
        object = unit->GetVolumeObject();
        EXPECT_NE(object, nullptr);
        if (object != nullptr)
            object->Reset(1);
    }
    CVVolumeData* Volume() { return unit->GetVolumeData(); }
    size_t SliceBytes() const { return static_cast<size_t>(width) * height; }

    // All depth + 2 slices of the mask, read under the object's read lock.
    std::vector<unsigned char> ReadMask()
    {
        ObjectMask* mask = nullptr;
        object->GetParam(30139, &mask, nullptr);
        std::vector<unsigned char> bytes;
        for (int z = 0; mask != nullptr && z < mask->GetSliceCount(); ++z)
            bytes.insert(bytes.end(), mask->GetSlice(mask->IsContiguous() != 0 ? 0 : z),
                         mask->GetSlice(mask->IsContiguous() != 0 ? 0 : z) + mask->GetSliceBytes());
        // Runs even when no mask was handed out; the answer is then empty.
        object->SetParam(30139, nullptr, nullptr);
        return bytes;
    }
    // Slices 0 .. depth - 1 from bytes, under the write lock.
    void WriteMask(const std::vector<unsigned char>& bytes)
    {
        ObjectMask* mask = nullptr;
        object->GetParam(30140, &mask, nullptr);
        ASSERT_NE(mask, nullptr);
        // Copies whole slices only. With 4 x 4 slices, 40 bytes fill slices 0 and 1, and the last
        // 8 bytes are ignored. Slices not reached keep what they held.
        for (int z = 0; z < depth && (z + 1) * SliceBytes() <= bytes.size(); ++z)
            std::copy(bytes.begin() + z * SliceBytes(), bytes.begin() + (z + 1) * SliceBytes(), mask->GetSlice(z));
        object->SetParam(30140, nullptr, nullptr);
    }
    int Count()
    {
        int n = 0;
        object->GetParam(30100, &n, nullptr);
        return n;
    }
    double CubicCentimetres(int position)
    {
        // No volume is negative, so -1 shows that GetParam wrote nothing. The object's position
        // goes in through the third argument and the result comes back through the second.
        double cc = -1;
        object->GetParam(30106, &cc, &position);
        return cc;
    }

    int width;
    int height;
    int depth;
    // Has to stay ahead of unit, whose constructor takes the address of study.
    KeyedStudy study;
    std::unique_ptr<CVDataUnit> unit;
    std::vector<short> samples;
    // Obtained from unit and not deleted here; it must not be used once unit is gone.
    CVVolumeObject* object = nullptr;
};

inline void WriteBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes)
{
    // Binary mode, since text mode on Windows would write each byte 10 as two bytes and shift the
    // rest.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<unsigned char> ReadBytes(const std::filesystem::path& path)
{
    return testkit::ReadFileBytes<std::vector<unsigned char>>(path);
}
