/*
 * Plays one video file at a time in a child window of its own, by passing commands to a
 * cvFFPlayCore. A non-null m_player means a file is open: loading sets it only after playback has
 * started, and MPEG2_STOP clears it. The component id and cell layout are handed over at load
 * time, so they must be set before it. m_playing remembers whether to resume after a jump. Most
 * commands do nothing when no file is open, and their return value does not tell success.
 */
#include "api/video/VMpeg2Dicom.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/ViewCommandIds.h"
#include "api/video/VFFPlayCore.h"
#include "ui/GdiConst.h"
#include "ui/User.h"
#include "ui/WinStyles.h"

#include <algorithm>
#include <cmath>

CVMpeg2Dicom::CVMpeg2Dicom(int mode)
{
    (void)mode;
}

CVMpeg2Dicom::~CVMpeg2Dicom()
{
    m_playing = 0;
    if (m_player != nullptr)
        MPEG2_STOP();
}

int CVMpeg2Dicom::LoadFile_Mpeg2Dicom_FFMPEG(CString path, HWND second, CWnd* parent, CRect cell)
{
    // An open file stays open and path is not looked at, so 0 does not prove that this path was
    // loaded. Call MPEG2_STOP first to change files.
    if (m_player != nullptr)
        return 0;
    auto player = std::make_unique<cvFFPlayCore>();
    // The class brush is the button-text colour's, given as index + 1.
    LPCWSTR windowClass = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, nullptr,
                                              reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNTEXT + 1)));
    if (!player->CreateEx(0, windowClass, L"FFMPEG", WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), parent, 0))
        return -1;
    cell.top += 30;
    if (player->ffmfc_play(path, player->GetSafeHwnd(), second, cell, m_componentId, m_layout) != 0) {
        // The window is taken down while its C++ object is still whole; the local pointer deletes
        // that object on return. m_player stays null, so another load can be tried.
        player->DestroyWindow();
        return -1;
    }
    m_player = std::move(player);
    return 0;
}

int CVMpeg2Dicom::IsOpen() const
{
    return m_player != nullptr ? 1 : 0;
}

int CVMpeg2Dicom::MPEG2_PLAY()
{
    if (m_player != nullptr && m_player->Play() == 1)
        m_playing = 1;
    return 1;
}

int CVMpeg2Dicom::MPEG2_PAUSE()
{
    if (m_player != nullptr) {
        m_player->Pause();
        m_playing = 0;
    }
    return 1;
}

int CVMpeg2Dicom::MPEG2_PREV(int seconds)
{
    if (m_player == nullptr)
        return 1;
    // Saved first because MPEG2_PAUSE clears m_playing. A video that was paused before the jump
    // stays paused after it.
    const int playing = m_playing;
    MPEG2_PAUSE();
    m_player->SeekBar(-seconds);
    if (playing != 0)
        MPEG2_PLAY();
    return 1;
}

int CVMpeg2Dicom::MPEG2_NEXT(int seconds)
{
    if (m_player == nullptr)
        return 1;
    const int playing = m_playing;
    MPEG2_PAUSE();
    m_player->SeekBar(seconds);
    if (playing != 0)
        MPEG2_PLAY();
    return 1;
}

int CVMpeg2Dicom::setSeekPosition(int second)
{
    if (m_player == nullptr)
        return 1;
    int now = 0;
    getCurrentPosition(&now);
    // SeekBar moves relative to the current position: from second 12 to second 30 it gets 18, to
    // second 5 it gets -7. Unlike MPEG2_PREV and MPEG2_NEXT, this leaves the video paused even if
    // it was playing.
    m_player->SeekBar(second - now);
    MPEG2_PAUSE();
    return 1;
}

int CVMpeg2Dicom::getCurrentPosition(int* second)
{
    if (m_player == nullptr)
        return 0;
    double position = 0.0;
    m_player->GetCurrentPos(&position);
    // Rounded down to whole seconds, 12.9 giving 12, and a negative position counts as 0. Without
    // a player the caller's value is left untouched.
    if (second != nullptr)
        *second = static_cast<int>(std::floor(std::max(position, 0.0)));
    return 1;
}

int CVMpeg2Dicom::getMpegDuration(double* duration)
{
    if (m_player == nullptr)
        return 1;
    std::int64_t units = 0;
    m_player->GetDuration(&units);
    // The player's count is passed on unscaled.
    if (duration != nullptr)
        *duration = static_cast<double>(units);
    return 2;
}

int CVMpeg2Dicom::MPEG2_STOP()
{
    if (m_player == nullptr)
        return 1;
    MPEG2_PAUSE();
    setSeekPosition(0);
    // The player was given this window's handle, so it has to quit before the window is destroyed,
    // and the object goes last.
    m_player->ffmfc_quit();
    if (m_player->GetSafeHwnd() != nullptr)
        m_player->DestroyWindow();
    m_player.reset();
    m_playing = 0;
    return 1;
}

int CVMpeg2Dicom::setVisible(int visible)
{
    if (m_player != nullptr && m_player->GetSafeHwnd() != nullptr)
        m_player->ShowWindow(visible != 0 ? SW_SHOW : SW_HIDE);
    return 1;
}

int CVMpeg2Dicom::IsVisible() const
{
    // Windows also reports a child as not visible while a parent is hidden, so this can be 0 after
    // setVisible(1).
    return m_player != nullptr && m_player->GetSafeHwnd() != nullptr && ::IsWindowVisible(m_player->GetSafeHwnd()) ? 1
                                                                                                                 : 0;
}

int CVMpeg2Dicom::Refresh()
{
    if (m_player != nullptr)
        m_player->Refresh();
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
    // Works without an open player. The command gets the addresses of two locals, valid only until
    // this method returns. The result is 0 even when there is no layout manager.
    if (auto* layout = GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager))
        layout->DoCommand(corbant::kLayoutExportSeriesToVideo, view, &path, &cursor);
    return 0;
}
