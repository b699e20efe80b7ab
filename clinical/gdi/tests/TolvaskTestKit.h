// Helpers of the drawing library's tests: scratch folders, the outside XML tools, and pixel
// probes of rendered bitmaps through numpy.
#pragma once

#include "ui/GdiPlus.h"

#include "base/CString.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tolvask_test {

std::filesystem::path Scratch(const std::string& name);
CString Wide(const std::filesystem::path& path);
std::string Narrow(const CString& text);
std::string ReadAll(const std::filesystem::path& path);
void WriteAll(const std::filesystem::path& path, const std::string& text);
// xmllint --xpath of the expression; the result without its last line break.
std::string XPath(const std::filesystem::path& file, const std::string& expression);
int XmlLintValid(const std::filesystem::path& file, std::string* output);

// A white bitmap of that size with a surface drawing in pixels.
struct Canvas {
    Canvas(int width, int height);
    Gdiplus::Bitmap bitmap;
    Gdiplus::Graphics graphics;
};

// Runs a numpy expression over the bitmap's pixels, given to it as `a`, an array of
// height x width x 4 bytes (red, green, blue, alpha); the printed result comes back. The
// bitmap is also kept as a PNG beside the data for a look.
std::string Probe(const Gdiplus::Bitmap& bitmap, const std::filesystem::path& stem, const std::string& expression);

// Probes of several bitmaps read by one start of numpy: each Add saves its bitmap at once (so
// the canvas may be drawn again) and Run gives the printed results in the order added. A
// probe that raises answers with its traceback; the others still answer.
class Probes {
public:
    void Add(const Gdiplus::Bitmap& bitmap, const std::filesystem::path& stem, const std::string& expression);
    std::vector<std::string> Run();

private:
    std::filesystem::path m_script;
    std::vector<std::string> m_bodies;
};

}  // namespace tolvask_test
