// The DICOM toolkit's codecs (IJG 12-bit and lossless JPEG) opened by the first stream that
// needs one instead of at every program's start: with their chain (IJG libraries, the image
// toolkit) they cost a program that shows no
// such image a sixth of its start-up. Internal to this layer.
#pragma once

#include <string>

namespace codecs {

struct ToolkitCodecCalls;

class ToolkitCodecLibrary {
public:
    // Opens the library at that path (or by name, as this layer's run path finds it) and finds
    // its table; the library is never closed again.
    explicit ToolkitCodecLibrary(const std::string& path);
    ToolkitCodecLibrary(const ToolkitCodecLibrary&) = delete;
    ToolkitCodecLibrary& operator=(const ToolkitCodecLibrary&) = delete;

    // The process's library, opened on first use.
    static const ToolkitCodecLibrary& Process();

    // The table, or null; then Error says why.
    const ToolkitCodecCalls* Calls() const { return m_calls; }
    const std::string& Error() const { return m_error; }

private:
    const ToolkitCodecCalls* m_calls = nullptr;
    std::string m_error;
};

// The process's table; without the library, each of its functions fails with Unsupported.
const ToolkitCodecCalls& ToolkitCodecs();

}  // namespace codecs
