// A parameter whose children are indexed instances of one parameter kind (one per image of a
// batch, one per view of a set); the packed id's parameter index picks the child.
#pragma once

#include "api/framework/VParameter.h"
#include "api/host/CorbantExport.h"

#include <memory>
#include <vector>

class IVEngine;

class CORBANT_EXPORT CVMultiParam : public CVParameter {
public:
    static constexpr unsigned int kSetCount = 5901;   // value: int count, grows by copies of child 0
    static constexpr unsigned int kAppendChild = 5902; // value: the CVParameter* to append
    static constexpr unsigned int kGetChild = 5903;    // extra: int index, value: CVParameter**

    explicit CVMultiParam(int componentId = 0);
    ~CVMultiParam() override;

    int GetParam(std::uint64_t id, void* value, void* extra) override;
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    int LoadParam(void* node) override;
    int LoadParam(CVPresentationStateAgent* agent) override;

    virtual int PrepareBatchParam(int first, int second, int third) { return 2; }
    virtual int AddRecordingParam() { return 2; }
    virtual int PrepareRecordingParam() { return 2; }
    virtual int RemoveAllRecordingParam();
    virtual int ResumeOriginalParam() { return 2; }

    CVParameter* GetOriginalParam() const { return m_originalParam; }
    IVEngine* GetOriginalEngine() const { return m_originalEngine; }

protected:
    CVParameter* m_originalParam = nullptr;
    // Holds the original parameter when this one owns it.
    std::unique_ptr<CVParameter> m_ownedOriginal;
    IVEngine* m_originalEngine = nullptr;
    std::vector<std::unique_ptr<CVParameter>> m_recording;

private:
    int GrowTo(int count);
    CVParameter* PickChild(std::uint64_t id, bool& valid);
};
