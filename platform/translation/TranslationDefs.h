#pragma once

#include <SupportDefs.h>

// Identifies a translator of a roster; 0 is no translator.
typedef uint32 translator_id;

enum
{
    B_MIME_STRING_LENGTH = 251,
};

// A format a translator reads or writes. type is the format's own
// four-character code ('PNG '), group the kind of data it holds
// (B_TRANSLATOR_BITMAP for images). quality says how well the translator
// keeps the data in this format and capability how much of the format it
// handles, both from 0 to 1.
struct translation_format
{
    uint32 type;
    uint32 group;
    float quality;
    float capability;
    char MIME[B_MIME_STRING_LENGTH];
    char name[B_MIME_STRING_LENGTH];
};

// What a roster found out about a stream: its format and the translator
// that reads it.
struct translator_info
{
    uint32 type;
    translator_id translator;
    uint32 group;
    float quality;
    float capability;
    char name[B_MIME_STRING_LENGTH];
    char MIME[B_MIME_STRING_LENGTH];
};
