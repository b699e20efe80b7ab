// Resource and control ids of the report manager.
#pragma once

namespace torvel {

constexpr unsigned IDD_TORVEL_FORM = 130;
constexpr unsigned IDC_EXPLORER = 1001;
constexpr unsigned IDC_RUN_HALDRIC = 1002;
constexpr unsigned IDC_REPORT_COMBO = 1003;

} // namespace torvel
