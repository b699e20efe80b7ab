// The toolbox data manager (viewer object 5006; the hanging protocols keep more of them): the
// general viewer options of viewer_config/General, the tool-information records, the recent
// tool buttons, the toolboxes of the two toolbar types (1 simple, 2 advanced) and the
// per-monitor toolbar and thumbnail-bar layout, announced through the toolbar container.
#pragma once

#include "api/config/ToolboxItem.h"
#include "api/host/CorbantExport.h"
#include "base/CString.h"
#include "base/Module.h"
#include "xml/XMLDOMNode.h"

#include <memory>
#include <vector>

class CVPresentationStateAgent;
class CVSubject;
class CVTBContainerData;
class CVToolboxData;
class CVToolsInfoData;

class CORBANT_EXPORT CVToolboxDataManager {
public:
    CVToolboxDataManager();
    CVToolboxDataManager(const CVToolboxDataManager&) = delete;
    CVToolboxDataManager& operator=(const CVToolboxDataManager&) = delete;
    virtual ~CVToolboxDataManager();

    // Reads and completes viewer_config/General; 0 when the configuration has none.
    int Initialize();
    int UnInitialize();
    virtual CVTBContainerData* GetTBContainerData();
    // The container as the subject the bars observe.
    virtual CVSubject* GetChangeSubject();
    // Tells the toolboxes that the active pane or the unit it shows changed (code 184), so that
    // groups for one kind of pane come or go.
    void TellActivePaneChanged();

    // Thumbnail-bar options (tb_opt); the setters do nothing without General.
    int IsTNDisplaySeriesDesc() const { return m_seriesDescMode; }
    int IsTNDisplaySeriesOrder() const { return m_seriesOrder; }
    int IsShowTNScrollbar() const { return m_tnScrollbar; }
    // -1 steps 0, 1, 2, 0; another value is stored as it is.
    void SetDisplaySeriesDesc(int mode);
    void SetDisplaySeriesOrder();
    void SetShowTNScrollbar();

    // Column lists by position (ids of the exam displays); -1 for a position not held.
    int AddExamInfo(int id);
    int AddRelatedExamInfo(int id);
    int AddISTitleBarInfo(int id);
    int GetExamInfo(int position) const;
    int GetRelatedExamInfo(int position) const;
    int GetISTitleBarInfo(int position) const;
    int GetExamInfoCount() const { return static_cast<int>(m_examColumns.size()); }
    int GetRelatedExamInfoCount() const { return static_cast<int>(m_relatedColumns.size()); }
    int GetISTitleBarInfoCount() const { return static_cast<int>(m_titleColumns.size()); }
    void ResetExamInfo() { m_examColumns.clear(); }
    void ResetRelatedExamInfo() { m_relatedColumns.clear(); }
    void ResetISTitleBarInfo() { m_titleColumns.clear(); }

    // Patient-tab groups 0 to 2.
    int AddPatientTabInfo(int group, int id);
    int GetPatientTabInfo(int group, int position) const;
    int GetPatientTabInfoCount(int group) const;
    void ResetPatientTabInfo();
    void UpdatePatientTabInfo();

    CString GetRelatedExamInfoKey() const;
    CString GetRelatedExamInfoColWidth(const CString& key) const;
    void SetRelatedExamInfoColWidth(const CString& key, const CString& value);

    // Tool-information records.
    virtual int AddToolsInfoData(const CVToolsInfoData& record);
    CVToolsInfoData* GetToolsInfoData(int type);
    virtual CVToolsInfoData* GetToolsInfoData(HINSTANCE module, int type);
    virtual CVToolsInfoData* GetToolsInfoDataByIndex(int index);
    int GetToolsInfoDataCount() const { return static_cast<int>(m_toolsInfo.size()); }
    // The earlier name of GetToolsInfoDataCount, kept for the state-variable manager.
    virtual int GetToolsInfoCount() { return GetToolsInfoDataCount(); }
    int EnableToolsInfoAll(int enable);

    // Recent tool buttons, most recent first; 0 when the button already is the most recent.
    virtual int AddRecentBtn(HINSTANCE module, unsigned int id);
    _TOOLBOXITEM* GetRecentBtn(int index) const;
    int GetButtonCount() const { return static_cast<int>(m_recent.size()); }

