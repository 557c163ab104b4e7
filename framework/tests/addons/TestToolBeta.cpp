// A tool add-on whose entry points all carry the suffix "Beta", with an Info
// made at build time and its own large icon.
#include <Message.h>
#include <QxAddOn.h>

#include "TestAddOnLog.h"

class BBitmap;

namespace {

class BetaAddOn : public QxAddOn
{
public:
    explicit BetaAddOn(BMessage* archive) : QxAddOn(archive)
    {
        GetInfo()->AddString("Name", "Beta");
        GetInfo()->AddInt32("Flags", 2);
        UnArchive(archive);
        test_add_on_log("instantiate Beta");
    }
    ~BetaAddOn() override { test_add_on_log("delete Beta"); }
};

// Kept in the add-on's own data, so it goes when the add-on is unloaded.
BMessage make_info()
{
    BMessage info('Info');
    info.AddString("Name", "Beta");
    return info;
}

BMessage g_info = make_info();

// Stands for an icon the add-on draws itself; never dereferenced.
alignas(8) char g_own_icon[8];

} // namespace

extern "C" {

BMessage* InfoBeta = &g_info;
BBitmap* LargeIconBeta = reinterpret_cast<BBitmap*>(g_own_icon);
BBitmap* MiniIconBeta = nullptr;

QxAddOn* InstantiateBeta(BMessage* archive)
{
    return new BetaAddOn(archive);
}

void AddOnLoadedBeta(entry_ref* /*file*/)
{
    test_add_on_log("loaded Beta");
}

void AddOnWillUnloadBeta()
{
    test_add_on_log("unload Beta");
}
}
