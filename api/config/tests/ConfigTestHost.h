// The host of the configuration tests: a setting manager over one document (nodes handed out
// from private copies, stored back under the first element named by the section anywhere,
// written to a file by SaveSetting), and the lookups of the viewer objects.
#pragma once

#include "api/framework/CorbantEntry.h"
#include "api/framework/VAPIMLSupport.h"
#include "api/host/IXSettingManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "testkit/TestKit.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace configtest {

// Stands in for the viewer around the configuration code and lets tests check the stored XML with
// an independent tool. A test creates Lookups and sets a Settings object in it by id; the code
// under test then fetches nodes, edits them and stores them back. Write puts the resulting
// document into a file, which XPath and WellFormed hand to xmllint. Load must succeed before nodes
// are stored or the document is written.
class Settings : public IXSettingManager {
public:
    bool Load(const std::string& text)
    {
        m_document = CreateEmptyXMLDocument(TRUE);
        return m_document->loadXML(CString(text.c_str())) == VARIANT_TRUE;
    }
    CPropertyPage* GetFirstPage(IXMLDOMNodePtr) override { return nullptr; }
    int AddPage(CPropertyPage*, int, HINSTANCE, CString, int, CPropertyPage*, int) override { return 1; }
    int GetPageCount() override { return 0; }
    _PROPERTYPAGEINFO* GetPageInfo(int) override { return nullptr; }
    int LoadSetting() override { return 1; }
    int CloseSetting() override { return 1; }
    int SetUserProfile(void*, IXMLDOMNodePtr) override { return 0; }
    void* GetProfileOwner() override { return nullptr; }
    int ReloadViewerSetting() override { return 0; }
    IXMLDOMNodePtr RequestUserProfile(CString, CString, CString) override { return nullptr; }
    IXMLDOMNodePtr GetSettingNode(CString xpath) override
    {
        if (!m_document || xpath.IsEmpty())
            return nullptr;
        // The whole document is parsed again for each request, so edits to the returned node reach
        // m_document only through SetSettingNode.
        IXMLDOMDocumentPtr copy = CreateEmptyXMLDocument(TRUE);
        if (copy->loadXML(m_document->Getxml()) != VARIANT_TRUE)
            return nullptr;
        return SelectSingleNode(copy, xpath);
    }
    int SetSettingNode(CString group, CString child, IXMLDOMNodePtr node) override
    {
        // A missing section still returns 1, but stores is not raised.
        IXMLDOMNodePtr section = SelectSingleNode(m_document, L"//" + group);
        if (!section)
            return 1;
        // The old child goes first, so storing replaces it instead of adding a twin; the new one
        // lands last in the section. A null node just deletes.
        if (IXMLDOMNodePtr old = SelectSingleNode(section, child))
            RemoveNode(old);
        // The node belongs to another document, so a deep import has to come before it can be
        // attached here.
        if (node)
            section->appendChild(m_document->importNode(node, VARIANT_TRUE));
        ++stores;
        return 1;
    }
    int SaveSetting() override
    {
        // Only counts the call; the file comes from Write.
        ++saves;
        return 1;
    }
    // The configuration as a file for xmllint.
    std::filesystem::path Write(const std::string& name) const
    {
        std::filesystem::create_directories(PELIDOR_TEST_TMP);
        const std::filesystem::path file = std::filesystem::path(PELIDOR_TEST_TMP) / name;
        m_document->save(CString(file.wstring().c_str()));
        return file;
    }
    IXMLDOMDocumentPtr Document() const { return m_document; }
    int stores = 0;
    int saves = 0;

private:
    IXMLDOMDocumentPtr m_document;
};

// xmllint's answer to an XPath over the file; "" when it selects nothing.
inline std::string XPath(const std::filesystem::path& file, const std::string& xpath)
{
    std::string out;
    // An empty node set makes xmllint fail and gives "", while count() over nothing still answers
    // "0".
    if (testkit::RunTool("xmllint --xpath " + testkit::Quote(xpath) + " " + testkit::Quote(file) + " 2>/dev/null",
                         &out) != 0)
        return std::string();
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

inline bool WellFormed(const std::filesystem::path& file)
{
    return testkit::RunTool("xmllint --noout " + testkit::Quote(file) + " 2>/dev/null") == 0;
}

// Installs the lookups for one test; objects are set by id.
class Lookups {
public:
    Lookups()
    {
        // The table is static and outlives each test, so leftovers are dropped before the lookups
        // go in.
        Table().clear();
        SetGlobalObjectInterface(&Find);
        SetViewerObjectInterface(&Find);
        CVAPIMLSupport::LoadStringTable();
    }
    ~Lookups()
    {
        SetGlobalObjectInterface(nullptr);
        SetViewerObjectInterface(nullptr);
        Table().clear();
    }
    Lookups(const Lookups&) = delete;
    Lookups& operator=(const Lookups&) = delete;
    // Keeps the bare pointer; the caller still owns the object.
    void Set(int id, void* object) { Table()[id] = object; }

private:
    // Static because Find is handed out as a plain function pointer and has no object to reach.
    static std::map<int, void*>& Table()
    {
        static std::map<int, void*> table;
        return table;
    }
    static void* Find(int id)
    {
        const auto it = Table().find(id);
        return it == Table().end() ? nullptr : it->second;
    }
};

// Keeps the low byte of each character, so it suits ASCII text only.
inline std::string Narrow(const CString& text)
{
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i)
        out.push_back(static_cast<char>(text[i]));
    return out;
}

} // namespace configtest
