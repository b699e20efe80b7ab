// Resource and control ids of the waveform viewer.
#pragma once

#include "base/Types.h"

namespace kestrin {

// Accelerators are registered under IDR_MAINFRAME and dialog templates under the IDD_ values, so
// whoever loads one must use the same constant.
constexpr UINT IDR_MAINFRAME = 128;
constexpr UINT IDD_INFO_BAR = 131;
constexpr UINT IDD_CONTROL_BAR = 132;
constexpr UINT IDD_USER_SELECT = 150;
constexpr UINT IDD_DUMP = 154;

// Icons of the control bar's buttons.
constexpr UINT IDI_OPEN = 176;
constexpr UINT IDI_CLOSE = 177;
constexpr UINT IDI_6CHANNEL = 179;
constexpr UINT IDI_3CHANNEL = 180;
constexpr UINT IDI_USER_SELECT = 181;
constexpr UINT IDI_12CHANNEL = 182;
constexpr UINT IDI_ZOOM = 184;
constexpr UINT IDI_SETTING = 185;
constexpr UINT IDI_INFORMATION = 187;
constexpr UINT IDI_EXIT = 188;
constexpr UINT IDI_PRINT = 191;

// Control bar (template 132).
constexpr int IDC_OPEN = 1000;
constexpr int IDC_CLOSE = 1001;
constexpr int IDC_PRINT = 1002;
constexpr int IDC_3CHANNEL = 1003;
constexpr int IDC_6CHANNEL = 1004;
constexpr int IDC_PAGE_SLIDER = 1005;
constexpr int IDC_12CHANNEL = 1006;
constexpr int IDC_PAGE_SPIN = 1007;
constexpr int IDC_RHYTHM_LIST = 1008;
constexpr int IDC_GAIN_LIST = 1009;
constexpr int IDC_SPEED_LIST = 1010;
constexpr int IDC_USER_SELECT = 1011;
constexpr int IDC_INFORMATION = 1012;
constexpr int IDC_ZOOM = 1013;
constexpr int IDC_SETTING = 1014;
constexpr int IDC_EXIT = 1015;
constexpr int IDC_UNIT = 1024;

// Information bar (template 131).
constexpr int IDC_BIT_LINE = 1000;
// Control ids are unique only within their own template: 1001 is this button on the information
// bar and IDC_CLOSE on the control bar, and 1000, 1003, 1014 and 1015 are shared the same way.
// Look a control up through the bar that owns it.
constexpr int IDC_DICOM_INFO = 1001;
constexpr int IDC_DETAILS = 1003;
constexpr int IDC_ANNOTATION_LIST = 1014;
constexpr int IDC_INDEX_LIST = 1015;
constexpr int IDC_P_ONSET = 1016;
constexpr int IDC_P_OFFSET = 1017;
constexpr int IDC_QRS_ONSET = 1018;
constexpr int IDC_QRS_OFFSET = 1019;
constexpr int IDC_T_OFFSET = 1020;

// User channel dialog (template 150) and DICOM information dialog (template 154).
constexpr int IDC_CHANNEL_LIST = 1018;
// From here on the ids belong to template 154; IDC_CHANNEL_LIST is in template 150, and its 1018
// is also IDC_QRS_ONSET.
constexpr int IDC_LISTING = 1021;
constexpr int IDC_SUMMARY = 1022;
constexpr int IDC_CONTEXT = 1023;

// The view's m_channels and the settings' userChannels are sized with a literal 13, so change all
// three together.
constexpr int kMaxChannels = 13;

} // namespace kestrin
