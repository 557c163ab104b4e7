// Started as a program, the document handler add-on says what it is.
#include <string>

#include <Alert.h>
#include <Application.h>
#include <LibraryProgram.h>

// FIXME: the rights text is a placeholder, as in the handler's Info.
static const char* const kRights = "Copyright 2026 The Tovo developers";

// Exported, as the add-on contract asks; main is never mangled.
int main()
{
    BApplication application("application/x-vnd.norvik-TovoDocumentHandler");
    std::string text =
        std::string("This document handler creates and opens Tovo documents.\n\n") + kRights;
    BAlert* alert =
        new BAlert("", text.c_str(), "OK", nullptr, nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT);
    alert->Go();
    return 0;
}

int library_program_main()
{
    return main();
}
