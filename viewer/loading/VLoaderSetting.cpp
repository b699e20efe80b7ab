// The load settings of the viewer configuration: how a frame splits into progressive steps
// per network type and modality, whether JPEG 2000 frames load progressively, the web time-out
// and the pipelined download; the defaults are written into the configuration when missing.
#include "viewer/loading/VLoader.h"

#include "api/framework/ZeltoTrace.h"
#include "api/host/IXSettingManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "viewer/loading/VLoaderRetriever.h"
#include "viewer/module/XQuenrrAdarov.h"

#include <cerrno>
#include <climits>
#include <cwchar>
#include <cwctype>

namespace loadsetting {

// Turns the Load_Setting node of the configuration into the tables and flags that GetProgressTable
// hands out. ReadLoadSetting finds or creates the node, takes the time-out and the pipelined flag
// from it, then walks its Type elements. ReadLoadSettingEntries completes their entries and
// registers those of the type that the node's own Type attribute names; with no Type element,
// AppendDefaultLoadTypes writes and registers defaults instead. AddProgressTable and
// SetProgressiveFlag store into maps under m_lock, and GetProgressTable copies out of them under
// the same lock, so the settings must be read before its answers can follow the configuration.
const wchar_t* const kModalities[] = {L"DEFAULT", L"CT", L"MR", L"CR", L"US", L"ES", L"DR"};

// The values are text because they go into the XML attributes unchanged. The level has to agree
// with the table: "0.10/1.00/" holds two fractions, hence "2".
struct DefaultType {
    const wchar_t* name;
    const wchar_t* highSpeed;
    const wchar_t* table;
    const wchar_t* level;
};
const DefaultType kDefaultTypes[] = {
    {L"HOME", L"0", L"0.05/0.10/0.20/0.50/1.00/", L"5"},
    {L"OFFICE", L"1", L"0.10/1.00/", L"2"},
};

// The whole text as a decimal integer; false for anything else (the file is edited by hand).
bool ParseWholeInteger(const CString& text, int* value)
{
    // On failure *value stays as the caller set it. Text such as "12a" fails because the parse
    // must stop at the terminating zero, not merely find some digits.
    CString trimmed = text;
    trimmed.Trim();
    if (trimmed.IsEmpty())
        return false;
    wchar_t* end = nullptr;
    // wcstol sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would reject good text.
    errno = 0;
    const long parsed = std::wcstol(trimmed.GetString(), &end, 10);
    if (end == nullptr || *end != L'\0' || errno != 0 || parsed < INT_MIN || parsed > INT_MAX)
        return false;
    *value = static_cast<int>(parsed);
    return true;
}

// A fraction of the frame: a number from 0 to 1, or nothing.
bool ParseFraction(const CString& piece, float* value)
{
    CString trimmed = piece;
    trimmed.Trim();
    if (trimmed.IsEmpty())
        return false;
    wchar_t* end = nullptr;
    // wcstod also reads "nan". The range test is written as a negated "inside" test so that such a
    // value, for which each comparison is false, is rejected too.
    const double parsed = std::wcstod(trimmed.GetString(), &end);
    if (end == nullptr || *end != L'\0' || !(parsed >= 0.0 && parsed <= 1.0))
        return false;
    *value = static_cast<float>(parsed);
    return true;
}

// Counts terminated fractions: "0.10/1.00/" gives 2, while "0.10/1.00" gives 1.
int CountSlashes(const CString& text)
{
    int count = 0;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] == L'/')
            ++count;
    return count;
}

// Selects child elements named Type, which are distinct from the attribute of the same name on the
// same node; that attribute holds the name of the selected type.
IXMLDOMNodeListPtr TypeElements(IXMLDOMNodePtr loadSetting)
{
    return SelectNodes(loadSetting, L"Type");
}

