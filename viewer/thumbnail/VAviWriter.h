// Movies of 512 x 512 frames for the exports of the capture list and the thumbnail bar: each
// frame rendered as a bitmap, kept in a temporary frame file, fitted into the square on black
// and written uncompressed, then re-encoded by the outside encoder when a codec was chosen.
#pragma once

#include "base/CString.h"
#include "ui/Size.h"
#include "viewer/module/HalvexExport.h"
#include "viewer/thumbnail/VMovieEncoder.h"

#include <memory>
#include <vector>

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

private:
    bool SplitFrames(CxDcmParser& parser, const CString& folder);
    bool WriteFrames(const CString& movie, int rate);

    int m_codec;
    int m_bitRate;
    CVMovieEncoder m_encoder;
    std::vector<CString> m_frameFiles;
};
