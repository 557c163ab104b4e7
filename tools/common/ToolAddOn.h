#pragma once

// The add-on file contract, compiled into every tool module (see
// ToolAddOn.cpp). Each module supplies these two.

class BMessage;
class QxAddOn;
struct tool_info;

// The keys of the module's Info.
const tool_info& this_tool_info();
// A new tool object built from the archive (null: the defaults).
QxAddOn* new_tool(BMessage* archive);