// The modality entries of one type: missing Level and On_Off written back; those of the
// selected type registered.
bool ReadLoadSettingEntries(CVLoader& loader, IXMLDOMNodePtr type, bool selected)
{
    // Becomes true as soon as an attribute is filled in and tells ReadLoadSetting to save. Entries
    // of unselected types are completed as well, but go no further than the On_Off step.
    bool changed = false;
    IXMLDOMNodeListPtr entries = SelectNodes(type, L"*");
    const long count = entries ? entries->Getlength() : 0;
    for (long i = 0; i < count; ++i) {
        IXMLDOMNodePtr entry = entries->Getitem(i);
        const CString name = GetAttributeText(entry, L"Name");
        const CString table = GetAttributeText(entry, L"ProgressTable");
        CString level = GetAttributeText(entry, L"Level");
        if (level.IsEmpty()) {
            level.Format(L"%d", CountSlashes(table));
            SetAttribute(entry, L"Level", level);
            changed = true;
        }
        CString onOff = GetAttributeText(entry, L"On_Off");
        if (onOff.IsEmpty()) {
            onOff = L"1";
            SetAttribute(entry, L"On_Off", onOff);
            changed = true;
        }
        if (!selected)
            continue;
        int levelValue = 0;
        if (!ParseWholeInteger(level, &levelValue) || levelValue < 1) {
            // A level that counts no fraction keeps what the table holds.
            ZeltoTraceEx(L"[ CVLoader ] Load setting %s: Level \"%s\" is no count of fractions; the table's are used",
                         name.GetString(), level.GetString());
            // One more than the slashes covers a last fraction without its "/". Where the table
            // does end in "/", the surplus has no effect, since AddProgressTable stops when the
            // text runs out.
            levelValue = CountSlashes(table) + 1;
        }
        int flag = 0;
        // An absent On_Off was set to "1" above and means on; only text that is present but no
        // number ends up as off.
        if (!ParseWholeInteger(onOff, &flag)) {
            ZeltoTraceEx(L"[ CVLoader ] Load setting %s: On_Off \"%s\" is no number; off", name.GetString(),
                         onOff.GetString());
            flag = 0;
        }
        // AddProgressTable takes name and table as one text and cuts it at the first colon, so the
        // name must not contain one.
        loader.AddProgressTable(name + L":" + table, levelValue);
        loader.SetProgressiveFlag(name, flag);
    }
    return changed;
}

void AppendDefaultLoadTypes(CVLoader& loader, IXMLDOMNodePtr loadSetting)
{
    for (const DefaultType& type : kDefaultTypes) {
        // The 4 here and the 8 below count the attribute strings that follow, names and values
        // together; adding a pair means raising the number by two.
        IXMLDOMNodePtr element =
            AppendChildElement(loadSetting, L"Type", L"", 4, L"Name", type.name, L"IS_High_Speed_Network", type.highSpeed);
        for (const wchar_t* modality : kModalities)
            AppendChildElement(element, L"Modality", L"", 8, L"Name", modality, L"ProgressTable", type.table, L"Level",
                               type.level, L"On_Off", L"1");
    }
    // The tables used in memory are the same as those written for OFFICE, the type that
    // ReadLoadSetting selects in a node it creates.
    for (const wchar_t* modality : kModalities) {
        loader.AddProgressTable(CString(modality) + L":0.10/1.00/", 2);
        loader.SetProgressiveFlag(modality, 1);
    }
}

} // namespace loadsetting

void CVLoader::AddProgressTable(const CString& text, int count)
{
    const int colon = text.Find(L':');
    const CString name = colon >= 0 ? text.Left(colon) : text;
    CString rest = colon >= 0 ? text.Mid(colon + 1) : CString();
    std::vector<float> table;
    const int limit = count > 0 ? count : 0;
    // The limit applies to accepted fractions, not to pieces read: "x/0.5/1.0/" with a count of 2
    // drops "x" and still yields 0.5 and 1.0. A count of 0 or less reads nothing.
    while (!rest.IsEmpty() && static_cast<int>(table.size()) < limit) {
        const int slash = rest.Find(L'/');
        // A last fraction without its "/" is taken as it stands.
        const CString piece = slash >= 0 ? rest.Left(slash) : rest;
        rest = slash >= 0 ? rest.Mid(slash + 1) : CString();
        float fraction = 0.0f;
        if (loadsetting::ParseFraction(piece, &fraction))
            table.push_back(fraction);
        else
            ZeltoTraceEx(L"[ CVLoader ] Progress table %s: \"%s\" is no fraction from 0 to 1, dropped", name.GetString(),
                         piece.GetString());
    }
    // The end mark is added whatever was parsed, so a stored table has at least this element.
    // Parsing is finished before the lock is taken, and a second table under the same name
    // replaces the first.
    table.push_back(static_cast<float>(CVLoadOrder::kStepEnd));
    CSingleLock lock(&m_lock, TRUE);
    m_progressTables[std::wstring(name.GetString())] = std::move(table);
}

void CVLoader::SetProgressiveFlag(const CString& modality, int value)
{
    CSingleLock lock(&m_lock, TRUE);
    m_progressiveFlags[std::wstring(modality.GetString())] = value;
}

void CVLoader::SetHighSpeedNetwork(int value)
{
    CSingleLock lock(&m_lock, TRUE);
    m_bHighSpeedNetwork = value;
}

int CVLoader::IsHighSpeedNetwork() const
{
    CSingleLock lock(&m_lock, TRUE);
    return m_bHighSpeedNetwork;
}

int CVLoader::GetPipelinedDownload() const
{
    CSingleLock lock(&m_lock, TRUE);
    return m_bPipelinedDownload;
}

