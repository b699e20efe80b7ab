// The annotation clipboard (viewer object 5024); it holds nothing until the annotation tools
// land.
#pragma once

class CVAnnotateClipboard {
public:
};
