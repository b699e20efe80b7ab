// The measure calculator (viewer object 5013); it computes nothing until the measurement work
// lands.
#pragma once

class CVMeasureCalculator {
public:
};
