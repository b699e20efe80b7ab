// The layout manipulator: a stateless object that callers build on the stack to lay out or
// fill one monitor. The per-monitor layout and data steps come with the monitor layout work;
// until then each notes its call.
#pragma once

#include "base/CString.h"
#include "viewer/module/StandInJournal.h"

#include <string>

class CVLayoutManipulator {
public:
    CVLayoutManipulator() = default;
    virtual ~CVLayoutManipulator() = default;

    // Removes the study from every layout; noted until the closing of exams lands.
    int CloseStudy(CString studyKey)
    {
        (void)studyKey;
        NoteStandInCall("CVLayoutManipulator::CloseStudy");
        return 1;
    }
    // The default layout or the protocol of the monitor's study on that monitor alone.
    int ApplyLayoutToMonitorForMP(int monitor, int, int) { return Note("ApplyLayoutToMonitorForMP", monitor); }
    // The monitor's virtual monitors filled by the default-layout rules or by its protocol.
    int ApplyDataLayoutToMonitor(int monitor, int, int) { return Note("ApplyDataLayoutToMonitor", monitor); }
    int ApplyHPDataLayoutToMonitor(int monitor, int, int) { return Note("ApplyHPDataLayoutToMonitor", monitor); }
    // As the data step, with the series picked in the thumbnail bar.
    int ApplyDataLayoutToMonitorByTN(int monitor, CString, CString)
    {
        return Note("ApplyDataLayoutToMonitorByTN", monitor);
    }

private:
    static int Note(const char* step, int monitor)
    {
        NoteStandInCall(std::string("CVLayoutManipulator::") + step + " " + std::to_string(monitor));
        return 2;
    }
};