    CString GetTBPresetName(int type) const;
    void SetTBPresetName(int type, const CString& name);
    int AddHP(const CString& name);
    int AddHPGroup(const CString& name);
    void SetEnableRefreshBtn(int flag) { m_refreshButton = flag; }
    int GetEnalbeRefreshBtn() const { return m_refreshButton; }

    // Toolboxes of toolbar type 1 or 2 by position; a position may hold an empty slot while
    // an update runs.
    CVToolboxData* GetToolboxData(int type, int index) const;
    int GetToolboxDataCount(int type) const;
    int GetToolboxDataCount() const;
    int AddToolboxData(int type, const CVToolboxData& data, int position);
    // The toolbox of that caption, made (column count 2 or 4) when the type has none.
    virtual CVToolboxData* FindToolboxData(int type, const CString& caption, int position);
    int UpdateToolboxData(int type, int index, const CVToolboxData* data);
    int EndUpdateToolboxData(int type);
    int ResetToolbox(int type);
    int ResetToolboxData();
    virtual int ResetToolboxDataAndToolProperty();
    void ResetToolProperty();

    // Per-monitor layout by monitor position; a setter replaces the monitor's entry or
    // appends at the end of the list.
    virtual int GetToolboxType(int monitor);
    virtual void SetToolboxType(int value, int monitor);
    virtual int GetToolboxPos(int monitor);
    virtual void SetToolboxPos(int value, int monitor);
    virtual int GetToolboxVisible(int monitor);
    virtual void SetToolboxVisible(int value, int monitor);
    virtual int GetTNVisible(int monitor);
    virtual void SetTNVisible(int value, int monitor);
    virtual int GetTNPos(int monitor);
    virtual void SetTNPos(int value, int monitor);
    virtual int IsTNModeImage(int monitor);
    virtual void SetTNMode(int value, int monitor);
    int GetToolBoxCount() const { return static_cast<int>(m_toolbarType.size()); }
    int GetTNCount() const { return static_cast<int>(m_tnPos.size()); }

    // The layout block of a saved layout's tag stream; Load is entered after the block's
    // start tag and returns the tag that ends its reading.
    int Save(CVPresentationStateAgent* agent);
    int Load(CVPresentationStateAgent* agent);
    void SaveToDemoFolder(IXMLDOMNodePtr node);
    void LoadFromDemoFolder(IXMLDOMNodePtr node);
    // Takes over a protocol's toolboxes, per-monitor layout and preset names.
    int CopyFromHP(const CVToolboxDataManager& protocol);
    // The layout manager's hand-over of the hanging-protocol manager; the protocol's own
    // toolbox data comes through CopyFromHP(protocol).
    virtual void CopyFromHP(void* /*hpManager*/) {}

private:
    using Toolboxes = std::vector<std::unique_ptr<CVToolboxData>>;

    Toolboxes* ToolboxesOf(int type);
    const Toolboxes* ToolboxesOf(int type) const;
    int DefaultBarPosition(int monitor) const;
    // Writes the tb_opt attribute after the container's notification.
    void WriteTbOption(const wchar_t* name, int value);
    void ToggleTbOption(int& flag, int code, const wchar_t* name);
    void ReadGeneral(IXMLDOMNodePtr general, bool& changed);
    void ReadExamInformation(IXMLDOMNodePtr general, bool& changed);
    void ReadTbOption(IXMLDOMNodePtr general, bool& changed);
    void CopyToolboxesFrom(const CVToolboxDataManager& protocol);
    void CopyLayoutFrom(const CVToolboxDataManager& protocol);

    Toolboxes m_simple;
    Toolboxes m_advanced;
    std::vector<CString> m_hpNames;
    std::vector<CString> m_hpGroupNames;
    std::vector<int> m_examColumns;
    std::vector<int> m_titleColumns;
    std::vector<int> m_relatedColumns;
    std::vector<std::unique_ptr<_TOOLBOXITEM>> m_recent;
    std::vector<std::unique_ptr<CVToolsInfoData>> m_toolsInfo;
    std::vector<int> m_toolbarType;
    std::vector<int> m_toolbarPos;
    std::vector<int> m_toolbarVisible;
    std::vector<int> m_tnVisible;
    std::vector<int> m_tnPos;
    std::unique_ptr<CVTBContainerData> m_container;
    CString m_presetName[2];
    std::vector<int> m_tnMode;
    int m_seriesDescMode = 0;
    std::vector<int> m_patientTab[3];
    int m_seriesOrder = 0;
    int m_tnScrollbar = 0;
    int m_refreshButton = 0;
};
