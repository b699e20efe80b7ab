#include "api/video/VMpeg2Dicom.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/ViewCommandIds.h"
#include "base/CodePage.h"
#include "ui/User.h"
#include "video/MovieStream.h"

#include <algorithm>
#include <chrono>
#include <cmath>

CVMpeg2Dicom::~CVMpeg2Dicom()
{
    m_playing = 0;
    MPEG2_STOP();
}

double CVMpeg2Dicom::Now() const
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double CVMpeg2Dicom::Position() const
{
    if (!m_open)
        return 0.0;
    const double length = static_cast<double>(m_duration) / 1e7;
    const double position = m_playing ? m_base + (Now() - m_started) : m_base;
    return std::clamp(position, 0.0, length);
}

void CVMpeg2Dicom::Pause()
{
    m_base = Position();
    m_playing = 0;
}

void CVMpeg2Dicom::SeekBar(double seconds)
{
    // As a seek of the demuxer, to whole seconds of the clock plus the step, within the movie.
    const double length = static_cast<double>(m_duration) / 1e7;
    m_base = std::clamp(std::floor(Position()) + seconds, 0.0, length);
    m_started = Now();
}

int CVMpeg2Dicom::LoadFile_Mpeg2Dicom_FFMPEG(CString path, HWND second, CWnd*, CRect)
{
    if (m_open)
        return 0;
    m_second = second;
    std::string error;
    const auto stream = videolib::MovieStream::Open(base::ToNarrow(path.GetString(), CP_UTF8), &error);
    if (!stream) {
        ZeltoTraceEx(L"[CVMpeg2Dicom] no movie: %s\n", base::ToWide(error, CP_UTF8).c_str());
        return 0;
    }
    m_duration = stream->Duration();
    m_open = 1;
    m_base = 0.0;
    m_started = Now();
    m_playing = 1;
    return 0;
}

int CVMpeg2Dicom::MPEG2_PLAY()
{
    if (m_open && !m_playing) {
        m_started = Now();
        m_playing = 1;
    }
    return 1;
}

int CVMpeg2Dicom::MPEG2_PAUSE()
{
    if (m_open)
        Pause();
    return 1;
}

int CVMpeg2Dicom::MPEG2_PREV(int seconds)
{
    if (!m_open)
        return 1;
    const int playing = m_playing;
    Pause();
    SeekBar(-seconds);
    if (playing)
        MPEG2_PLAY();
    return 1;
}

int CVMpeg2Dicom::MPEG2_NEXT(int seconds)
{
    if (!m_open)
        return 1;
    const int playing = m_playing;
    Pause();
    SeekBar(seconds);
    if (playing)
        MPEG2_PLAY();
    return 1;
}

int CVMpeg2Dicom::setSeekPosition(int second)
{
    if (!m_open)
        return 1;
    int now = 0;
    getCurrentPosition(&now);
    SeekBar(second - now);
    Pause();
    return 1;
}

int CVMpeg2Dicom::getCurrentPosition(int* second)
{
    if (!m_open)
        return 0;
    if (second != nullptr)
        *second = static_cast<int>(Position());
    return 1;
}

int CVMpeg2Dicom::getMpegDuration(double* duration)
{
    if (!m_open)
        return 1;
    if (duration != nullptr)
        *duration = static_cast<double>(m_duration);
    return 2;
}

int CVMpeg2Dicom::MPEG2_STOP()
{
    if (!m_open)
        return 1;
    Pause();
    setSeekPosition(0);
    m_open = 0;
    m_visible = 0;
    m_duration = 0;
    m_base = 0.0;
    return 1;
}

int CVMpeg2Dicom::setVisible(int visible)
{
    if (m_open)
        m_visible = visible != 0 ? 1 : 0;
    return 1;
}

int CVMpeg2Dicom::setHWnd(HWND window, HWND second)
{
    m_window = window;
    m_second = second;
    return 1;
}

int CVMpeg2Dicom::setCellLayout(CSize layout)
{
    m_layout = layout;
    return 2;
}

int CVMpeg2Dicom::setComponentID(int id)
{
    m_componentId = id;
    return 2;
}

int CVMpeg2Dicom::MPEG2_EXPORT(CString path, CVView* view)
{
    POINT cursor = {0, 0};
    ::GetCursorPos(&cursor);
    if (auto* layout = GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager))
        layout->DoCommand(corbant::kLayoutExportSeriesToVideo, view, &path, &cursor);
    return 0;
}
