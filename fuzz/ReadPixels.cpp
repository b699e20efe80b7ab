// Part 10 files and headerless data sets: the object layer's read (from the file, and from a
// function that does not tell the size, as a file and as a raw stream) and the pixel parser,
// every frame with both read modes.
#include "FuzzMain.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "Ostrel/xDcmParser.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace fuzz {
namespace {

// Hands out the bytes in pieces of 4 KiB, never saying how many there are in all.
struct Pieces {
    std::vector<char> bytes;
    size_t position = 0;

    void Next(int isFirst, int* size, void** buffer, int* isLast)
    {
        if (isFirst != 0) {
            position = 0;
        }
        const size_t n = std::min<size_t>(4096, bytes.size() - position);
        *buffer = bytes.data() + position;
        *size = static_cast<int>(n);
        position += n;
        *isLast = position >= bytes.size() ? 1 : 0;
    }
};

MC_STATUS FilePieces(char*, void* user, int* size, void** buffer, int isFirst, int* isLast)
{
    static_cast<Pieces*>(user)->Next(isFirst, size, buffer, isLast);
    return MC_NORMAL_COMPLETION;
}

MC_STATUS StreamPieces(int, void* user, int isFirst, int* size, void** buffer, int* isLast)
{
    static_cast<Pieces*>(user)->Next(isFirst, size, buffer, isLast);
    return MC_NORMAL_COMPLETION;
}

std::string ReadWithoutSize(CDcmApp& app, const std::string& path)
{
    Pieces pieces;
    std::ifstream in(path, std::ios::binary);
    pieces.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    CDcmObject file;
    file.Open(CString(L"pieces.dcm"));
    std::string status = ", pieces " + std::to_string(file.ReadFile(app, &pieces, FilePieces));
    CDcmObject stream;
    stream.Create();
    unsigned long errorTag = 0;
    long offset = 0;
    status += ", stream " + std::to_string(stream.ReadStream2(0, 0xFFFFFFFF, IMPLICIT_LITTLE_ENDIAN, &errorTag, &offset,
                                                              &pieces, StreamPieces));
    return status;
}

}  // namespace

std::string ReadOne(const std::string& path)
{
    CDcmApp::DcmInit();
    std::string status;
    {
        CDcmApp app;
        app.Register(L"PELIDOR_FUZZ");
        const CString name(path.c_str());
        CDcmObject object;
        object.Open(name);
        status = "object " + std::to_string(object.ReadFile(app, nullptr, nullptr));
        status += ReadWithoutSize(app, path);
        for (int whole = 0; whole <= 1; ++whole) {
            CxDcmParser parser;
            const DCM_TOOLS_MESSAGE opened = parser.Initialize(&app, name, whole);
            status += ", parser " + std::to_string(opened);
            if (opened != DTM_SUCCESS) {
                continue;
            }
            // A damaged Number of Frames may name millions; a few show what they need to.
            const int frames = std::min(parser.GetFrameCount(), 16);
            for (int f = 0; f < frames; ++f) {
                DWORD offset = 0;
                DWORD size = 0;
                const DCM_TOOLS_MESSAGE located = parser.GetAFrameOffsetSize(f, offset, size);
                BYTE* pixels = nullptr;
                DWORD length = 0;
                const DCM_TOOLS_MESSAGE decoded = parser.GetAFrame(f, pixels, length, 0);
                delete[] pixels;
                status += " [" + std::to_string(located) + " " + std::to_string(decoded) + "]";
            }
        }
    }
    CDcmApp::DcmExit();
    return status;
}

}  // namespace fuzz
