// Parameter ids of the windowing preset parameter (CVParamWindowingPreset).
#pragma once

namespace corbant {

constexpr unsigned int kPresetAddModality = 10750;    // a CString
constexpr unsigned int kPresetRemoveModality = 10751;
constexpr unsigned int kPresetAdd = 10752;            // a _WINDOWING_PRESET_INFO
constexpr unsigned int kPresetRemove = 10753;         // a modality; extra: the index
constexpr unsigned int kPresetReplace = 10754;        // extra: the index
// get: the modalities held; set: the modalities that are to exist.
constexpr unsigned int kPresetModalities = 10755;
constexpr unsigned int kPresetCopiesOfModality = 10756; // extra: the modality; the asker frees the copies
constexpr unsigned int kPresetAtIndex = 10757;          // extra: the index
constexpr unsigned int kPresetSave = 10758;
constexpr unsigned int kPresetInitialize = 10759;

} // namespace corbant
