#pragma once

// Marks what platform_xml exports; everything else stays inside the library.
#define PLATFORM_XML_EXPORT __attribute__((visibility("default")))
