// Movies of 512 x 512 frames for the exports of the capture list and the thumbnail bar: each
// frame rendered as a bitmap, kept in a temporary frame file, fitted into the square on black
// and written uncompressed, then re-encoded by the outside encoder when a codec was chosen.
#pragma once

#include "base/CString.h"
#include "base/Types.h"
#include "ui/Size.h"
#include "viewer/module/HalvexExport.h"
#include "viewer/thumbnail/VMovieEncoder.h"

#include <memory>
#include <vector>

class CVAVIFile;
class CVDib;
class CxDcmParser;

class HALVEX_EXPORT CVAviWriter {
public:
    static constexpr int kMovieSide = 512;
    static constexpr int kDefaultRate = 20;

    // Frame `frame` of the parsed image as a bitmap of `size` with 1 or 3 samples; null when
    // it cannot be made.
    static std::unique_ptr<CVDib> RenderFrame(CxDcmParser& parser, int frame, CSize size, int samples);
    // A 32-bit bitmap fitted into the movie's square: the longer side 512, the width a multiple
    // of 4, centred on black; null for an empty bitmap.
    static std::unique_ptr<CVDib> FitFrameTo512(CVDib& dib);
    // Frame `frame` rendered into the next free temporary frame file of the folder, its name
    // added to files (also when writing failed, so that the caller removes it); false on failure.
    static bool SaveFrame(CxDcmParser& parser, int frame, CSize size, int samples, const CString& folder,
                          std::vector<CString>& files);
    // The display rate of a multi-frame image: its recommended rate, else 1000 / Frame Time,
    // else 20.
    static int FrameRateOf(CxDcmParser& parser);

    // The compressor for captured frames, by the first frame file's format: the first of a fixed
    // order that an installed compressor takes; 0 for none, or when codec.xml of codecFolder
    // forbids compression.
    static DWORD ChooseAviCodec(const CString& firstFrame, const CString& codecFolder);
    // Whether codec.xml of the folder forbids compression ("//force_no_compression" beginning
    // with Y or y); a missing or malformed file forbids nothing (the latter is traced).
    static bool CompressionForbidden(const CString& codecFolder);
    // The folder of codec.xml: setting 10013 of the system information.
    static CString CodecFolder();

    // codec 0 to 5 (0: uncompressed), bitRate in kbit/s for the encoder.
    CVAviWriter(int codec, int bitRate, CVMovieEncoder encoder = CVMovieEncoder())
        : m_codec(codec), m_bitRate(bitRate), m_encoder(std::move(encoder))
    {
    }
    ~CVAviWriter();
    CVAviWriter(const CVAviWriter&) = delete;
    CVAviWriter& operator=(const CVAviWriter&) = delete;

    // Every frame of the parsed image into a movie at movie (a free name). 2 when it was written
    // (and re-encoded when asked); -1 otherwise, nothing of it left behind.
    int WriteAllFrames(CxDcmParser& parser, const CString& movie);

    // A captured picture kept as temporary frame file number of the folder; false when it
    // cannot be written (nothing of it is left then).
    bool AddCapturedFrame(CVDib& picture, const CString& folder, int number);
    // The kept pictures as one movie, opened once on the first free name of base + ".avi" (so
    // that no file is written over), through ChooseAviCodec at rate (0 or less: 20) with
    // quality (-1: the compressor's own), then re-encoded when a codec was chosen. 2 with the
    // movie's name in written; -1 otherwise, nothing of it left behind.
    int WriteCapturedFrames(const CString& base, int rate, int quality, CString& written);

    // Every frame of the parsed image kept as a temporary frame file of the folder, for the next
    // write; false when the image is not of 1 or 3 samples or a frame cannot be rendered.
    bool SplitFrames(CxDcmParser& parser, const CString& folder);
    // The temporary frame files kept for the next write, in frame order.
    const std::vector<CString>& FrameFiles() const { return m_frameFiles; }

private:
    template <typename Add>
    bool AddFrameFiles(CVAVIFile& writer, Add add) const;
    bool WriteFrames(const CString& movie, int rate);
    bool WriteCaptured(const CString& movie, int rate, int quality);
    void RemoveFrameFiles();

    int m_codec;
    int m_bitRate;
    CVMovieEncoder m_encoder;
    std::vector<CString> m_frameFiles;
};
