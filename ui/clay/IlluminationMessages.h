#pragma once

#include <SupportDefs.h>

#include "clay/Illumination.h"

class BMessage;

// Message form of the lighting records. Every key is the prefix (null for
// none, at most ILLUMINATION_MAX_PREFIX_LENGTH characters) followed by the
// field's name:
//   illumination_t: "light_x", "light_y", "light_z", "I_p_r", "I_p_g", "I_p_b",
//                   "I_a_r", "I_a_g", "I_a_b", "hardness", "shadow_intensity"
//                   (floats);
//   material_t:     "k_d", "k_a", "k_s" (floats), "exponent" (int32).
//
// Archiving writes every key (a key already in the message gets its first
// value replaced, so that archiving again into a settings message updates it).
// Unarchiving replaces only the record fields whose key is present with the
// right type. A null message or record does nothing and returns B_BAD_VALUE,
// as does a prefix that is too long.

#define ILLUMINATION_MAX_PREFIX_LENGTH 79

status_t Archive_illumination_t(BMessage* message, illumination_t* illumination,
                                const char* prefix);
status_t Unarchive_illumination_t(BMessage* message, illumination_t* illumination,
                                  const char* prefix);
status_t Archive_material_t(BMessage* message, material_t* material, const char* prefix);
status_t Unarchive_material_t(BMessage* message, material_t* material, const char* prefix);

// Write the record to standard output, floats with "%f".
void Print_illumination_t(illumination_t* illumination);
void Print_material_t(material_t* material);
