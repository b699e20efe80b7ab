// Point operations on whole pictures: conversion to grey, colour gamma, the RGB/YUV pair
// and the grey histogram. Steps are in bytes; each returns false for empty sizes, null
// buffers or short steps.
#pragma once

#include <cstdint>

namespace imaging {

// Y = 0.299 R + 0.587 G + 0.114 B, rounded.
bool RGBToGray8u(const std::uint8_t* src, int srcStep, std::uint8_t* dst, int dstStep, int width, int height);
// The BT.709 transfer function (4.5 v below 0.018, else 1.099 v^0.45 - 0.099) on each channel.
bool GammaFwd8uC3(const std::uint8_t* src, int srcStep, std::uint8_t* dst, int dstStep, int width, int height);
// Y = 0.299 R + 0.587 G + 0.114 B, U = 0.492 (B - Y) + 128, V = 0.877 (R - Y) + 128, and back.
bool RGBToYUV8u(const std::uint8_t* src, int srcStep, std::uint8_t* dst, int dstStep, int width, int height);
bool YUVToRGB8u(const std::uint8_t* src, int srcStep, std::uint8_t* dst, int dstStep, int width, int height);
// Counts the 256 values of every `stride`-th byte of each row (stride 1 grey, 3 one channel).
bool Histogram8u(const std::uint8_t* src, int srcStep, int width, int height, int stride, std::uint32_t counts[256]);

} // namespace imaging
