// The main program's setting manager (global object 1010): the viewer configuration and the
// registry of option pages, in slot order. Bodies answer "nothing there", so that a stand-in
// names only what it answers.
#pragma once

#include "base/CString.h"
#include "base/Types.h"
#include "xml/XMLDOMNode.h"

class CPropertyPage;

class IXSettingManager {
public:
    virtual ~IXSettingManager() = default;
    virtual CPropertyPage* GetFirstPage(IXMLDOMNodePtr /*unused*/) { return nullptr; }
    virtual int AddPage(CPropertyPage* /*page*/, int /*templateId*/, HINSTANCE /*module*/, CString /*title*/,
                        int /*level*/, CPropertyPage* /*parent*/, int /*order*/)
    {
        return 1;
    }
    virtual int GetPageCount() { return 0; }
    virtual void* GetPageInfo(int /*index*/) { return nullptr; }
    // A node of a private copy of the configuration at the XPath, or null.
    virtual IXMLDOMNodePtr GetSettingNode(CString xpath) = 0;
    // Stores the node as the child of the group under viewer_config; 1, 0 when no copy of it
    // could be made.
    virtual int SetSettingNode(CString group, CString childXPath, IXMLDOMNodePtr node) = 0;
    virtual int SaveSetting() = 0;
    virtual int LoadSetting() { return 1; }
    virtual int CloseSetting() { return 1; }
};
