// The named window presets of the viewer, grouped by modality and kept in step with the
// WindowingPresets section of the viewer configuration: read at construction (or written
// from the built-in set when the section is missing), refreshed before every read.
#pragma once

#include "api/framework/VParameter.h"
#include "api/host/CorbantExport.h"
#include "base/CString.h"

#include <memory>
#include <vector>

class CStringArray;
class IXMLDOMNodePtr;

// One preset: level and width as the configuration writes them.
struct CORBANT_EXPORT _WINDOWING_PRESET_INFO {
    CString strModality;
    CString strTitle;
    CString strLevel;
    CString strWidth;
    int nFilter = 0;
    int nFilterValue = 0;
};

class CORBANT_EXPORT CVParamWindowingPreset : public CVParameter {
public:
    CVParamWindowingPreset();
    ~CVParamWindowingPreset() override;

    int GetParam(std::uint64_t id, void* value, void* extra) override;
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    int Reset(int flag) override;
    int Refresh() override { return 2; }
    // A plain parameter, not a preset list.
    IVParameter* Duplicate() override;
    int SaveParam(CVPresentationStateAgent* agent) override;
    using CVParameter::SaveParam;

    int GetModalityCount() const { return static_cast<int>(m_modalities.size()); }
    CString GetModality(int index) const { return *m_modalities[static_cast<size_t>(index)]; }
    // The presets of modality index.
    int GetPresetCount(int index) const { return static_cast<int>(m_presets[static_cast<size_t>(index)].size()); }

    void Initialize();
    void LoadWindowingPresets();
    void SaveWindowingPresets();

private:
    using PresetList = std::vector<std::unique_ptr<_WINDOWING_PRESET_INFO>>;

    void RemoveArray();
    void ReceiveWindowingPresets(IXMLDOMNodePtr section);
    void ReadPresets(IXMLDOMNodePtr modality, const CString& name, PresetList& list);
    void MakeBuiltInSet();
    // The index of the modality compared exactly, -1 when it is not held.
    int FindModality(const CString& modality) const;
    void ApplyModalityList(const CStringArray& wanted);
    int GetOwnParam(unsigned int id, void* value, void* extra);
    void SetOwnParam(unsigned int id, void* value, void* extra);

    // Parallel lists: entry i of m_presets holds the presets of modality i.
    std::vector<std::unique_ptr<CString>> m_modalities;
    std::vector<PresetList> m_presets;
};
