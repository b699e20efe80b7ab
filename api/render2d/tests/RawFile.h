// Raw arrays written for the numpy oracles of the rendering tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <vector>

namespace render2dtest {

template <typename T>
void WriteRaw(const std::filesystem::path& path, const std::vector<T>& values)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(values.data()), static_cast<std::streamsize>(values.size() * sizeof(T)));
}

} // namespace render2dtest
