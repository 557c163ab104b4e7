// An add-on with two entry points: objects of the first have no name, so
// the framework goes on to the second.
#include <Message.h>
#include <QxAddOn.h>

#include "TestAddOnLog.h"

namespace {

BMessage* make_info(const char* name)
{
    BMessage* info = new BMessage('Info');
    if (name)
        info->AddString("Name", name);
    return info;
}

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

BMessage* InfoFirst = make_info(nullptr);
BMessage* InfoSecond = make_info("Second");

QxAddOn* InstantiateFirst(BMessage* archive)
{
    return new QxAddOn(archive);
}

QxAddOn* InstantiateSecond(BMessage* archive)
{
    return new SecondAddOn(archive);
}
}
