/*
 * Clear assigns a default-constructed record, so no field keeps an old text.
 */
#include "ostvin/OstvinEarTestResult.h"

OstvinEarTestResult::~OstvinEarTestResult() = default;

void OstvinEarTestResult::Clear() { *this = OstvinEarTestResult(); }
