// The document handler's side of recovery: at start, the documents that a
// killed or crashed run left unsaved are offered back.
#include <cstdio>
#include <string>

#include <Alert.h>
#include <Entry.h>
#include <Message.h>

#include "TovoDocumentHandler.h"
#include "document/RecoveryFile.h"
#include "document/TovoDocument.h"
#include "window/TovoEditorWindow.h"

TovoDocument* TovoDocumentHandler::RecoveredDocument(BMessage* archive)
{
    TovoDocument* document = new TovoDocument(this, nullptr);
    document->UnArchive(archive);
    // It saves to the file it came from when that is still there (choosing
    // "Recover" means the copy is the work to keep); otherwise saving asks
    // where. The name says which window came back.
    BEntry file(archive->GetString(TOVO_RECOVERY_FILE, ""), true);
    entry_ref ref;
    if (file.InitCheck() == B_OK && file.IsFile() && file.GetRef(&ref) == B_OK)
        document->SetRef(&ref);
    std::string name = archive->GetString(TOVO_RECOVERY_NAME, UntitledText());
    document->SetName((name + " (recovered)").c_str());
    document->MakeDirty(true);
    return document;
}

void TovoDocumentHandler::OfferRecovery(const BMessenger& firstWindow)
{
    std::string folder = RecoveryFile::Folder();
    if (folder.empty())
        return;
    bool recovered = false;
    for (std::unique_ptr<RecoveryFile>& file : RecoveryFile::TakeOrphans(folder)) {
        BMessage archive;
        if (!file->Read(&archive)) {
            std::printf("The recovery file %s holds no document; it is removed.\n",
                        file->Path().c_str());
            file->Remove();
            continue;
        }
        char text[512];
        std::snprintf(text, sizeof text,
                      "Tovo stopped before the changes to \"%s\" were saved.\n\nRecover them, "
                      "or discard them for good?",
                      archive.GetString(TOVO_RECOVERY_NAME, UntitledText()));
        BAlert* alert = new BAlert("Recover", text, "Discard", "Recover", nullptr, B_WIDTH_AS_USUAL,
                                   B_WARNING_ALERT);
        if (alert->Go() == 1) {
            show_document_window(RecoveredDocument(&archive), nullptr, std::move(file));
            recovered = true;
        } else {
            file->Remove();
        }
    }
    // The empty document the run started with is not wanted beside them.
    if (recovered)
        firstWindow.SendMessage(TOVO_CLOSE_IF_UNTOUCHED);
}
