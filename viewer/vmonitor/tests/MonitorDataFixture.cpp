#include "MonitorDataFixture.h"

#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataSeriesInfo.h"
#include "viewer/viewmodel/VSimpleViewManager.h"
#include "xml/MsXml.h"
#include "viewer/vmonitor/monitor/VMonitorCore.h"

namespace monitordatatest {

std::string Narrow(const CString& text)
{
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i)
        out += static_cast<char>(text[i]);
    return out;
}

UnitFake::UnitFake(const CString& name, Log& log, int viewID) : CVFunctionUnit(nullptr), m_log(log)
{
    SetFUName(name);
    if (viewID >= 0) {
        m_view = std::make_unique<ViewFake>();
        m_view->SetRelationID(viewID);
        AddView(m_view.get());
    }
}

UnitFake::~UnitFake() = default;

int UnitFake::Start()
{
    m_log.push_back(Narrow(GetFUName()) + " start");
    if (throwOnStart)
        throw std::runtime_error("unit failed to start");
    return 1;
}

int UnitFake::Stop()
{
    m_log.push_back(Narrow(GetFUName()) + " stop");
    return 1;
}

int UnitFake::ResetFU()
{
    m_log.push_back(Narrow(GetFUName()) + " reset");
    return 1;
}

int UnitFake::RefreshFU()
{
    m_log.push_back(Narrow(GetFUName()) + " reload");
    return 1;
}

int UnitFake::SaveFUPS(CVPresentationStateAgent* agent)
{
    m_log.push_back(Narrow(GetFUName()) + " save");
    agent->SaveElement(1, 0, nullptr);
    agent->SaveText(2, GetFUName());
    return 1;
}

int UnitFake::LoadFUPS(CVPresentationStateAgent* agent)
{
    // The caller has stepped over the first element already.
    CString text;
    const int tag = agent->GetNextTag();
    if (tag == 2)
        agent->LoadText(text);
    m_log.push_back(Narrow(GetFUName()) + " load " + Narrow(text));
    return 1;
}

int UnitFake::GetValue(std::uint64_t id, void* value, void* extra)
{
    if (id == 5511 && usesVolume != -2) {
        *static_cast<int*>(value) = usesVolume;
        return 2;
    }
    if (id == 5503 && value != nullptr) {
        *static_cast<CString*>(value) = GetFUName();
        return 2;
    }
    if (id == 5525 && dataMode != -1) {
        *static_cast<int*>(value) = dataMode;
        return 2;
    }
    return CVFunctionUnit::GetValue(id, value, extra);
}

int UnitFake::SetValue(std::uint64_t id, void* value, void* extra)
{
    if (id == 5540)
        values5540.push_back({*static_cast<CString*>(value), *static_cast<CString*>(extra)});
    else if (id == 5527)
        m_log.push_back(Narrow(GetFUName()) + " pair " + std::to_string(static_cast<int*>(value)[0]) + "," +
                        std::to_string(static_cast<int*>(value)[1]));
    return 2;
}

CWnd* UnitFake::GetToolWindow(CWnd*)
{
    return toolWindow;
}

CVDataUnit* DataFake::CreateDataUnit(CString study, CString series, CString sequence, int mode, int parameter)
{
    made.push_back({study, series, sequence, mode, parameter});
    return CVDataManager::CreateDataUnit(study, series, sequence, mode, parameter);
}

int DataFake::RemoveDataUnit(CVDataUnit* unit)
{
    released.push_back(unit);
    return CVDataManager::RemoveDataUnit(unit);
}

CVDataUnit* DataFake::CreateDataUnitForKeys(CString study, CStringList* keys)
{
    return managerUnits ? CVDataManager::CreateDataUnitForKeys(study, keys) : forKeys;
}

CVDataUnit* DataFake::CreateDataUnitForDimension(CString study, CString dimension, CString first, CString second,
                                                 int number)
{
    return managerUnits ? CVDataManager::CreateDataUnitForDimension(study, dimension, first, second, number)
                        : forDimension;
}

int Relations::SetData(int id, IVData* data, int index)
{
    if (log != nullptr)
        log->push_back("bind " + std::to_string(id) + (data != nullptr ? " data" : " none"));
    return CVRelationManager::SetData(id, data, index);
}

void Relations::AttachDataUnit(int id, CVDataUnit* unit, int index)
{
    if (log != nullptr)
        log->push_back("attach " + std::to_string(id));
    CVRelationManager::AttachDataUnit(id, unit, index);
}

void MonitorDataTest::SetUp()
{
    layout = std::make_unique<CVLayoutManager>();
    relations.log = &log;
    host.Global(corbant::kGlobalMonitorManager, &monitors);
    host.Viewer(corbant::kViewerLayoutManager, layout.get());
    host.Viewer(corbant::kViewerDataManager, static_cast<IVDataManager*>(&data));
    host.Viewer(corbant::kViewerPresentationStateManager, &states);
    host.Viewer(corbant::kViewerRelationManager, static_cast<IVRelationManager*>(&relations));
    host.Viewer(corbant::kViewerScoutManager, static_cast<IVScoutManager*>(&scouts));
    host.Viewer(corbant::kViewerToolboxDataManager, static_cast<CVToolboxDataManager*>(&toolbox));
    int one = 1;
    layout->GetParamLayout()->SetParam(CVParamLayout::kVirtualMonitorCount, &one, nullptr);
}

void MonitorDataTest::TearDown()
{
    data.ReleaseAll();
    layout.reset();
}

CVDataStudyInfo* MonitorDataTest::AddStudy(const CString& uid, const std::vector<std::pair<CString, int>>& series,
                                           int nearLine)
{
    CString text;
    text.Format(L"<study><study_key>K%s</study_key><study_instance_uid>%s</study_instance_uid>", uid.GetString(),
                uid.GetString());
    for (const auto& [seriesUID, count] : series) {
        CString one;
        one.Format(L"<series><series_instance_uid>%s</series_instance_uid><modality>CT</modality>",
                   seriesUID.GetString());
        for (int i = 1; i <= count; ++i) {
            CString instance;
            instance.Format(L"<instance><sop_instance_uid>%s.%d</sop_instance_uid><image_no>%d</image_no>"
                            L"<frame_info>1</frame_info></instance>",
                            seriesUID.GetString(), i, i);
            one += instance;
        }
        text += one + L"</series>";
    }
    text += L"</study>";
    IXMLDOMDocumentPtr document = viewertesthost::Parse(text);
    auto* study = new CVDataStudyInfo(document->GetdocumentElement(), 0);
    IXMLDOMNodeListPtr nodes = SelectNodes(document->GetdocumentElement(), L"series");
    for (long i = 0; nodes && i < nodes->Getlength(); ++i)
        study->CreateSeries(nodes->Getitem(i), 0, 0, 0, 0);
    if (nearLine != 0)
        study->ViewState().SetHSMStatus(nearLine);
    data.AddLoadedStudy(study);
    return study;
}

std::vector<std::string> MonitorDataTest::StoredKeys(const Monitor& monitor) const
{
    std::vector<std::string> keys;
    for (const CString& key : monitor.Core().GetFUPSKeys())
        keys.push_back(Narrow(key));
    return keys;
}

} // namespace monitordatatest
