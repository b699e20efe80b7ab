// What the imaging library asks of the loader's data manipulator (viewer object 5028).
#pragma once

namespace corbant {
constexpr int kViewerDataManipulator = 5028;
}

class IVDataManipulator {
public:
    virtual ~IVDataManipulator() = default;
    // Counts one more loaded record of the loading it is counting and shows the progress.
    virtual int StepLoadingProgress() = 0;
    // The fast-loading mode the loader read at its start (0 or 1).
    virtual void SetLoadingMode(int /*mode*/) {}
};
