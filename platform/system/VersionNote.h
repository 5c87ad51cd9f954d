#pragma once
// The product version of a program or library file on this platform. Where a desktop
// system keeps a version resource in each executable file, ours carry an ELF note: a
// section ".note.brelix.version" holding one note of owner "Brelix", type 1, whose
// descriptor is two 32-bit words, the product version's major << 16 | minor and its
// patch << 16 | build. GetFileProductVersion (platform/system/FileVersion.h) reads it from
// the file without loading it. Header only: the tax modules include it without
// linking the platform layer.
//
// Put exactly one TAX_PRODUCT_VERSION_NOTE(major, minor, patch, build) into one source
// file of each program or library.

#include <cstdint>

inline constexpr uint32_t kTaxVersionNoteType = 1;
inline constexpr char kTaxVersionNoteOwner[] = "Brelix";

// The note is written in assembly, so that no compiler instrumentation (the address
// sanitizer pads globals) changes its bytes.
#define TAX_VERSION_NOTE_STRING(x) #x
#define TAX_VERSION_NOTE_TEXT(x) TAX_VERSION_NOTE_STRING(x)
#define TAX_PRODUCT_VERSION_NOTE(major, minor, patch, build)                                                           \
    __asm__(".pushsection .note.brelix.version,\"a\",%note\n"                                                          \
            ".balign 4\n"                                                                                              \
            ".long 7\n"                                                                                                \
            ".long 8\n"                                                                                                \
            ".long 1\n"                                                                                                \
            ".asciz \"Brelix\"\n"                                                                                      \
            ".balign 4\n"                                                                                              \
            ".long ((" TAX_VERSION_NOTE_TEXT(major) ") << 16) | (" TAX_VERSION_NOTE_TEXT(                              \
                minor) ")\n"                                                                                           \
                       ".long ((" TAX_VERSION_NOTE_TEXT(patch) ") << 16) | (" TAX_VERSION_NOTE_TEXT(                   \
                           build) ")\n"                                                                                \
                                  ".popsection\n")
