// Test fixtures for the codecs: DICOM images written and read with the toolkit, and the
// outside programs (dcmcjpeg, dcmdjpeg, dcmcrle, dcmdrle, gdcmconv, opj_compress) run on them.
#pragma once

#include "Ostrel/DcmToolsTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace codectest {

struct Image {
    int rows = 0;
    int columns = 0;
    int frames = 1;
    int bitsAllocated = 8;
    int bitsStored = 8;
    int samples = 1;
    bool isSigned = false;
    std::string photometric = "MONOCHROME2";
    int planar = 0;
    std::string transferSyntax;            // UID
    std::vector<std::vector<std::uint8_t>> frameBytes;  // native: host order; else streams

    std::size_t FrameLength() const
    {
        return std::size_t(rows) * columns * samples * (bitsAllocated > 8 ? 2 : 1);
    }
};

// A picture with smooth ramps, texture and, for signed images, negative values; frames differ.
Image MakeImage(int rows, int columns, int frames, int bitsAllocated, int bitsStored,
                int samples, bool isSigned, const std::string& photometric, int planar);

// Writes a native image as Explicit VR Little Endian.
void WriteDicom(const std::string& path, const Image& image);
// Reads the image attributes and every frame (encapsulated frames as their fragments).
Image ReadDicom(const std::string& path);
// Wraps encoded frames (one fragment each) into a file of the given transfer syntax UID.
void WriteEncapsulated(const std::string& path, const Image& image,
                       const std::vector<std::vector<std::uint8_t>>& frames,
                       const std::string& transferSyntax);

// Sample i of little-endian samples of `size` bytes (1 or 2).
int Sample(const std::vector<std::uint8_t>& bytes, std::size_t i, int size);

// Runs a command line (fixed by the test itself); true when it exits with 0.
bool RunTool(const std::string& command);
// A case name as a test name, which may hold no '-'.
std::string TestName(std::string caseName);
// The scratch folder of this test program, created on first use.
std::string TempPath(const std::string& name);

// The toolkit code of a transfer syntax UID (0 when not one the codecs know).
int TransferSyntaxCode(const std::string& uid);

// The frame description that the parser would fill for this image.
_IMAGE_PROCESS_PARAM ParamsOf(const Image& image);

// The first frame of a colour file rendered to RGB by the toolkit (dcmj2pnm), for outputs
// that the outside decoders leave in YCbCr. Empty when rendering fails.
std::vector<std::uint8_t> RenderRgb(const std::string& dicomPath);

// Pixel-interleaved copy of a planar colour frame (one byte per sample).
std::vector<std::uint8_t> Interleaved(const std::vector<std::uint8_t>& planes);

}  // namespace codectest
