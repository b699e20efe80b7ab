/*
 * Formats trace texts and sends them either to the debug output or to a size-limited file.
 * ZeltoTraceEx takes no lock and touches no settings, while the file path runs under the one mutex
 * in TraceSettings, from reading the folder to writing the line. Failures to write a line end up
 * as a debug message and do not reach the caller.
 */
#include "api/framework/ZeltoTrace.h"

#include "base/CodePage.h"
#include "base/DebugOutput.h"
#include "base/PrivateFolder.h"

#include <cstdarg>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

constexpr int kTraceChars = 1024;
constexpr int kLineChars = 260;
constexpr wchar_t kTraceFileName[] = L"ZELTOTRACE.txt";
constexpr wchar_t kOldTraceFileName[] = L"ZELTOTRACE.old.txt";

struct TraceSettings {
    std::mutex lock; // the trace-file lock: settings and writes
    CString folder;
    bool folderSet = false;
    ULONGLONG limit = corbant::kDefaultTraceFileLimit;
};

TraceSettings& Settings()
{
    // Built on first use, so tracing also works from the constructors of other static objects.
    static TraceSettings settings;
    return settings;
}

CString DefaultFolder()
{
    const char* env = std::getenv("PELIDOR_TRACE_DIR");
    if (env != nullptr && *env != '\0')
        return CString(base::ToWide(env, CP_UTF8));
    // The user's own temporary folder, never the shared one's root: a fixed name there could be
    // another user's file or a link planted to make the program append elsewhere. Empty when no
    // such folder can be had, and then nothing is written.
    return UserTempFolder();
}

CString FolderLocked(TraceSettings& settings)
{
    // The caller must hold the settings lock. The default is looked up anew at each call, so it is
    // not frozen at the first trace.
    return settings.folderSet ? settings.folder : DefaultFolder();
}

fs::path ToPath(const CString& folder, const wchar_t* name)
{
    return fs::path(base::ToNarrow(folder.str(), CP_UTF8)) / base::ToNarrow(name, CP_UTF8);
}

} // namespace

namespace corbant {

CString FormatTraceLineV(LPCWSTR format, va_list args)
{
    CString text;
    text.FormatV(format, args);
    if (text.GetLength() > kLineChars - 1)
        text = text.Left(kLineChars - 1);
    // The newline has to fit within 259 characters. A text of 300 ending in a newline is first cut
    // to 259, losing it, then to 258, and gets a new one.
    if (text.IsEmpty() || text[text.GetLength() - 1] != L'\n') {
        if (text.GetLength() > kLineChars - 2)
            text = text.Left(kLineChars - 2);
        text += L'\n';
    }
    return text;
}

CString FormatTraceTextV(LPCWSTR format, va_list args)
{
    CString text;
    text.FormatV(format, args);
    if (text.GetLength() > kTraceChars - 1)
        text = text.Left(kTraceChars - 1);
    return text;
}

} // namespace corbant

namespace {

void AppendLine(TraceSettings& settings, const CString& line)
{
    const CString folder = FolderLocked(settings);
    if (folder.IsEmpty())
        throw std::runtime_error("no folder for the trace file");
    const fs::path path = ToPath(folder, kTraceFileName);
    const std::string bytes = base::ToNarrow(line.str(), CP_ACP);
    std::error_code error;
    // A missing file sets the error code, which skips the rename; the stream below then creates
    // the file.
    const auto size = fs::file_size(path, error);
    // The test includes the new line: with a limit of 1000, a file of 990 bytes and a line of 20
    // are over it, so the file is renamed and the line starts a new one. The rename replaces the
    // previous old file; if it fails, the line is appended to the current file.
    if (!error && size + bytes.size() > settings.limit)
        fs::rename(path, ToPath(folder, kOldTraceFileName), error);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out)
        throw std::runtime_error("trace file cannot be opened");
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

void ZeltoTraceEx(LPCWSTR format, ...)
{
    // Lines nobody reads are not formatted: the render and scroll paths trace on every frame.
    if (format == nullptr || !IsDebugOutputEnabled())
        return;
    va_list args;
    va_start(args, format);
    const CString text = corbant::FormatTraceTextV(format, args);
    va_end(args);
    OutputDebugStringW(text);
}

void ZeltoTraceToFile(LPCWSTR format, ...)
{
    if (format == nullptr)
        return;
    TraceSettings& settings = Settings();
    // Held across the size test, rename and write, so two threads cannot both rotate the file or
    // mix their lines.
    std::lock_guard<std::mutex> guard(settings.lock);
    va_list args;
    va_start(args, format);
    try {
        // AppendLine throws when it has no folder or cannot open the file; catching everything
        // here also makes sure va_end is reached.
        AppendLine(settings, corbant::FormatTraceLineV(format, args));
    } catch (...) {
        OutputDebugStringW(L"_TRACE Exception\n");
    }
    va_end(args);
}

namespace corbant {

void SetTraceFolder(const CString& folder)
{
    TraceSettings& settings = Settings();
    std::lock_guard<std::mutex> guard(settings.lock);
    settings.folder = folder;
    // An empty folder switches back to the default lookup.
    settings.folderSet = !folder.IsEmpty();
}

CString GetTraceFolder()
{
    TraceSettings& settings = Settings();
    std::lock_guard<std::mutex> guard(settings.lock);
    return FolderLocked(settings);
}

CString GetTraceFilePath()
{
    // GetTraceFolder takes the lock itself, and the mutex is not recursive, so this must not be
    // called with the lock held.
    const fs::path path = ToPath(GetTraceFolder(), kTraceFileName);
    return CString(base::ToWide(path.string(), CP_UTF8));
}

void SetTraceFileLimit(ULONGLONG bytes)
{
    TraceSettings& settings = Settings();
    std::lock_guard<std::mutex> guard(settings.lock);
    // A limit of 0 restores the default; it does not mean unlimited.
    settings.limit = bytes == 0 ? kDefaultTraceFileLimit : bytes;
}

} // namespace corbant
