// Files that are heavy to read, made at test time (a million tiny elements, sequences nested
// ten thousand deep), and the peak memory of a reader run in a process of its own.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace testkit {

// The base file (explicit VR little endian, as pydicom writes it) with `count` tiny private
// elements spread over private groups; false when the writer failed.
bool AddManyElements(const std::filesystem::path& base, const std::filesystem::path& out, long count);
// The base file (holding no content sequence at its top) with a content sequence whose items
// nest `depth` levels deep; false when the writer failed.
bool AddDeepContent(const std::filesystem::path& base, const std::filesystem::path& out, long depth);
// A small Comprehensive SR without a content sequence, a base for the two above.
bool MakeBaseReport(const std::filesystem::path& out);
// The base file made heavy by heavy_dicom.py's writer of that kind ("creators", "public",
// "wide", "fragments") with `count` of what it adds; false when the writer failed.
bool AddHeavy(const std::string& kind, const std::filesystem::path& base, const std::filesystem::path& out, long count);

// Runs the reader in a child process and returns the child's peak resident memory in KiB, the
// pages it shares with the test program counted as a reader program's own would be; -1 when
// the child crashed or returned false.
long PeakKilobytesOfReader(const std::function<bool()>& reader);
// The same, and in *told what the reader told of what it read: a heavy file is then read once
// for both its memory and its content, which the test checks from *told.
long PeakKilobytesOfReader(const std::function<bool(std::string& told)>& reader, std::string* told);

} // namespace testkit
