// The viewer's own tool commands that other parts of the viewer run by number: buttons of the
// toolbox and the toolbars, and the steps of a mammography sequence that name the viewer.
#pragma once

namespace corbant {
constexpr unsigned kViewerToolDictate = 6029;
// Marks the study as dictated.
constexpr unsigned kViewerToolTapeDictated = 6523;
// The study's report, and closing the exam.
constexpr unsigned kViewerToolReport = 6524;
constexpr unsigned kViewerToolCloseExam = 6525;
} // namespace corbant
