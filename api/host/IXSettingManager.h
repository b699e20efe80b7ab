// The main program's setting manager (global object 1010), in slot order: option pages and
// the in-memory viewer configuration that the libraries read and write by XPath.
#pragma once

#include "base/CString.h"
#include "base/Module.h"
#include "xml/XMLDOMNode.h"

class IXSettingManager {
public:
    virtual ~IXSettingManager() = default;
    virtual void* GetFirstPage(IXMLDOMNodePtr node) = 0;
    virtual int AddPage(void* page, int templateId, HINSTANCE module, CString title, int level, void* parent,
                        int order) = 0;
    virtual int GetPageCount() = 0;
    virtual void* GetPageInfo(int index) = 0;
    // A node of a private copy of the configuration, or null.
    virtual IXMLDOMNodePtr GetSettingNode(CString xpath) = 0;
    // Puts a copy of node in place of the group's child; 0 when no copy could be made.
    virtual int SetSettingNode(CString group, CString childXPath, IXMLDOMNodePtr node) = 0;
    virtual int SaveSetting() = 0;
    virtual int LoadSetting() = 0;
    virtual int CloseSetting() = 0;
};
