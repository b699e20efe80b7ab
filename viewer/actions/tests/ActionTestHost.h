// The host objects the hot-key action tests stand in: a study list that answers the refresh
// and modification-time requests with fixture documents, and a system-information table.
#pragma once

#include "api/host/IXCommonModule.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "base/CString.h"
#include "viewer/loading/tests/ViewerTestHost.h"

#include <map>
#include <vector>

namespace actiontesthost {

// Answers 1509 and 1514 with the fixture documents; a refused request answers 0. Every id
// sent is kept in order.
class StudyList : public IXCommonModule {
public:
    int Send(UINT id, IXCommonModule*, void* data) override
    {
        sent.push_back(id);
        if (id != 1509 && id != 1514)
            return -1;
        auto* record = static_cast<ModuleMessageRecord*>(data);
        if (record == nullptr)
            return 0;
        requests[id] = GetOwnerDocument(record->first);
        const auto found = answers.find(id);
        if (found == answers.end())
            return 0;
        CopyNodeInto(record->second, viewertesthost::Parse(found->second)->GetdocumentElement(), TRUE);
        return 1;
    }
    int Request(UINT id, IXCommonModule*, void*, void* out) override
    {
        if (id == 1554 && out != nullptr)
            *static_cast<int*>(out) = multiframe;
        return 1;
    }
    int Init(PFN_GLOBAL_OBJECT) override { return 1; }
    int Count(UINT id) const
    {
        int count = 0;
        for (UINT one : sent)
            count += one == id ? 1 : 0;
        return count;
    }
    std::map<UINT, CString> answers;
    std::map<UINT, IXMLDOMDocumentPtr> requests;
    std::vector<UINT> sent;
    int multiframe = 0;
};

// Keys read as set (0 when never set); each set is kept as key * 10 + value; events written
// are kept as their type.
class SystemInfo : public IXSystemInfo {
public:
    int GetInfo(UINT key, void* out, void*) override
    {
        if (out != nullptr)
            *static_cast<int*>(out) = values[key];
        return 1;
    }
    int SetInfo(UINT key, void* in, void*) override
    {
        values[key] = in != nullptr ? *static_cast<int*>(in) : 0;
        history.push_back(key * 10 + static_cast<UINT>(values[key]));
        return 1;
    }
    int GetRunType() override { return 0; }
    double GetMemoryBudget() override { return 0; }
    int IsShiftDelayEnabled() override { return 0; }
    int WriteEpicEvent(CString event, CString, CString) override
    {
        events.push_back(event);
        return 1;
    }
    std::map<UINT, int> values;
    std::vector<UINT> history;
    std::vector<CString> events;
};

} // namespace actiontesthost
