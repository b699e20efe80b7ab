// Commands of a 2D function unit's tool window (CVWndFUToolBase::Process) that the view, its
// function unit and the windowing-preset page send.
#pragma once

namespace corbant {

constexpr int kFUToolLayout = 1001; // rows, columns; refused while the layout is locked
constexpr int kFUToolNewDataUnit = 1006;
constexpr int kFUToolLayoutAndLock = 1008; // rows, columns; extra: the lock
constexpr int kFUToolPageOfImage = 1010;   // the first image; extra: rows, columns
constexpr int kFUToolPresetBox = 1013;     // no value: fill the box again; else the choice
constexpr int kFUToolInsertPreset = 1014;  // a CString
constexpr int kFUToolRemovePreset = 1015;  // the item's index
constexpr int kFUToolToggleSyncAll = 1016;
constexpr int kFUToolCine = 1017; // an unsigned char flag

// Of a 3D function unit's tool window, from its batch and path tools.
constexpr int kFUToolBatchMaking = 8307;      // a pointer to 2: a batch is being made; null or 0: it ended
constexpr int kFUToolPathOwnerChanged = 8310; // another tool took the path; it was emptied

} // namespace corbant
