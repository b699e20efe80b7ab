// The segmentation manager (viewer object 5016): the operations the segmentation panel and
// its tools start on the segmented objects. Until the segmentation work lands each answers 0,
// as a failed operation does.
#pragma once

class CVBasicSegmentExManager {
public:
    virtual ~CVBasicSegmentExManager() = default;
    virtual int ExecuteDilate() { return 0; }
    virtual int ExecuteErode() { return 0; }
    virtual int ExecuteHistogram(int value) { (void)value; return 0; }
    virtual int ExecuteResetAll() { return 0; }
    virtual int ExecuteDone() { return 0; }
    virtual int ExecuteUndo() { return 0; }
    virtual int ExecuteRemove() { return 0; }
    virtual int ExecuteInverse() { return 0; }
    virtual int ExecuteCancel() { return 0; }
    virtual int ExecuteSubtract() { return 0; }
    virtual int ExecuteFillHoles() { return 0; }
    virtual int ExecuteRemoveFragment(int value) { (void)value; return 0; }
    // The three objects in order.
    virtual int ExecuteUnion(int first, int second, int third) { (void)first; (void)second; (void)third; return 0; }
    virtual int ExecuteDifference(int first, int second, int third) { (void)first; (void)second; (void)third; return 0; }
    virtual int ExecuteExclusive(int first, int second, int third) { (void)first; (void)second; (void)third; return 0; }
    virtual int ExecuteIntersection(int first, int second, int third) { (void)first; (void)second; (void)third; return 0; }
};
