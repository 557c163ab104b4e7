// The handler's resources read into the add-on's globals, as every handler
// of a process does when it is made.
#include <vector>

#include <gtest/gtest.h>

#include <Entry.h>
#include <QxResourceOwner.h>

#include "HandlerResources.h"
#include "TovoHandlerGlobals.h"

namespace {

std::vector<void*> resource_globals()
{
    return {texteditorwindowarchive, backgroundbitmap, freehandbitmap,   linearbitmap,
            sinebitmap,              expbitmap,        smoothbitmap,     loadbitmap,
            savebitmap,              freehandbitmap32, linearbitmap32,   sinebitmap32,
            expbitmap32,             smoothbitmap32,   loadbitmap32,     savebitmap32};
}

} // namespace

TEST(HandlerResources, ASecondReadKeepsWhatTheFirstLoaded)
{
    entry_ref handlerFile;
    ASSERT_EQ(get_ref_for_path(TOVO_HANDLER_FILE, &handlerFile), B_OK);
    QxResourceOwner resources(&handlerFile);
    ASSERT_TRUE(load_handler_resources(&resources));
    const std::vector<void*> first = resource_globals();
    for (void* global : first)
        ASSERT_NE(global, nullptr);

    // A second handler of the process reads them again; loading anew would
    // lose the first set.
    ASSERT_TRUE(load_handler_resources(&resources));
    EXPECT_EQ(resource_globals(), first);
}
