/*
 * Gives the tests files to work in and two outside judges of the library's output: xmllint for
 * stored documents and numpy for drawn bitmaps. A pixel probe dumps a bitmap as raw RGBA bytes,
 * wraps the caller's expression in a short Python body that loads them, and returns what that body
 * prints. Probes collects such bodies and runs them together, and Probe is the same path for a
 * single one. Paths are passed as UTF-8 text on their way to the library.
 */
#include "TolvaskTestKit.h"

#include "gdi/Tolvask_Util.h"

#include "testkit/PythonEach.h"
#include "testkit/TestKit.h"

#include "base/CodePage.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace tolvask_test {

fs::path Scratch(const std::string& name)
{
    const fs::path dir = fs::path(PELIDOR_TEST_TMP) / name;
    // Clears what an earlier run left behind. Two tests using the same name would therefore delete
    // each other's files.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

CString Wide(const fs::path& path) { return CString(base::ToWide(path.string(), CP_UTF8).c_str()); }

std::string Narrow(const CString& text) { return base::ToNarrow(text.GetString(), CP_UTF8); }

std::string ReadAll(const fs::path& path)
{
    // A file that cannot be opened yields an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string XPath(const fs::path& file, const std::string& expression)
{
    std::string out;
    // The expression stands in single quotes for the shell, so it must not contain any itself; use
    // double quotes for XPath strings. Error output is joined in, so a failed query returns its
    // message and shows up in the comparison.
    testkit::RunTool("xmllint --xpath '" + expression + "' " + testkit::Quote(file) + " 2>&1", &out);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

int XmlLintValid(const fs::path& file, std::string* output)
{
    // Zero means well-formed. No schema is given, so the document's structure is not checked here.
    return testkit::RunTool("xmllint --noout " + testkit::Quote(file) + " 2>&1", output);
}

Canvas::Canvas(int width, int height) : bitmap(width, height), graphics(&bitmap)
{
    // Unpainted pixels must be white: left at zero they would count as ink in the probes.
    graphics.Clear(Gdiplus::Color(0xFFFFFFFF));
    graphics.SetPageUnit(Gdiplus::UnitPixel);
}

namespace {

// The bitmap's bytes as numpy reads them, and its PNG for a look; the raw file's path.
fs::path SaveForProbe(const Gdiplus::Bitmap& bitmap, const fs::path& stem)
{
    const int width = static_cast<int>(bitmap.GetWidth());
    const int height = static_cast<int>(bitmap.GetHeight());
    // The size_t cast comes first so that the product is not computed in int.
    std::vector<unsigned char> bytes(static_cast<size_t>(width) * height * 4);
    unsigned char* out = bytes.data();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, out += 4) {
            // Reading pixel by pixel is slow but does not depend on the bitmap's own pixel format
            // or row padding.
            Gdiplus::Color c;
            bitmap.GetPixel(x, y, &c);
            out[0] = c.GetR();
            out[1] = c.GetG();
            out[2] = c.GetB();
            out[3] = c.GetA();
        }
    }
    // The suffix is appended, not exchanged, so a dot within the stem's name survives.
    const fs::path raw = stem.string() + ".rgba";
    std::ofstream(raw, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
    GUID png{};
    Tolvask_Util::GetEncoderClsid(TOLVASK_IMAGEFORMAT_PNG, &png);
    bitmap.Save(Wide(stem.string() + ".png"), &png);
    return raw;
}

}  // namespace

std::string Probe(const Gdiplus::Bitmap& bitmap, const fs::path& stem, const std::string& expression)
{
    Probes one;
    one.Add(bitmap, stem, expression);
    return one.Run().front();
}

void Probes::Add(const Gdiplus::Bitmap& bitmap, const fs::path& stem, const std::string& expression)
{
    // A stem may be taken again for the next drawing of a loop: each probe keeps a file of its own.
    const fs::path own = m_bodies.empty() ? stem : fs::path(stem.string() + "_" + std::to_string(m_bodies.size()));
    // The script takes its name from the first stem and keeps it in later rounds, as Run empties
    // just the bodies.
    if (m_script.empty())
        m_script = stem.string() + ".py";
    const fs::path raw = SaveForProbe(bitmap, own);
    // int64 keeps sums and differences of channels from wrapping at 8 bits. A pixel is ink when
    // its red, green or blue is below 200, so pure red counts as ink and light grey does not.
    m_bodies.push_back("a = np.fromfile('" + raw.string() + "', dtype=np.uint8).reshape(" +
                       std::to_string(bitmap.GetHeight()) + ", " + std::to_string(bitmap.GetWidth()) +
                       ", 4).astype(np.int64)\n"
                       "ink = (a[:, :, :3] < 200).any(axis=2)\n"
                       "print(" + expression + ")\n");
}

std::vector<std::string> Probes::Run()
{
    // The box is half open: ink in columns 20 to 80 prints 20 and 81. An empty mask needs its own
    // answer because min and max fail on no values.
    static constexpr char kProbeHelpers[] =
        "import numpy as np\n"
        "def box(m):\n"
        "    ys, xs = np.nonzero(m)\n"
        "    return 'none' if len(xs) == 0 else '%d %d %d %d' % (xs.min(), ys.min(), xs.max() + 1, ys.max() + 1)\n";
    std::vector<std::string> answers = testkit::PythonEach(m_script, kProbeHelpers, m_bodies);
    // Emptied so that the same object can collect a new round without repeating the old probes.
    m_bodies.clear();
    return answers;
}

}  // namespace tolvask_test
