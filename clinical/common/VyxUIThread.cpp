/*
 * Lets the thread be created by runtime class, its log parentless.
 */
#include "common/VyxUIThread.h"

IMPLEMENT_DYNCREATE(VyxUIThread, CWinThread)

VyxUIThread::VyxUIThread() : VyxLog(nullptr, 1, nullptr) {}

VyxUIThread::~VyxUIThread() = default;
