// The segmentation state of one 2D function unit: the display switch and the request
// templates the segmentation component re-applies to every slice. Reached through packed ids
// of its own function unit only; every handled change notifies the observers. The switch is
// stored (presentation state and XML); the templates are not.
#pragma once

#include "api/framework/VParameter.h"
#include "api/host/CorbantExport.h"
#include "base/PtrArray.h"

#include <mutex>

struct SEG_INFO_CMD;

enum : unsigned int {
    MV_BASIC_SEGMENT_COUNT = 51001,
    MV_BASIC_SEGMENT_FIND = 51002,
    MV_BASIC_SEGMENT_TEMPLATE = 51003,
    MV_BASIC_SEGMENT_UPDATE = 51004,
    MV_BASIC_SEGMENT_REMOVE = 51005,
    MV_BASIC_SEGMENT_ADD = 51006,
    MV_BASIC_SEGMENT_DELETE = 51007,
    MV_BASIC_SEGMENT_REMOVE_ALL = 51008,
    MV_BASIC_SEGMENT_ADD_3D = 51009,
    MV_BASIC_SEGMENT_ENABLE = 51050,
};

class CORBANT_EXPORT CVParamBasicSegment : public CVParameter {
public:
    enum : unsigned short { kTagBegin = 5845, kTagEnable = 51050, kTagEnd = 5846 };

    CVParamBasicSegment(int fuIndex, int paramId);
    // Copies carry no values: a copy starts empty.
    CVParamBasicSegment(const CVParamBasicSegment& source);
    CVParamBasicSegment& operator=(const CVParamBasicSegment& source);
    ~CVParamBasicSegment() override;

    int GetParam(std::uint64_t id, void* value, void* extra) override;
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    // Mode 101 (a layout change) keeps the switch.
    int Reset(int mode) override;
    int Refresh() override { return 2; }
    IVParameter* Duplicate() override;
    int SaveParam(void* node) override;
    int SaveParam(CVPresentationStateAgent* agent) override;
    int LoadParam(void* node) override;
    int LoadParam(CVPresentationStateAgent* agent) override;
    int CopyParam(CVParameter*) override { return 2; }

    int Update2DFULayout(int, int, int) { return Reset(101); }

protected:
    void RemoveAllTemplate();

private:
    int GetOwn(unsigned int id, void* value, void* extra);
    // 2 when the id is one of this parameter's.
    int SetOwn(unsigned int id, void* value, void* extra);
    void AddTemplate(const SEG_INFO_CMD* request);
    void UpdateTemplate(const SEG_INFO_CMD* request, int templateId);
    void RemoveTemplateById(int templateId);
    void SetEnable(int flag);
    void FreeCopies();

    std::mutex m_lock;
    CPtrArray m_templates;
    int m_fuIndex = 0;
    int m_enable = 0;
    SEG_INFO_CMD* m_lastAdded = nullptr;
    SEG_INFO_CMD* m_lastRemoved = nullptr;
};
