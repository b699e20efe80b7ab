// The outside video encoder ("mpeg/ffmpeg" beside the viewer library) that re-encodes an
// uncompressed movie with one of five codecs. It is started by its full path with an argument
// list (no shell sees the paths), ended after a time limit, and its output replaces the movie
// only when it exited with 0 and wrote something: otherwise the movie stays as it was.
#pragma once

#include "base/CString.h"
#include "base/Types.h"
#include "viewer/module/HalvexExport.h"

#include <vector>

class HALVEX_EXPORT CVMovieEncoder {
public:
    static constexpr int kCodecCount = 6;
    static constexpr DWORD kDefaultTimeLimit = 10 * 60 * 1000;

    enum Result { kFailed = -1, kUnchanged = 0, kReencoded = 1 };

    // The encoder beside the viewer library.
    static CString DefaultProgram();
    // The encoder's arguments for a codec 1 to 5 (empty for any other).
    static std::vector<CString> Arguments(int codec, int bitRate, const CString& input, const CString& output);

    explicit CVMovieEncoder(CString program = DefaultProgram(), DWORD timeLimit = kDefaultTimeLimit);

    // Re-encodes the movie in place; kUnchanged for codec 0, kFailed (the movie untouched, no
    // output left behind) when the encoder is missing, fails, runs too long or writes nothing.
    Result Reencode(int codec, int bitRate, const CString& movie) const;
    // Encodes input into output (a free name); kReencoded only after exit code 0 and a
    // non-empty output, else kFailed with no output left behind.
    Result Convert(int codec, int bitRate, const CString& input, const CString& output) const;

private:
    CString m_program;
    DWORD m_timeLimit;
};
