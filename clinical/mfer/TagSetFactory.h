// The tag set class for each MFER tag number.
#pragma once

class CTLVSet;

// A new set for the tag, knowing its tag number; null when memory runs out.
CTLVSet* CreateTagSet(int tag);
