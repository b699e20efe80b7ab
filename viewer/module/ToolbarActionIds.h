// The actions that the toolbox containers, the layout manager and the GUI controller post to a
// viewer frame in the word parameter of its toolbar message.
#pragma once

namespace corbant {
// Apply the hanging protocol, or the default layout, to the study of the frame's monitor.
constexpr int kToolbarApplyProtocol = 5000;
constexpr int kToolbarApplyDefaultLayout = 5001;
constexpr int kToolbarPrevExam = 5002;
constexpr int kToolbarNextExam = 5003;
constexpr int kToolbarReport = 5004;
constexpr int kToolbarCloseExam = 5005;
// The long parameter is the UID of the exam to show on the frame's monitor.
constexpr int kToolbarShowExam = 5006;
// The long parameter is a place in the monitor manager's configuration list.
constexpr int kToolbarMonitorConfiguration = 5007;
constexpr int kToolbarTapeDictated = 5008;
constexpr int kToolbarDictate = 5009;
constexpr int kToolbarRefreshExamInfo = 5010;
constexpr int kToolbarDictate2 = 5011;
// The long parameter is the context toolbar's kind, a text.
constexpr int kToolbarContextToolbar = 5012;
constexpr int kToolbarRecalcLayout = 5013;
constexpr int kToolbarRefreshToolboxes = 5014;
} // namespace corbant
