// The simple-view tests' frames: made once per program with numpy as dump2dcm writes them, read into image
// stores as the loader leaves them (header, one normalised frame), and what dcmj2pnm shows.
#pragma once

#include "Ambrel/DcmObject.h"
#include "Ostrel/LData.h"
#include "api/framework/tests/DcmTestSession.h"
#include "api/host/ObjectIds.h"
#include "api/instance/LHeaderData.h"
#include "api/instance/LImage.h"
#include "testkit/TestKit.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace simpleviewframes {

// The static's initialiser runs the script on the first call only; later calls just return the
// path. All frames a test reads exist once this has returned, so each path to a frame is built
// through it.
inline std::filesystem::path Folder()
{
    static const std::filesystem::path folder = [] {
        const std::filesystem::path made = std::filesystem::path(PELIDOR_TEST_TMP) / "simple_view";
        std::filesystem::create_directories(made);
        testkit::RunTool("/usr/bin/python3 " +
                         testkit::Quote(std::filesystem::path(PELIDOR_TEST_DATA) / "simpleview_frames.py") + " " +
                         testkit::Quote(made));
        return made;
    }();
    return folder;
}

// A file that cannot be opened gives an empty vector, not an error. Binary mode keeps pixel bytes
// that look like line ends unchanged.
inline std::vector<unsigned char> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The bits are those allocated per sample, so a pixel takes samples * bits / 8 bytes.
struct FrameShape {
    const char* name;
    int columns;
    int rows;
    int samples;
    int bits;
};

// Must agree with what the script writes, as the frame's fields are filled from here and not from
// the header. Rows of 511 and of 301 * 3 = 903 bytes are not multiples of four, which brings row
// padding into play. An unknown name gives null.
inline const FrameShape* ShapeOf(const std::string& name)
{
    static const FrameShape shapes[] = {
        {"ct512", 512, 512, 1, 16}, {"ct511", 511, 511, 1, 16}, {"grey256", 256, 256, 1, 8}, {"rgb301", 301, 40, 3, 8}};
    for (const FrameShape& shape : shapes)
        if (name == shape.name)
            return &shape;
    return nullptr;
}

// One frame of a case in an image store, as the loader keeps it.
class StoredFrame {
public:
    // Any failure returns early with ready still false and the store empty, so a test asks ready
    // first. The DICOM application comes from the global lookup and has to be registered by then.
    StoredFrame(const std::string& name)
    {
        const FrameShape* shape = ShapeOf(name);
        const std::filesystem::path file = Folder() / (name + ".dcm");
        auto header = std::make_unique<CDcmObject>();
        auto* app = static_cast<CDcmApp*>(GetGlobalObjectAPI(corbant::kGlobalDcmApp));
        if (shape == nullptr || app == nullptr || header->Open(CString(file.wstring().c_str())) != DCM_SUCCESS ||
            header->ReadFile(*app) != DCM_SUCCESS)
            return;
        pixels = ReadBytes(Folder() / (name + ".raw"));
        store.SetHeaderData(std::make_unique<CLHeaderData>(L"CVLOADER", std::move(header)));
        auto data = std::make_unique<CLData>();
        // The bytes belong to the pixels member and the frame only points at them, so it is marked
        // as not owning them. The vector must not be resized while the store is in use.
        data->m_bMemoryManaged = 0;
        data->m_pPixels = pixels.data();
        data->m_nPixelLength = static_cast<DWORD>(pixels.size());
        data->m_nColumns = shape->columns;
        data->m_nRows = shape->rows;
        data->m_nSamplesPerPixel = static_cast<WORD>(shape->samples);
        data->m_nBitsAllocated = static_cast<WORD>(shape->bits);
        // 16-bit frames store 12 bits, which makes the high bit 11; 8-bit frames use all 8, with
        // high bit 7.
        data->m_nBitsStored = static_cast<WORD>(shape->bits == 16 ? 12 : 8);
        data->m_nHighBit = static_cast<WORD>(data->m_nBitsStored - 1);
        data->m_strPhotometric = shape->samples == 3 ? L"RGB" : L"MONOCHROME2";
        data->m_dColumnSpacing = data->m_dRowSpacing = 0.5;
        // With this rescale a stored 1064 becomes 1064 - 1024 = 40, the window's centre. The tests
        // ask dcmj2pnm for the same 40 and 400.
        if (shape->bits == 16) {
            data->m_dRescaleSlope = 1.0;
            data->m_dRescaleIntercept = -1024.0;
            data->m_nWindowCenter = 40;
            data->m_nWindowWidth = 400;
        }
        data->m_nState = 6;
        data->m_nLoadFlags = 0x22;
        store.AddFrameData(std::move(data), 1);
        ready = true;
    }
    CLImage store;
    std::vector<unsigned char> pixels;
    bool ready = false;
};

// dcmj2pnm's 8-bit picture of a case with a window (centre, width); empty on failure.
inline std::vector<unsigned char> Rendered(const std::string& name, int centre, int width)
{
    // The window is part of the name, so pictures of one case under different windows do not
    // overwrite each other.
    const std::filesystem::path out =
        Folder() / (name + "_" + std::to_string(centre) + "_" + std::to_string(width) + ".pgm");
    if (testkit::RunTool("dcmj2pnm +Ww " + std::to_string(centre) + " " + std::to_string(width) + " " +
                         testkit::Quote(Folder() / (name + ".dcm")) + " " + testkit::Quote(out)) != 0)
        return {};
    std::ifstream in(out, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, maximum = 0;
    in >> magic >> w >> h >> maximum;
    // Takes the single whitespace after the maximum value. Left in place, it would be read as the
    // first pixel and shift the whole picture by one.
    in.get();
    std::vector<unsigned char> grey(static_cast<size_t>(w) * static_cast<size_t>(h));
    in.read(reinterpret_cast<char*>(grey.data()), static_cast<std::streamsize>(grey.size()));
    // A short file puts the stream in a failed state, so a partial picture is returned as empty
    // too.
    return magic == "P5" && in ? grey : std::vector<unsigned char>{};
}

} // namespace simpleviewframes
