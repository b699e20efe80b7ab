#pragma once

// Marks what platform_dicomkit exports; everything else stays inside the library.
#define PLATFORM_DICOMKIT_EXPORT __attribute__((visibility("default")))
// A region of declarations that are all exported, for headers that list many functions.
#define PLATFORM_DICOMKIT_EXPORT_BEGIN _Pragma("GCC visibility push(default)")
#define PLATFORM_DICOMKIT_EXPORT_END _Pragma("GCC visibility pop")

// The association and messaging functions: exported by the kit, which hands them on to the
// network library; that library keeps its own definitions to itself, so that no caller binds
// to them past the kit.
#ifdef PLATFORM_DICOMNET_BUILD
#define PLATFORM_DICOMKIT_NET_EXPORT_BEGIN _Pragma("GCC visibility push(hidden)")
#else
#define PLATFORM_DICOMKIT_NET_EXPORT_BEGIN PLATFORM_DICOMKIT_EXPORT_BEGIN
#endif
#define PLATFORM_DICOMKIT_NET_EXPORT_END _Pragma("GCC visibility pop")
