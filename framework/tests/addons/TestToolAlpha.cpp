// A tool add-on with the plain entry point names: its Info is filled when it
// is loaded, its icons come from its resources, and it keeps settings of its
// own.
#include <Message.h>
#include <QxAddOn.h>

#include "TestAddOnLog.h"

class BBitmap;

namespace {

class AlphaAddOn : public QxAddOn
{
public:
    explicit AlphaAddOn(BMessage* archive) : QxAddOn(archive)
    {
        GetInfo()->AddString("Name", "Alpha");
        GetInfo()->AddInt32("Flags", 1);
        SetDefaultParameters();
        UnArchive(archive);
        test_add_on_log("instantiate Alpha");
    }
    ~AlphaAddOn() override { test_add_on_log("delete Alpha"); }
};

BMessage g_info('Info');

} // namespace

extern "C" {

BMessage* Info = nullptr;
BBitmap* LargeIcon = nullptr;
BBitmap* MiniIcon = nullptr;

QxAddOn* Instantiate(BMessage* archive)
{
    return new AlphaAddOn(archive);
}

void AddOnLoaded(entry_ref* /*file*/)
{
    g_info.MakeEmpty();
    g_info.AddString("Name", "Alpha");
    g_info.AddString("Author", "Test Author");
    g_info.AddString("Signature", "x-tovo-test-alpha");
    g_info.AddInt32("Version", 123);
    Info = &g_info;
    test_add_on_log("loaded Alpha");
}

void AddOnWillUnload()
{
    test_add_on_log("unload Alpha");
}
}
