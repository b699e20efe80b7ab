// What one playing movie shares between the window's thread and its read, video and refresh
// threads. Words the window's thread sets are atomic; the clocks and the seek request have a
// lock of their own, the picture ring another.
#pragma once

#include "api/video/VPacketQueue.h"
#include "video/MovieDecoder.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// One decoded picture: bottom-up BGRA rows, ready for a device-independent bitmap.
struct VideoPicture {
    double pts = 0.0;
    std::int64_t pos = -1;
    bool skip = false;
    std::vector<std::uint8_t> bgra;
    int width = 0;
    int height = 0;
    bool allocated = false;
    bool reallocate = false;
};

struct VideoState {
    static constexpr int kPictures = 4;

    std::thread readThread;
    std::thread videoThread;
    std::thread refreshThread;
    std::unique_ptr<videolib::MovieDecoder> decoder;

    std::atomic<bool> abortRequest{false};
    std::atomic<bool> forceRefresh{false};
    std::atomic<bool> paused{false};
    std::atomic<bool> step{false};
    std::atomic<bool> exiting{false};
    std::atomic<bool> refreshing{false};
    bool lastPaused = false; // the reader's
    std::atomic<int> readPauseResult{0};
    bool eof = false;        // the reader's
    bool drained = false;    // the reader's: the decoder was asked for what it holds back
    // The decoder gave its last picture (until the next flush).
    std::atomic<bool> decoderFinished{false};
    // The reader left its loop (the end of the file with exit-at-end, or a broken input).
    std::atomic<bool> readerEnded{false};
    // After a seek the first picture shows even while paused.
    std::atomic<bool> seekShow{false};
    std::atomic<std::int64_t> readerPosition{-1};

    // The seek request, set by the window's thread, carried out by the reader.
    std::mutex seekLock;
    bool seekRequest = false;
    bool seekByBytes = false;
    std::int64_t seekTarget = 0;
    std::int64_t seekStep = 0;
    int seeksRequested = 0;
    int seeksDropped = 0;
    int seeksDone = 0;

    // Clocks, in seconds (now on the steady clock).
    mutable std::mutex clockLock;
    double frameTimer = 0.0;
    double frameLastPts = 0.0; // NaN after a seek: no step to measure
    double frameLastDuration = 0.0;
    double frameLastDroppedPts = 0.0;
    std::int64_t frameLastDroppedPos = -1;
    double videoClock = 0.0;
    double videoCurrentPts = 0.0;
    double videoCurrentPtsDrift = 0.0;
    std::int64_t videoCurrentPos = -1;

    PacketQueue videoq;

    std::mutex pictqLock;
    std::condition_variable pictqCond;
    std::array<VideoPicture, kPictures> pictq;
    int pictqSize = 0;
    int pictqRindex = 0;
    int pictqWindex = 0;

    // The reader's wake-up; no other thread sets it while a movie plays.
    std::mutex continueLock;
    std::condition_variable continueRead;
};
