// Renderer threads reading a thumbnail through its image lock (10441 and 10442, and the other
// ids they read meanwhile) while new frames (10412), ready images (10413) and window drags
// (10701, 10702) arrive from another thread; meant to be run under ThreadSanitizer too.
#include "viewer/thumbnail/tests/ThumbnailTestHost.h"

#include "viewer/thumbnail/VThumbnailParamWindowing.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

TEST(ThumbnailThreads, ReadersAndWritersShareOneThumbnail)
{
    thumbnailhost::Host host;
    ASSERT_TRUE(host.Started());
    ASSERT_NE(host.Add("mr12"), nullptr);
    host.Bind();
    ASSERT_EQ(host.Show(0), 2);
    CVThumbnailParameter* thumb = host.Thumb(0);
    std::atomic<bool> stop{false};
    std::atomic<int> made{0};
    std::atomic<int> odd{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r)
        readers.emplace_back([&]() {
            while (!stop.load()) {
                CVThumbnailRenderer::Job job;
                if (!host.renderer.MakeWindowBuffer(0, job))
                    continue;
                // Every buffer is whole: as many pixels as the image it was made of.
                if (job.window.size() != static_cast<size_t>(job.width) * static_cast<size_t>(job.height))
                    ++odd;
                int shownWidth = 0;
                int shownHeight = 0;
                if (host.renderer.MakeBitmap(job, shownWidth, shownHeight) != nullptr)
                    ++made;
            }
        });
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    int round = 0;
    while (std::chrono::steady_clock::now() < end) {
        switch (round++ % 4) {
        case 0:
            host.Show(0);
            break;
        case 1: {
            // A ready image of another size, handed over whole.
            _THUMBNAIL_IMAGE ready;
            ready.bytesPerPixel = 2;
            ready.width = 40 + round % 7;
            ready.height = 30;
            ready.pixels = new BYTE[static_cast<size_t>(ready.width * ready.height * 2)];
            std::memset(ready.pixels, round & 0xFF, static_cast<size_t>(ready.width * ready.height * 2));
            thumb->SetParam(CVParamIDGen::GenID(L"2D", 0, CVThumbnailParameter::kReadyImage, 0), &ready, nullptr);
            break;
        }
        case 2: {
            int delta = round % 2 == 0 ? 1 : -1;
            thumb->SetParam(CVParamIDGen::GenID(L"2D", 0, CVThumbnailParamWindowing::kWidth, 0), &delta, nullptr);
            break;
        }
        default: {
            int delta = round % 3 == 0 ? 2 : -2;
            thumb->SetParam(CVParamIDGen::GenID(L"2D", 0, CVThumbnailParamWindowing::kCentre, 0), &delta, nullptr);
            break;
        }
        }
    }
    stop = true;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_GT(made.load(), 0);
    EXPECT_EQ(odd.load(), 0);
    EXPECT_GT(round, 8);
}
