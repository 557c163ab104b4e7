// An add-on with two entry points: objects of the first have no name, so
// the framework goes on to the second.
#include <Message.h>
#include <QxAddOn.h>

#include "TestAddOnLog.h"

namespace {

// Kept in the add-on's own data, so they go when it is unloaded.
BMessage make_info(const char* name)
{
    BMessage info('Info');
    if (name)
        info.AddString("Name", name);
    return info;
}

BMessage g_first_info = make_info(nullptr);
BMessage g_second_info = make_info("Second");

class SecondAddOn : public QxAddOn
{
public:
    explicit SecondAddOn(BMessage* archive) : QxAddOn(archive)
    {
        GetInfo()->AddString("Name", "Second");
    }
};

} // namespace

extern "C" {

BMessage* InfoFirst = &g_first_info;
BMessage* InfoSecond = &g_second_info;

QxAddOn* InstantiateFirst(BMessage* archive)
{
    return new QxAddOn(archive);
}

QxAddOn* InstantiateSecond(BMessage* archive)
{
    return new SecondAddOn(archive);
}
}
