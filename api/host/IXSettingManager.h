// The main program's setting manager (global object 1010), in slot order: the viewer
// configuration read by XPath on private copies, the registry of option pages and the
// hand-over of the user profile.
#pragma once

#include "base/CString.h"
#include "base/Module.h"
#include "xml/XMLDOMNode.h"

class CPropertyPage;

// One registered option page; the setting manager owns the record and the page.
struct _PROPERTYPAGEINFO {
    CPropertyPage* pPage = nullptr;
    int nTemplateId = 0;
    CString strTitle;
    int nLevel = 0;  // 0 at the top of the page tree, 1 below another page
    CPropertyPage* pParentPage = nullptr;
    int nOrder = 0;  // among the pages of the same parent, smaller first
};

class IXSettingManager {
public:
    virtual ~IXSettingManager() = default;
    // The page of the first record, null when none is registered; the node is not used.
    virtual CPropertyPage* GetFirstPage(IXMLDOMNodePtr unused) = 0;
    // Takes over the page; always 1.
    virtual int AddPage(CPropertyPage* page, int templateId, HINSTANCE module, CString title, int level,
                        CPropertyPage* parentPage, int order) = 0;
    virtual int GetPageCount() = 0;
    // Null for an index outside the list; the record stays the manager's.
    virtual _PROPERTYPAGEINFO* GetPageInfo(int index) = 0;
    // A node of a private copy of the configuration (free to change), or null.
    virtual IXMLDOMNodePtr GetSettingNode(CString xpath) = 0;
    // Replaces the group's child named by the XPath with a copy of the node (a null node
    // only removes it); 0, the group unchanged, when no copy could be made.
    virtual int SetSettingNode(CString group, CString childXPath, IXMLDOMNodePtr node) = 0;
    // The configuration lasts for the run: nothing is written. Always 1.
    virtual int SaveSetting() = 0;
    virtual int LoadSetting() = 0;
    virtual int CloseSetting() = 0;
    // 1 when the profile's viewer_config became the configuration.
    virtual int SetUserProfile(void* owner, IXMLDOMNodePtr profile) = 0;
    virtual void* GetProfileOwner() = 0;
    // 1 when the study list handled the request (its viewer_config, when it sent one, is now
    // the configuration); 0 when the study list is missing or left it unhandled (0 or -1).
    virtual int ReloadViewerSetting() = 0;
    // The study list's answer document when it holds a component, else null.
    virtual IXMLDOMNodePtr RequestUserProfile(CString section, CString entry, CString type) = 0;
    // Called by the sender of the profile once the viewer has started up on it: the
    // configuration as it stands is what the user has not changed yet.
    virtual void ProfileApplied() {}
    // After the option sheet's OK: the configuration lasts for the run, so nothing is written.
    virtual int SaveUserConfig() { return 1; }
    // After the option sheet was left without OK: the user's viewer settings go to the study
    // list, which keeps the user's profile.
    virtual void OnOptionsCancelled() {}
};
