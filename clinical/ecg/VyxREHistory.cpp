#include "ecg/VyxREHistory.h"

VyxREHistory::~VyxREHistory() = default;
