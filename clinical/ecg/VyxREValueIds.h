// The value ids by which report page objects ask the report data source for a recording's
// measurements, statements, settings and waves.
#pragma once

// The examination's measurements; the "_SEC" ids give the interval in seconds.
constexpr unsigned VYX_RE_VALUE_HEART_RATE = 10001;
constexpr unsigned VYX_RE_VALUE_RR_INTERVAL = 10002;
constexpr unsigned VYX_RE_VALUE_RR_INTERVAL_SEC = 10003;
constexpr unsigned VYX_RE_VALUE_PR_INTERVAL = 10004;
constexpr unsigned VYX_RE_VALUE_PR_INTERVAL_SEC = 10005;
constexpr unsigned VYX_RE_VALUE_QRS_DURATION = 10006;
constexpr unsigned VYX_RE_VALUE_QRS_DURATION_SEC = 10007;
constexpr unsigned VYX_RE_VALUE_QT_INTERVAL = 10008;
constexpr unsigned VYX_RE_VALUE_QT_INTERVAL_SEC = 10009;
constexpr unsigned VYX_RE_VALUE_QT_CORRECTED = 10010;
constexpr unsigned VYX_RE_VALUE_P_AXIS = 10011;
constexpr unsigned VYX_RE_VALUE_R_AXIS = 10012;
constexpr unsigned VYX_RE_VALUE_T_AXIS = 10013;
constexpr unsigned VYX_RE_VALUE_RV5 = 10014;
constexpr unsigned VYX_RE_VALUE_SV1 = 10015;
constexpr unsigned VYX_RE_VALUE_RS = 10016;
constexpr unsigned VYX_RE_VALUE_SEVERITY = 10021;
constexpr unsigned VYX_RE_VALUE_PACEMAKER = 10022;
constexpr unsigned VYX_RE_VALUE_QTCB = 10023;
constexpr unsigned VYX_RE_VALUE_QTCF = 10024;

// The statements by row: the diagnoses, their comments, the confirmed ones, and the diagnoses
// followed by the confirmed statements.
constexpr unsigned VYX_RE_VALUE_DIAGNOSIS = 10017;
constexpr unsigned VYX_RE_VALUE_DIAGNOSIS_COMMENT = 10018;
constexpr unsigned VYX_RE_VALUE_CONFIRMED = 10019;
constexpr unsigned VYX_RE_VALUE_BOTH_LISTS = 10020;

// The recording's filters.
constexpr unsigned VYX_RE_VALUE_HIGH_PASS = 10101;
constexpr unsigned VYX_RE_VALUE_LOW_PASS = 10102;
constexpr unsigned VYX_RE_VALUE_AC_FILTER = 10103;

// The report's settings and its waves.
constexpr unsigned VYX_RE_VALUE_SPEED = 20001;
constexpr unsigned VYX_RE_VALUE_LIMB_GAIN = 20002;
constexpr unsigned VYX_RE_VALUE_CHEST_GAIN = 20003;
constexpr unsigned VYX_RE_VALUE_LEAD_WAVE = 20004;
constexpr unsigned VYX_RE_VALUE_RHYTHM_WAVE = 20005;
