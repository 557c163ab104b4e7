// An add-on that exports no Info and whose object has no name: it cannot be
// used.
#include <Message.h>
#include <QxAddOn.h>

#include "TestAddOnLog.h"

extern "C" QxAddOn* Instantiate(BMessage* archive)
{
    test_add_on_log("instantiate Nameless");
    return new QxAddOn(archive);
}
