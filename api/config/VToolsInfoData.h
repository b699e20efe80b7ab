// The information record of one tool panel: caption, owning module, type, id and item list,
// with a few parameters that function units set and read by packed parameter id; the panels
// that show it observe it.
#pragma once

#include "api/framework/VSubject.h"
#include "api/host/CorbantExport.h"
#include "base/CString.h"
#include "base/Module.h"

#include <cstdint>
#include <mutex>
#include <vector>

using TOOLSINFOTYPE = int;

class CORBANT_EXPORT CVToolsInfoData : public CVSubject {
public:
    static constexpr unsigned int kToolState = 100;     // the state SetState takes
    static constexpr std::uint64_t kSelectedTool = 102; // the pair: value and extra
    static constexpr unsigned int kHold = 103;          // not 0 adds a hold, 0 takes one away
    // The segmentation tools' items: the advanced dialog's state, its close notice, the basic
    // segmentation switch and the morphology count (1 to 5); a new volume and item 52009 only
    // notify the observers.
    static constexpr unsigned int kAdvancedDialog = 51020;
    static constexpr unsigned int kAdvancedDialogClosed = 51021;
    static constexpr unsigned int kBasicSegmentEnable = 51050;
    static constexpr unsigned int kMorphologyCount = 51060;
    static constexpr unsigned int kNewVolume = 10417;
    static constexpr unsigned int kNoticeOnly = 52009;

    explicit CVToolsInfoData(HINSTANCE module = nullptr);
    // Takes what assignment takes; the parameters start at their defaults.
    CVToolsInfoData(const CVToolsInfoData& other);
    ~CVToolsInfoData() override;
    // Caption, module, type, id and the items up to the first 0; the parameters stay.
    CVToolsInfoData& operator=(const CVToolsInfoData& other);

    void SetToolsInfoID(unsigned int id) { m_toolId = id; }
    unsigned int GetToolsInfoID() const { return m_toolId; }
    void SetToolsInfoType(TOOLSINFOTYPE type) { m_type = type; }
    TOOLSINFOTYPE GetToolsInfoType() const { return m_type; }
    void SetToolsInfoCaption(const CString& caption) { m_caption = caption; }
    CString GetToolsInfoCaption() const { return m_caption; }
    void SetToolsInfoModule(HINSTANCE module) { m_module = module; }
    HINSTANCE GetToolsInfoModule() const { return m_module; }

    int AddToolsInfoItem(unsigned int id);
    int GetToolsInfoItemCount() const;
    unsigned int GetToolsInfoItem(int position) const;
    int UnInitialize();

    // The parameter number is the low 16 bits of the packed id; 2 when it was one of the
    // record's, 0 otherwise.
    virtual int SetParamInfo(std::uint64_t id, void* value, void* extra);
    // Answers only bare parameter numbers (upper 32 bits 0); 2 when answered.
    virtual int GetParamInfo(std::uint64_t id, void* out, void* out2);

private:
    static bool IsReference(unsigned int parameter);
    int SetState(void* value, void* extra);

    mutable std::mutex m_lock;
    unsigned int m_toolId = 0;
    TOOLSINFOTYPE m_type = 0;
    CString m_caption;
    HINSTANCE m_module = nullptr;
    int m_state = 0;
    int m_holdCount = 0;
    std::vector<unsigned int> m_items;
    int m_valueA = 0;
    int m_level = 1;
    int m_pair[2] = {0, -1};
    void* m_reference = nullptr;
    int m_referenceInt = 0;
    int m_valueB = 0;
};

// The record's active value (item 100): its tools are enabled while it is non-zero; a force flag
// as the second value sets it even while the record is held.
namespace corbant {
constexpr unsigned int kToolsInfoActive = 100;
} // namespace corbant
