#pragma once

class IMP_Distances;
class QxAddOnHandler;

// What a deformation document needs from the document handler that made
// it, besides the framework's handler (whose ApplicationFolder() it also
// uses): the handler of the tool add-ons and the shared distance table. The
// deformation document handler provides it; tests use a stand-in.
//
// Both belong to the handler and outlive every document it makes.
class TovoHandlerServices
{
public:
    virtual ~TovoHandlerServices() = default;

    // The loaded tool add-ons; null when there are none.
    virtual QxAddOnHandler* GetTransformerHandler() = 0;
    // The distance table every matter is given (radius 201).
    virtual IMP_Distances* GetDistanceTable() = 0;
};
