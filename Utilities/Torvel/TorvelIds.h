// Resource and control ids of the report manager.
#pragma once

namespace torvel {

constexpr unsigned IDD_ABOUTBOX = 100;
constexpr unsigned IDR_MAINFRAME = 128;
constexpr unsigned IDD_TORVEL_FORM = 130;
// The frame's tool strip: a bar without buttons.
constexpr unsigned IDD_TOOL_STRIP = 131;
constexpr unsigned IDC_EXPLORER = 1001;
constexpr unsigned IDC_RUN_HALDRIC = 1002;
constexpr unsigned IDC_REPORT_COMBO = 1003;
// The class library's standard toolbar id.
constexpr unsigned AFX_IDW_TOOLBAR = 0xE800;

} // namespace torvel
