// The read, video and refresh threads of the movie player.
#include "api/framework/ZeltoTrace.h"
#include "api/video/VFFPlayCore.h"
#include "api/video/VVideoState.h"
#include "base/CodePage.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <limits>

namespace ffplaycore {

double NowSeconds();

constexpr std::int64_t kReaderBudget = 15728640; // bytes queued before the reader waits
constexpr int kReaderPackets = 5;

// The reader's wait on its wake-up, which seeks and the end of playing give.
void WaitForReader(VideoState& state, int milliseconds)
{
    std::unique_lock<std::mutex> lock(state.continueLock);
    state.continueRead.wait_for(lock, std::chrono::milliseconds(milliseconds));
}

} // namespace ffplaycore

void cvFFPlayCore::ReadThread()
{
    ReadLoop();
    m_state->readerEnded = true;
    // Wakes a decoder still waiting for packets.
    m_state->videoq.Abort();
}

bool cvFFPlayCore::ReaderWaits()
{
    VideoState& state = *m_state;
    if (m_options.infiniteBuffer >= 1)
        return false;
    // The audio and subtitle queues take nothing, so only the video queue counts.
    if (state.videoq.Bytes() > ffplaycore::kReaderBudget || state.videoq.Count() > ffplaycore::kReaderPackets ||
        state.videoq.IsAborted()) {
        ffplaycore::WaitForReader(state, 1);
        return true;
    }
    return false;
}

void cvFFPlayCore::SeekNow()
{
    VideoState& state = *m_state;
    std::int64_t target = 0;
    std::int64_t step = 0;
    bool byBytes = false;
    {
        std::lock_guard<std::mutex> lock(state.seekLock);
        if (!state.seekRequest)
            return;
        target = state.seekTarget;
        step = state.seekStep;
        byBytes = state.seekByBytes;
    }
    const std::int64_t minimum = step > 0 ? target - step + 2 : std::numeric_limits<std::int64_t>::min();
    const std::int64_t maximum = step < 0 ? target - step - 2 : std::numeric_limits<std::int64_t>::max();
    if (!state.decoder->Seek(minimum, target, maximum, byBytes)) {
        ZeltoTraceEx(L"[cvFFPlayCore] %s: error while seeking\n", m_path.GetString());
    } else {
        state.videoq.Flush();
        state.videoq.PutFlush();
        state.drained = false;
        // Taken and let go, so that a decoder about to wait for room sees the mark.
        { const std::lock_guard<std::mutex> room(state.pictqLock); }
        state.pictqCond.notify_all();
    }
    std::lock_guard<std::mutex> lock(state.seekLock);
    state.seekRequest = false;
    ++state.seeksDone;
    state.eof = false;
}

bool cvFFPlayCore::WithinPlayLength(double seconds) const
{
    if (m_options.playLength == INT64_MIN || std::isnan(seconds))
        return true;
    const std::int64_t start = m_options.startTime != INT64_MIN ? m_options.startTime : 0;
    return seconds * 1e6 <= static_cast<double>(start + m_options.playLength);
}

void cvFFPlayCore::ReadLoop()
{
    VideoState& state = *m_state;
    videolib::MovieDecoder& decoder = *state.decoder;
    int loops = m_options.loop;
    videolib::MoviePacket packet;
    while (!state.abortRequest) {
        const bool paused = state.paused;
        if (paused != state.lastPaused) {
            state.lastPaused = paused;
            state.readPauseResult = decoder.SetReadPaused(paused);
        }
        SeekNow();
        if (ReaderWaits())
            continue;
        if (state.eof) {
            if (!state.drained) {
                state.videoq.Put(videolib::MoviePacket());
                state.drained = true;
            }
            ffplaycore::WaitForReader(state, 10);
            // Looping and exiting wait until the last picture has been shown: a seek's flush
            // would drop the pictures still waiting.
            if (PlayedOut()) {
                if (loops != 1 && (loops == 0 || --loops != 0))
                    SeekToStart();
                else if (m_options.exitOnEnd != 0)
                    break;
            }
            state.eof = false;
            continue;
        }
        switch (decoder.Read(packet)) {
        case videolib::MovieDecoder::kRead:
            state.readerPosition = packet.Position();
            // Only the video is queued: nothing would take audio packets, which would stall the
            // reader once their queue filled.
            if (packet.Stream() == decoder.VideoStream() && WithinPlayLength(decoder.PacketTime(packet))) {
                state.videoq.Put(std::move(packet));
                packet = videolib::MoviePacket();
            }
            break;
        case videolib::MovieDecoder::kEnd: state.eof = true; break;
        case videolib::MovieDecoder::kFailed:
            while (!state.abortRequest)
                ffplaycore::WaitForReader(state, 100);
            return;
        default: ffplaycore::WaitForReader(state, 10); break;
        }
    }
}

