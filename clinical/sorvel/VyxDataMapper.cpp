/*
 * Keeps a list of mapped items and stores it as UTF-8 text, one item a line with four
 * tab-separated fields: id, flags, pattern and value. The base class's New, Open, SaveAs and Close
 * reach it through the OnFile hooks. Escape and Unescape are a pair and must change together, or
 * saved files no longer read back as they were. The lock m_lock guards the item list, not the
 * items' fields.
 */
#include "sorvel/VyxDataMapper.h"

#include "common/VyxGF.h"
#include "common/VyxResult.h"

#include "base/CodePage.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

IMPLEMENT_DYNCREATE(VyxDataMapper, CObject)

namespace vyx_data_mapper {

std::string Utf8(const CString& text) { return base::ToNarrow(text.GetString(), CP_UTF8); }

CString FromUtf8(const std::string& text) { return CString(base::ToWide(text, CP_UTF8).c_str()); }

// Tabs, line breaks and backslashes inside a field are escaped so that a line stays an item.
std::string Escape(const CString& text)
{
    std::string out;
    // Going byte by byte cannot split a character, since UTF-8 uses no ASCII byte inside a
    // multi-byte sequence.
    for (const char c : Utf8(text)) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c; break;
        }
    }
    return out;
}

CString Unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        // Other escaped characters stand for themselves, which is also how a doubled backslash
        // becomes one again.
        out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return FromUtf8(out);
}

bool ParseLine(const std::string& line, __VYX_DATAMAP_ITEM& item)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    // getline gives no field after a final tab, so an item with an empty value would come out with
    // three fields and be refused; the fourth is added here.
    if (!line.empty() && line.back() == '\t')
        fields.emplace_back();
    if (fields.size() != 4)
        return false;
    char* end = nullptr;
    const unsigned long id = std::strtoul(fields[0].c_str(), &end, 10);
    // strtoul turns an empty field into 0 without complaint, so that is checked apart; *end
    // catches trailing characters, and the limit matters where unsigned long has 64 bits.
    if (fields[0].empty() || *end || id > 0xFFFFFFFFul)
        return false;
    const unsigned long flags = std::strtoul(fields[1].c_str(), &end, 10);
    if (fields[1].empty() || *end || flags > 0xFFFFFFFFul)
        return false;
    item.nID = static_cast<unsigned>(id);
    item.dwFlags = static_cast<DWORD>(flags);
    item.strPattern = Unescape(fields[2]);
    item.strValue = Unescape(fields[3]);
    return true;
}

}  // namespace vyx_data_mapper

VyxDataMapper::VyxDataMapper(VyxLog* parent, int inheritPrefix, LPCTSTR prefix) : Sorvel(parent, inheritPrefix, prefix)
{
}

// Closing has to happen here, while virtual calls still reach this class's OnFileClose; in the
// base destructor the empty base hook would run.
VyxDataMapper::~VyxDataMapper() { Sorvel::Close(); }

void VyxDataMapper::LogFailure(int code, LPCTSTR detail, LPCTSTR function, int line)
{
    SetLog(Vyx_LOG_ERROR, Vyx_LOGCAT_APP, code, VyxResult::GetResultString(code), detail, CString(__FILE__), function,
           line, 1);
}

void VyxDataMapper::AddItem(unsigned id, DWORD flags, LPCTSTR pattern, LPCTSTR value)
{
    auto item = std::make_unique<__VYX_DATAMAP_ITEM>();
    item->nID = id;
    item->dwFlags = flags;
    item->strPattern = pattern ? pattern : L"";
    item->strValue = value ? value : L"";
    std::lock_guard lock(m_lock);
    m_items.push_back(std::move(item));
}

void VyxDataMapper::RemoveItemAll()
{
    std::lock_guard lock(m_lock);
    m_items.clear();
}

int VyxDataMapper::GetItemCount() const
{
    std::lock_guard lock(m_lock);
    return static_cast<int>(m_items.size());
}

std::vector<__VYX_DATAMAP_ITEM*> VyxDataMapper::CopyItemList() const
{
    std::lock_guard lock(m_lock);
    std::vector<__VYX_DATAMAP_ITEM*> items;
    items.reserve(m_items.size());
    // Only the pointers are copied. The items stay owned by m_items and end with RemoveItemAll,
    // New, Close or a successful Open.
    for (const auto& item : m_items)
        items.push_back(item.get());
    return items;
}

void VyxDataMapper::OnFileClose() { RemoveItemAll(); }

int VyxDataMapper::OnFileNew()
{
    RemoveItemAll();
    return 1;
}

int VyxDataMapper::OnFileOpen(LPCTSTR path)
{
    if (!VyxGF::IsFile(path)) {
        LogFailure(-210, path, L"VyxDataMapper::OnFileOpen", __LINE__);
        return 0;
    }
    std::ifstream in(vyx_data_mapper::Utf8(path), std::ios::binary);
    // Lines are parsed into a local list, so a bad line ends the open with the current items
    // untouched.
    std::vector<std::unique_ptr<__VYX_DATAMAP_ITEM>> items;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank lines are counted before they are skipped, so the logged number matches the file.
        ++number;
        // Binary mode leaves the CR of a CRLF ending in place. A CR belonging to a value was
        // written as an escape, so none is lost here.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        auto item = std::make_unique<__VYX_DATAMAP_ITEM>();
        if (!vyx_data_mapper::ParseLine(line, *item)) {
            CString detail;
            detail.Format(L"%s: line %d", path, number);
            LogFailure(-207, detail, L"VyxDataMapper::OnFileOpen", __LINE__);
            return 0;
        }
        items.push_back(std::move(item));
    }
    std::lock_guard lock(m_lock);
    // The old items move into the local list and are destroyed after the lock is released, as
    // locals go in reverse order.
    m_items.swap(items);
    return 1;
}

int VyxDataMapper::OnFileSave(LPCTSTR path)
{
    if (!VyxGF::IsValidPathName(path)) {
        LogFailure(-101, path, L"VyxDataMapper::OnFileSave", __LINE__);
        return 0;
    }
    std::string text;
    {
        // The lock is held only while the text is built, so other threads don't wait for the disk.
        std::lock_guard lock(m_lock);
        for (const auto& item : m_items)
            text += std::to_string(item->nID) + '\t' + std::to_string(item->dwFlags) + '\t' +
                    vyx_data_mapper::Escape(item->strPattern) + '\t' + vyx_data_mapper::Escape(item->strValue) + '\n';
    }
    // Written beside the target and renamed over it, so a failed save keeps the old file.
    const std::string target = vyx_data_mapper::Utf8(path);
    const std::string temporary = target + ".tmp";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    // Closing flushes the stream first, so a late write error shows in its state before the rename
    // can replace the old file.
    if (!out || std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::remove(temporary.c_str());
        LogFailure(-203, path, L"VyxDataMapper::OnFileSave", __LINE__);
        return 0;
    }
    return 1;
}
