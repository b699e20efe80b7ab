// The tool button registry (viewer object 5005): every module's tool buttons by group
// caption, the bitmaps of their image strips and the ordered captions of the groups.
#pragma once

#include "api/config/ButtonInfo.h"
#include "api/host/CorbantExport.h"
#include "base/CString.h"
#include "base/Module.h"

#include <map>
#include <memory>
#include <vector>

class CBitmap;

class CORBANT_EXPORT CVGUIDataManager {
public:
    CVGUIDataManager();
    CVGUIDataManager(const CVGUIDataManager&) = delete;
    CVGUIDataManager& operator=(const CVGUIDataManager&) = delete;
    virtual ~CVGUIDataManager();

    // Replaces the record's group by its caption, in the caller's record too; 1.
    virtual int AddBtnInfo(_BUTTON_INFO& info);
    // The bitmap resource of the module, kept until UnInitialize; null when it did not load.
    virtual void* AddBtnBitmap(HINSTANCE module, unsigned int bitmapId);
    // A BMP or PNG file as a section at its own size, kept until UnInitialize; null when it
    // did not load.
    void* AddBtnBitmap(const CString& path);
    // The first record bound to the key-map action; null when none.
    virtual _BUTTON_INFO* GetBtnInfo(unsigned int actionId);
    // The first record of the command whose module is loaded with that handle.
    _BUTTON_INFO* GetBtnInfo(HINSTANCE module, unsigned int commandId);
    // The record at the position of the group, the group taken as given.
    _BUTTON_INFO* GetBtnInfo(const CString& group, int* index);
    // Replaces the caller's group by its caption; the group's record count.
    int GetBtnCount(CString& group);
    int ChangeBtnString(const CString& group, unsigned int commandId, const CString& caption);
    // Keeps the captions in ascending order; the first caption of an order wins.
    virtual void SetToolsCaption(int order, const CString& group);
    CString GetToolsCaption(int index) const;
    int GetToolsCount() const { return static_cast<int>(m_captions.size()); }
    // A tool's buttons greyed on every bar; the bars keep their own enable states.
    virtual void DisableButtons(unsigned int /*commandId*/) {}
    int UnInitialize();

    // The display caption of an internal group name; other names stay as they are.
    static CString GroupCaption(const CString& group);

private:
    using Buttons = std::vector<std::unique_ptr<_BUTTON_INFO>>;

    std::map<CString, std::unique_ptr<Buttons>> m_groups;
    std::vector<std::unique_ptr<CBitmap>> m_bitmaps;
    std::vector<_TOOLSCAPTION> m_captions;
};
