// The action history manager (viewer object 5019); it keeps nothing until the toolbox work lands.
#pragma once

class CVActionHistoryManager {
public:
};