void cvFFPlayCore::SeekToStart()
{
    // Without a start time the first byte is where opening began: a bare elementary stream has
    // no times to seek by, and its time seek to 0 fails.
    if (m_options.startTime != INT64_MIN)
        StreamSeek(m_options.startTime, 0, false);
    else
        StreamSeek(0, 0, true);
}

bool cvFFPlayCore::PlayedOut()
{
    VideoState& state = *m_state;
    if (state.paused || state.videoq.Count() != 0 || !state.decoderFinished)
        return false;
    std::lock_guard<std::mutex> lock(state.pictqLock);
    return state.pictqSize == 0;
}

void cvFFPlayCore::VideoThread()
{
    VideoState& state = *m_state;
    videolib::MovieDecoder& decoder = *state.decoder;
    videolib::MovieFrameInfo info;
    while (!state.videoq.IsAborted() && !state.exiting) {
        // A paused decoder still takes a seek's flush mark, and then decodes the picture the
        // seek landed on.
        while (state.paused && !state.seekShow && !state.videoq.IsFlushNext() && !state.videoq.IsAborted())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        videolib::MoviePacket packet;
        bool flush = false;
        if (state.videoq.Get(&packet, &flush, true) < 0)
            break;
        if (flush) {
            if (!FlushVideo())
                break;
            continue;
        }
        if (!decoder.Send(packet)) {
            // A decoder that refuses the end-of-stream mark has nothing more to give.
            if (packet.IsEmpty())
                state.decoderFinished = true;
            continue;
        }
        int received = 0;
        while ((received = decoder.Receive(&info)) == 1) {
            // No timestamp counts as 0, which takes the video clock.
            const double pts = info.timed ? info.time : 0.0;
            if (QueuePicture(pts, info.position, info.repeat) < 0)
                return;
            // No picture is ever dropped early (no audio clock runs): the decoder rests a
            // moment after each.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // After the end-of-stream mark the decoder's end means every picture is out.
        if (received < 0 && packet.IsEmpty())
            state.decoderFinished = true;
    }
}

bool cvFFPlayCore::FlushVideo()
{
    VideoState& state = *m_state;
    state.decoder->Flush();
    state.decoderFinished = false;
    {
        // The pictures still waiting belong to the old place: none is shown.
        std::lock_guard<std::mutex> lock(state.pictqLock);
        for (VideoPicture& picture : state.pictq)
            picture.skip = true;
        state.pictqSize = 0;
        state.pictqWindex = state.pictqRindex;
        state.pictqCond.notify_all();
    }
    {
        std::lock_guard<std::mutex> lock(state.clockLock);
        state.videoCurrentPos = -1;
        state.frameLastPts = std::numeric_limits<double>::quiet_NaN();
        state.frameLastDuration = 0.0;
        state.frameLastDroppedPts = std::numeric_limits<double>::quiet_NaN();
        state.frameTimer = ffplaycore::NowSeconds();
    }
    state.seekShow = true;
    return !state.videoq.IsAborted();
}

int cvFFPlayCore::QueuePicture(double pts, std::int64_t pos, int repeat)
{
    VideoState& state = *m_state;
    videolib::MovieDecoder& decoder = *state.decoder;
    {
        std::lock_guard<std::mutex> lock(state.clockLock);
        if (pts != 0.0)
            state.videoClock = pts;
        else
            pts = state.videoClock;
        state.videoClock += decoder.FramePeriod() * (1.0 + repeat * 0.5);
    }
    VideoPicture* picture = nullptr;
    {
        std::unique_lock<std::mutex> lock(state.pictqLock);
        // A seek's flush mark frees the decoder too: paused, nothing would take a picture off a
        // full ring, and the seek's own picture would never be decoded.
        state.pictqCond.wait(lock, [&state] {
            return state.pictqSize < 2 || state.videoq.IsAborted() || state.videoq.IsFlushNext();
        });
        if (state.videoq.IsAborted())
            return -1;
        // The picture belongs to the place before the seek: none is shown.
        if (state.videoq.IsFlushNext())
            return 0;
        picture = &state.pictq[state.pictqWindex];
        const int width = decoder.FrameWidth();
        const int height = decoder.FrameHeight();
        if (!picture->allocated || picture->reallocate || picture->width != width || picture->height != height) {
            picture->bgra.assign(static_cast<size_t>(width) * 4 * static_cast<size_t>(height), 0);
            picture->width = width;
            picture->height = height;
            picture->allocated = true;
            picture->reallocate = false;
        }
    }
    // The write slot is outside the counted ring, so the refresh thread leaves it alone.
    if (!decoder.ConvertBottomUp(picture->bgra.data(), picture->width * 4)) {
        ZeltoTraceEx(L"[cvFFPlayCore] Cannot initialize the conversion context\n");
        return 0;
    }
    std::lock_guard<std::mutex> lock(state.pictqLock);
    picture->pts = pts;
    picture->pos = pos;
    picture->skip = false;
    state.pictqWindex = (state.pictqWindex + 1) % VideoState::kPictures;
    ++state.pictqSize;
    state.pictqCond.notify_all();
    if (state.seekShow.exchange(false))
        state.forceRefresh = true;
    return 0;
}

void cvFFPlayCore::RefreshThread()
{
    VideoState& state = *m_state;
    while (!state.abortRequest && !state.exiting) {
        if (!state.refreshing && (!state.paused || state.forceRefresh)) {
            state.refreshing = true;
            VideoRefresh();
            state.refreshing = false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(m_options.showMode != 0 ? 20 : 5));
    }
}

void cvFFPlayCore::NextPicture()
{
    VideoState& state = *m_state;
    state.pictqRindex = (state.pictqRindex + 1) % VideoState::kPictures;
    --state.pictqSize;
    state.pictqCond.notify_all();
}

void cvFFPlayCore::PrevPicture()
{
    VideoState& state = *m_state;
    std::lock_guard<std::mutex> lock(state.pictqLock);
    const int previous = (state.pictqRindex + VideoState::kPictures - 1) % VideoState::kPictures;
    const VideoPicture& picture = state.pictq[previous];
    if (picture.allocated && !picture.skip && state.pictqSize < 3) {
        state.pictqRindex = previous;
        ++state.pictqSize;
    }
}

void cvFFPlayCore::VideoRefresh()
{
    VideoState& state = *m_state;
    // Taken as it is read: a redraw asked for while this one ends (a seek's picture decoded, a
    // step back) is the next refresh's, not lost with this one's.
    const bool force = state.forceRefresh.exchange(false);
    // A step asked for while this refresh was already under way waits for the next picture.
    const bool stepping = state.step;
    if (force)
        PrevPicture();
    bool drawn = false;
    std::unique_lock<std::mutex> lock(state.pictqLock);
    while (state.pictqSize > 0) {
        const VideoPicture& picture = state.pictq[state.pictqRindex];
        if (picture.skip) {
            NextPicture();
            continue;
        }
        const double now = ffplaycore::NowSeconds();
        {
            std::lock_guard<std::mutex> clocks(state.clockLock);
            if (!state.paused) {
                const double last = picture.pts - state.frameLastPts;
                if (!std::isnan(last) && last > 0 && last < 10.0)
                    state.frameLastDuration = last;
                // The video clock is the master: the delay stays the pictures' own step.
                const double delay = state.frameLastDuration;
                if (now < state.frameTimer + delay)
                    break;
                if (delay > 0)
                    state.frameTimer += delay * std::max(1.0, std::floor((now - state.frameTimer) / delay));
            }
            state.videoCurrentPts = picture.pts;
            state.videoCurrentPtsDrift = picture.pts - now;
            state.videoCurrentPos = picture.pos;
            state.frameLastPts = picture.pts;
        }
        Display(&picture);
        drawn = true;
        NextPicture();
        break;
    }
    lock.unlock();
    if (force && !drawn)
        Display(nullptr);
    if (drawn && stepping && state.step.exchange(false) && !state.paused)
        TogglePause();
}
