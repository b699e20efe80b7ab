// The sculpt manager (viewer object 5014); sculpting waits for the 3D tools.
#pragma once

class CVSculptManager {
public:
};
