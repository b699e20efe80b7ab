#include "api/annotation/AnnotateRecords.h"

ANNOTATE_BASIC::~ANNOTATE_BASIC() = default;
