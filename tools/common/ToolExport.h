#pragma once

// The tool add-ons are built with hidden visibility, so that the copies of
// shared modules they carry (fast math tables, buffer descriptor, envelope,
// distance table) never bind to the deformation core's exported ones. What
// an add-on offers to others is marked TOOL_EXPORT.
#define TOOL_EXPORT __attribute__((visibility("default")))
