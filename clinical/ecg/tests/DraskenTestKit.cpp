#include "DraskenTestKit.h"

#include "ecg/VyxREFile.h"
#include "ecg/VyxREWave.h"

#include "testkit/TestKit.h"

#include "base/CodePage.h"

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace draskentest {

namespace {

std::string Trimmed(std::string out)
{
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

} // namespace

fs::path Scratch(const std::string& name)
{
    const fs::path dir = fs::path(PELIDOR_TEST_TMP) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

CString Wide(const fs::path& path) { return CString(base::ToWide(path.string(), CP_UTF8).c_str()); }

std::string Narrow(const CString& text) { return base::ToNarrow(text.GetString(), CP_UTF8); }

std::string Narrow(const _bstr_t& text)
{
    const wchar_t* p = text;
    return p ? base::ToNarrow(p, CP_UTF8) : std::string();
}

std::string XPath(const fs::path& file, const std::string& expression)
{
    std::string out;
    testkit::RunTool("xmllint --xpath '" + expression + "' " + testkit::Quote(file) + " 2>&1", &out);
    return Trimmed(out);
}

std::string Python(const fs::path& folder, const std::string& script)
{
    const fs::path file = folder / "oracle.py";
    std::ofstream(file) << script;
    std::string out;
    testkit::RunTool("/usr/bin/python3 " + testkit::Quote(file) + " 2>&1", &out);
    return Trimmed(out);
}

void FillTwelveLeads(VyxREFile& file, int seconds, short level)
{
    file.m_WaveInfo.nSamplingRate = 500;
    for (int lead = VYX_ECG_LEAD_I; lead <= VYX_ECG_LEAD_V6; ++lead) {
        VyxREWave* wave = file.GetWave(static_cast<VYX_ECG_LEAD>(lead));
        if (!wave || !wave->AllocWaveEx(static_cast<VYX_ECG_LEAD>(lead), 500, 5, seconds))
            continue;
        for (int i = 0; i < wave->GetSampleCount(); ++i)
            wave->pWave[i] = level;
    }
}

std::map<std::string, std::vector<double>> KeyedNumbers(const std::string& output)
{
    std::map<std::string, std::vector<double>> values;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string key;
        fields >> key;
        for (double v; fields >> v;)
            values[key].push_back(v);
    }
    return values;
}

std::map<std::string, std::vector<double>> MeasurePicture(const fs::path& picture, const std::string& body)
{
    const std::string script = "import numpy as np\nfrom PIL import Image\n"
                               "a = np.asarray(Image.open('" + picture.string() + "').convert('RGB')).astype(int)\n"
                               "def colour(r, g, b): return (a[:,:,0]==r)&(a[:,:,1]==g)&(a[:,:,2]==b)\n"
                               "def out(k, v): print(k, ' '.join(str(float(x)) for x in np.atleast_1d(v)))\n"
                               "def centres(idx):\n"
                               "    if len(idx) == 0: return np.array([])\n"
                               "    runs = np.split(idx, np.where(np.diff(idx) > 2)[0] + 1)\n"
                               "    return np.array([r.mean() for r in runs])\n" +
                               body;
    return KeyedNumbers(Python(picture.parent_path(), script));
}

} // namespace draskentest
