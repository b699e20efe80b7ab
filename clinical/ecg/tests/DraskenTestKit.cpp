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

} // namespace draskentest
