#pragma once

#include <MessageFilter.h>

// The add-ons window's key filter: a space or a letter goes to the window's
// type-ahead, '[' collapses and ']' expands every folder; those keys are
// consumed, all others pass.
class QxAddOnsListFilter : public BMessageFilter
{
public:
    QxAddOnsListFilter();

    filter_result Filter(BMessage* message, BHandler** target) override;
};