std::vector<double> CVLoader::GetProgressTable(const CString& modality, const CString& transferSyntax,
                                               int* progressive)
{
    std::vector<double> steps;
    int flag = 0;
    {
        // Table and flag are looked up separately, each with its own fallback to DEFAULT, so a
        // modality may have its own table and the default flag. The values are copied, and the
        // caller needs no lock for the result.
        CSingleLock lock(&m_lock, TRUE);
        auto table = m_progressTables.find(std::wstring(modality.GetString()));
        if (table == m_progressTables.end())
            table = m_progressTables.find(L"DEFAULT");
        if (table != m_progressTables.end())
            for (const float fraction : table->second)
                if (fraction >= 0.0f)
                    steps.push_back(static_cast<double>(fraction));
        auto value = m_progressiveFlags.find(std::wstring(modality.GetString()));
        if (value == m_progressiveFlags.end())
            value = m_progressiveFlags.find(L"DEFAULT");
        if (value != m_progressiveFlags.end())
            flag = value->second;
    }
    // A table left with no fraction would never fetch the frame: it loads whole.
    if (steps.empty())
        steps.push_back(1.0);
    steps.push_back(CVLoadOrder::kStepEnd);
    const bool jpeg2000 = transferSyntax == L"1.2.840.10008.1.2.4.90" || transferSyntax == L"1.2.840.10008.1.2.4.91";
    // Only the lowest bit of the flag counts: 3 means progressive, 2 does not. For other transfer
    // syntaxes the result is 0 whatever the setting says.
    if (progressive != nullptr)
        *progressive = jpeg2000 ? (flag & 1) : 0;
    return steps;
}

int CVLoader::ReadLoadSetting()
{
    auto* settings = static_cast<IXSettingManager*>(CXQuenrrAdarov::GetGlobalObject(corbant::kGlobalSettingManager));
    if (settings == nullptr)
        return 0;
    CString xpath;
    xpath.Format(L"//%s/%s/%s", L"viewer_config", L"General", L"Load_Setting");
    IXMLDOMNodePtr loadSetting = settings->GetSettingNode(xpath);
    bool changed = false;
    // A new node gets no Type elements here, so it goes through the branch below that appends the
    // defaults and is then saved.
    if (!loadSetting) {
        loadSetting = CreateXMLDocument(L"Load_Setting", TRUE);
        if (!loadSetting)
            return 0;
        SetAttribute(loadSetting, L"Type", L"OFFICE");
        SetAttribute(loadSetting, L"Modality", L"DEFAULT");
        changed = true;
    }
    const CString timeout = GetAttributeText(loadSetting, L"Timeout");
    if (!timeout.IsEmpty()) {
        int seconds = 0;
        if (loadsetting::ParseWholeInteger(timeout, &seconds) && seconds > 0)
            CVLoaderRetriever::GetRetriever()->SetTimeout(seconds);
        else
            ZeltoTraceEx(L"[ CVLoader ] Load setting Timeout \"%s\" is no number of seconds; the retriever keeps its own",
                         timeout.GetString());
    }
    CString pipelined = GetAttributeText(loadSetting, L"Pipelined_download");
    if (pipelined.IsEmpty()) {
        pipelined = L"1";
        SetAttribute(loadSetting, L"Pipelined_download", pipelined);
        changed = true;
    }
    {
        // Text that is no number counts as on, as an absent attribute does, but the text in the
        // configuration is left alone.
        int value = 1;
        if (!loadsetting::ParseWholeInteger(pipelined, &value))
            value = 1;
        CSingleLock lock(&m_lock, TRUE);
        m_bPipelinedDownload = value;
    }
    IXMLDOMNodeListPtr types = loadsetting::TypeElements(loadSetting);
    const long typeCount = types ? types->Getlength() : 0;
    if (typeCount > 0) {
        // If no Type element has this name, nothing is registered; with the maps still empty,
        // GetProgressTable then answers with one whole-frame step and no progressive loading.
        const CString selected = GetAttributeText(loadSetting, L"Type");
        for (long i = 0; i < typeCount; ++i) {
            IXMLDOMNodePtr type = types->Getitem(i);
            const bool matches = GetAttributeText(type, L"Name") == selected;
            if (matches) {
                int fast = 0;
                if (!loadsetting::ParseWholeInteger(GetAttributeText(type, L"IS_High_Speed_Network"), &fast))
                    fast = 0;
                SetHighSpeedNetwork(fast);
            }
            // The call stands on the left of || on purpose: the other way round, a change in one
            // type would skip reading the types after it.
            changed = loadsetting::ReadLoadSettingEntries(*this, type, matches) || changed;
        }
        if (!changed)
            return 1;
    } else {
        loadsetting::AppendDefaultLoadTypes(*this, loadSetting);
        changed = true;
    }
    // Reached only when something was added. The node is handed back to the settings first, then
    // the settings are saved.
    settings->SetSettingNode(L"General", L"Load_Setting", loadSetting);
    settings->SaveSetting();
    return 1;
}
