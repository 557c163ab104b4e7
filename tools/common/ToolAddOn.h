#pragma once

// The add-on file contract, compiled into every tool module (see
// ToolAddOn.cpp). Each module defines kToolModule in its <Tool>AddOn.cpp:
//
//     const tool_module kToolModule = {kMoveInfo, create_tool<Move>};

class BMessage;
class QxAddOn;
struct tool_info;

// What the module's entry points hand out.
struct tool_module
{
    // The keys of the module's Info.
    const tool_info& info;
    // A new tool object built from the archive (null: the defaults).
    QxAddOn* (*create)(BMessage* archive);
};

extern const tool_module kToolModule;

template <typename Tool> QxAddOn* create_tool(BMessage* archive)
{
    return new Tool(archive);
}
