// The status codes of a study's report as the study list gives them: the report's own steps from
// 200, an addendum's from 315.
#pragma once

namespace corbant {

constexpr int kReportExamined = 200;
constexpr int kReportVerified = 210;
constexpr int kReportDictating = 215;
constexpr int kReportDictated = 220;
constexpr int kReportTranscribing = 225;
constexpr int kReportTranscribed = 230;
constexpr int kReportApproved = 240;
constexpr int kReportApprovedAgain = 250; // the revised report approved
constexpr int kAddendumDictating = 315;
constexpr int kAddendumDictated = 320;
constexpr int kAddendumTranscribing = 325;
constexpr int kAddendumTranscribed = 330;
constexpr int kAddendumApproved = 340;

} // namespace corbant
