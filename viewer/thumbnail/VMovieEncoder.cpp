/*
 * Builds an ffmpeg argument list for a movie, runs the encoder as a separate process under a time
 * limit and judges it by exit code and output size. Reencode has Convert write to a temporary name
 * beside the movie and then moves that file over the movie, so the original stays in place until a
 * finished one exists. The object holds just the program path and the time limit, and neither
 * changes during a call.
 */
#include "viewer/thumbnail/VMovieEncoder.h"

#include "api/framework/ZeltoTrace.h"
#include "base/CodePage.h"
#include "base/FileSystem.h"
#include "base/Library.h"
#include "base/Module.h"
#include "base/StartedProcess.h"
#include "viewer/thumbnail/VExportFileName.h"

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace movieencoder {

constexpr DWORD kPathChars = 4096;

// Each codec's encoder options, one argument each.
const std::vector<std::vector<const wchar_t*>>& CodecOptions()
{
    // The codec number is the index, so the rows have to match kCodecCount. The first string of a
    // row is the encoder's name and has to stay first, because it completes the "-c:v" that
    // Arguments puts before it: codec 3 gives "-c:v wmv2". Row 0 only keeps the numbering;
    // Arguments turns codec 0 away.
    static const std::vector<std::vector<const wchar_t*>> options = {
        {},
        {L"libx264", L"-profile:v", L"baseline", L"-level", L"41", L"-pix_fmt", L"yuv420p"},
        {L"libxvid"},
        {L"wmv2"},
        {L"mpeg2video"},
        {L"flv"},
    };
    return options;
}

// The size of a regular file; -1 when there is none.
long long FileSize(const CString& path)
{
    struct stat status {};
    const std::string narrow = base::ToNarrow(path.str(), CP_UTF8);
    // A folder counts as no file, and an empty file gives 0, so Convert can tell a usable movie by
    // a size above 0.
    if (::stat(narrow.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    return static_cast<long long>(status.st_size);
}

bool Executable(const CString& path)
{
    const std::string narrow = base::ToNarrow(path.str(), CP_UTF8);
    struct stat status {};
    // Folders usually carry the execute bit too, hence the test for a regular file.
    return ::stat(narrow.c_str(), &status) == 0 && S_ISREG(status.st_mode) && ::access(narrow.c_str(), X_OK) == 0;
}

// "x.avi" gives "x_temp.avi", or the first free name after it.
CString TemporaryOutput(const CString& movie)
{
    CString name = movie;
    // The ending is compared without regard to case and other endings are kept: "x.AVI" gives
    // "x_temp.avi", "x.mov" gives "x.mov_temp.avi".
    if (name.GetLength() >= 4 && name.Right(4).CompareNoCase(L".avi") == 0)
        name = name.Left(name.GetLength() - 4);
    return CVExportFileName::FirstFree(name + L"_temp.avi");
}

} // namespace movieencoder

CString CVMovieEncoder::DefaultProgram()
{
    // The library by an address inside it: the viewer's module instance names its resources,
    // not the loaded file.
    static const int inside = 0;
    HMODULE library = base::GetModuleOfAddress(&inside);
    wchar_t path[movieencoder::kPathChars] = L"";
    if (library == nullptr || ::GetModuleFileNameW(library, path, movieencoder::kPathChars) == 0)
        return CString();
    const CString folder = CVExportFileName::FolderOf(CString(path));
    return folder.IsEmpty() ? CString() : folder + L"/mpeg/ffmpeg";
}

std::vector<CString> CVMovieEncoder::Arguments(int codec, int bitRate, const CString& input, const CString& output)
{
    // Convert takes the empty list as a failure and starts nothing.
    if (codec < 1 || codec >= kCodecCount)
        return {};
    // With -nostdin ffmpeg does not read keys from the standard input it inherits.
    std::vector<CString> arguments = {L"-nostdin", L"-loglevel", L"error", L"-i", input, L"-c:v"};
    for (const wchar_t* option : movieencoder::CodecOptions()[static_cast<size_t>(codec)])
        arguments.emplace_back(option);
    CString rate;
    // The rate is in thousands of bits a second: 2000 gives "2000k", and zero or less is raised to
    // "1k".
    rate.Format(L"%dk", std::max(bitRate, 1));
    // The output comes last because ffmpeg applies options to the file named after them. Convert
    // has already refused an output that exists, so -y just keeps ffmpeg from asking.
    for (const CString& tail : {CString(L"-b:v"), rate, CString(L"-y"), CString(L"-c:a"), CString(L"copy"), output})
        arguments.push_back(tail);
    return arguments;
}

CVMovieEncoder::CVMovieEncoder(CString program, DWORD timeLimit) : m_program(std::move(program)), m_timeLimit(timeLimit)
{
}

CVMovieEncoder::Result CVMovieEncoder::Reencode(int codec, int bitRate, const CString& movie) const
{
    if (codec == 0)
        return kUnchanged;
    const CString output = movieencoder::TemporaryOutput(movie);
    if (output.IsEmpty() || Convert(codec, bitRate, movie, output) != kReencoded)
        return kFailed;
    // The temporary file lies in the movie's own folder, so the move does not cross folders. If it
    // fails, the movie is still the old one and the new file is dropped.
    if (MoveFileEx(output, movie, MOVEFILE_REPLACE_EXISTING))
        return kReencoded;
    DeleteFile(output);
    return kFailed;
}

CVMovieEncoder::Result CVMovieEncoder::Convert(int codec, int bitRate, const CString& input,
                                               const CString& output) const
{
    // Never over a file that is there.
    if (output.IsEmpty() || PathFileExists(output))
        return kFailed;
    const std::vector<CString> arguments = Arguments(codec, bitRate, input, output);
    if (arguments.empty() || movieencoder::FileSize(input) <= 0 || !movieencoder::Executable(m_program)) {
        ZeltoTraceEx(L"[CVMovieEncoder] no encoder or no movie; the movie stays uncompressed\n");
        return kFailed;
    }
    const DWORD process = StartRecordedProcess(m_program, arguments);
    DWORD code = 1;
    const bool ended = process != 0 && WaitRecordedProcess(process, m_timeLimit, &code);
    if (process != 0 && !ended) {
        // The encoder is ended before its output is deleted below, so that it does not go on
        // writing to it.
        EndRecordedProcess(process);
        ZeltoTraceEx(L"[CVMovieEncoder] the encoder ran past its time limit and was ended\n");
    }
    if (ended && code == 0 && movieencoder::FileSize(output) > 0)
        return kReencoded;
    DeleteFile(output);
    ZeltoTraceEx(L"[CVMovieEncoder] the encoder failed; the movie stays uncompressed\n");
    return kFailed;
}
