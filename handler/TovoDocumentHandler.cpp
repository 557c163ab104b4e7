#include "TovoDocumentHandler.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include <Bitmap.h>
#include <DecayFunction.h>
#include <Directory.h>
#include <Entry.h>
#include <File.h>
#include <IMP_Distances.h>
#include <InterfaceDefs.h>
#include <MessageFilter.h>
#include <NodeInfo.h>
#include <Path.h>
#include <QxAddOnHandler.h>
#include <QxAddOnsWindow.h>
#include <Screen.h>
#include <Transformer.h>
#include <Window.h>

#include "HandlerAlerts.h"
#include "HandlerResources.h"
#include "TovoHandlerGlobals.h"
#include "auxiliary/HistoryPreferenceView.h"
#include "conversion/ImageConversion.h"
#include "document/DocumentHistory.h"
#include "document/TovoDocument.h"
#include "window/TovoEditorWindow.h"
#include "window/WindowPlacement.h"

extern "C" {
const char* TOVO_SIGNATURE = "application/x-PLEK-tovotransformation";
BMessage* texteditorwindowarchive = nullptr;
IMP_Distances* distances = nullptr;
BBitmap* freehandbitmap = nullptr;
BBitmap* linearbitmap = nullptr;
BBitmap* sinebitmap = nullptr;
BBitmap* expbitmap = nullptr;
BBitmap* smoothbitmap = nullptr;
BBitmap* loadbitmap = nullptr;
BBitmap* savebitmap = nullptr;
BBitmap* freehandbitmap32 = nullptr;
BBitmap* linearbitmap32 = nullptr;
BBitmap* sinebitmap32 = nullptr;
BBitmap* expbitmap32 = nullptr;
BBitmap* smoothbitmap32 = nullptr;
BBitmap* loadbitmap32 = nullptr;
BBitmap* savebitmap32 = nullptr;
BBitmap* backgroundbitmap = nullptr;

QxDocumentHandler* Instantiate(entry_ref* handlerFile, entry_ref* applicationFolder)
{
    return new TovoDocumentHandler(handlerFile, applicationFolder);
}
}

namespace {

// FIXME: the project's author, contact and rights texts are placeholders.
const char* const kAuthors[2] = {"The Tovo developers", "The Tovo contributors"};
const char* const kAuthorAddresses[2] = {"tovo@example.org", "tovo-contributors@example.org"};
const char* const kCopyright = "Copyright 2026 The Tovo developers";

// Tool add-ons are loaded and instantiated once while the folder is scanned.
const int32 kToolHandlerFlags = QX_ADD_ON_HANDLER_FLAG_0 | QX_INSTANTIATE_ON_LOAD;

// A plain image of the largest size takes 4096 x 4096 x 4 bytes, that is 64 MiB.
const int32 kLargestPlainSide = 4096;

// Emptying the message first keeps a second call from doubling the fields, because AddString
// appends to a name already present. Author and AuthorEMail grow as two parallel lists, so the two
// arrays must keep the same order.
void fill_info(BMessage* info)
{
    info->MakeEmpty();
    info->AddString("Name", "Tovo Transformation");
    info->AddString("ShortName", "Tovo Transformation");
    info->AddString("MIMEType", TOVO_SIGNATURE);
    info->AddString("DocumentFolder", "Transformations");
    for (const char* author : kAuthors)
        info->AddString("Author", author);
    for (const char* address : kAuthorAddresses)
        info->AddString("AuthorEMail", address);
    info->AddString("Copyright", kCopyright);
    info->AddString("Help", "Tovo Document handler ");
    info->AddInt32("Version", 98);
}

// Where the Add-ons window's frame is kept in the handler's preferences.
const char* const kAddOnsFrameKey = "AddOnsWindow";

// The profile's last sample: the distance table (radius 201) measures no
// farther, and the profile holds 201 samples.
const float kLargestBrushRadius = 200.0f;

// bottom is a horizontal coordinate: the two points put value 1 at x = 0 and value 0 at x =
// bottom. For "Small Brush" they are (0, 1) and (10, 0).
BMessage preset_brush(const char* name, float bottom)
{
    BMessage brush;
    brush.AddString("name", name);
    brush.AddInt32("kind", DECAY_FUNCTION_SINE);
    brush.AddPoint("top", BPoint(0, 1.0f));
    brush.AddPoint("bottom", BPoint(bottom, 0));
    return brush;
}

// Decides by the MIME type stored with the file, not by its contents. A file that cannot be opened
// or carries no type gives false, and Open then tries it as an image.
bool is_deformation_document(entry_ref* ref)
{
    BFile file(ref, B_READ_ONLY);
    BNodeInfo info(&file);
    char type[B_MIME_TYPE_LENGTH];
    return file.InitCheck() == B_OK && info.GetType(type) == B_OK &&
           strcmp(type, TOVO_SIGNATURE) == 0;
}

} // namespace

uint32 tovo_pixel_from_color_word(int32 color)
{
    // Being unsigned, the word shifts in zeros even when color is negative. The shift drops the
    // lowest byte: 0x11223344 becomes 0xFF112233.
    uint32 word = uint32(color);
    // Red, green and blue sit one byte higher in the word than in a pixel.
    return 0xFF000000u | (word >> 8 & 0x00FFFFFFu);
}

// Each side is limited before anything is allocated: 0 or a negative side becomes 1, and 5000
// becomes 4096. The caller owns the result.
BBitmap* tovo_new_plain_bitmap(int32 width, int32 height, int32 color)
{
    width = std::clamp(width, int32(1), kLargestPlainSide);
    height = std::clamp(height, int32(1), kLargestPlainSide);
    // BRect includes both edges, so a width of 1 is the range from 0 to 0.
    BBitmap* bitmap = new BBitmap(BRect(0, 0, width - 1, height - 1), B_RGB32);
    uint32 pixel = tovo_pixel_from_color_word(color);
    uint32* bits = static_cast<uint32*>(bitmap->Bits());
    // Fills the whole buffer, any row padding included, and so needs no row stride.
    std::fill(bits, bits + bitmap->BitsLength() / 4, pixel);
    return bitmap;
}

TovoDocumentHandler::TovoDocumentHandler(entry_ref* handlerFile, entry_ref* applicationFolder)
    : QxDocumentHandler(TOVO_SIGNATURE, handlerFile, applicationFolder)
{
    fill_info(Info());
    // Missing resources are reported but do not stop the construction; the result stays readable
    // through HasResources.
    m_has_resources = load_handler_resources(this);
    if (!m_has_resources)
        tovo_alert("",
                   "Tovo Document Handler cannot read its resources. \n\nMake sure the "
                   "resources are linked to the executable.",
                   "OK", B_INFO_ALERT);

    // The table is a global, so one still there from an earlier handler is released first;
    // deleting a null pointer does nothing.
    delete distances;
    distances = new IMP_Distances(201);

    // The tools lie in "AddOns" of the application folder the framework
    // named; that is the folder beside the executable unless the
    // application keeps its folder elsewhere.
    entry_ref addOns;
    BDirectory application(ApplicationFolder());
    BEntry entry;
    // The tests stop at the first failure, so addOns is used only once GetRef has filled it. The
    // true argument makes FindEntry follow a symbolic link, so "AddOns" may be a link to a folder.
    bool haveFolder = application.InitCheck() == B_OK &&
                      application.FindEntry("AddOns", &entry, true) == B_OK &&
                      entry.IsDirectory() && entry.GetRef(&addOns) == B_OK;
    m_transformer_handler =
        new QxAddOnHandler(haveFolder ? &addOns : nullptr, nullptr, kToolHandlerFlags, nullptr);
    if (m_transformer_handler->CountAddOns() == 0) {
        tovo_alert("",
                   "Tovo Document Handler cannot find its add-ons. \n\nMake sure the add-ons "
                   "are in the AddOns directory.",
                   "OK", B_INFO_ALERT);
        // Threads of the framework run already; ending the process through
        // the static destructors under them would crash it.
        fflush(nullptr);
        // _exit does not flush the stdio buffers as exit would, hence the fflush before it.
        _exit(0);
    }
    add_preset_brushes();
}

TovoDocumentHandler::~TovoDocumentHandler()
{
    // The window borrows the add-on handler: it goes first.
    BLooper* looper = nullptr;
    if (m_add_ons_window.LockTarget() && m_add_ons_window.Target(&looper) && looper != nullptr)
        looper->Quit();
    delete m_transformer_handler;
    m_transformer_handler = nullptr;
    delete distances;
    distances = nullptr;
}

IMP_Distances* TovoDocumentHandler::GetDistanceTable()
{
    return distances;
}

void TovoDocumentHandler::add_preset_brushes()
{
    LockPreferences();
    if (!PreferencesToSave()->HasMessage("Brushes")) {
        struct
        {
            const char* name;
            float bottom;
        } presets[] = {{"Small Brush", 10.0f},
                       {"Middle Brush", 24.0f},
                       {"Large Brush", 40.0f},
                       {"Huge Brush", 100.0f},
                       {"Largest Brush", kLargestBrushRadius}};
        BMessage brushes;
        for (const auto& preset : presets) {
            BMessage brush = preset_brush(preset.name, preset.bottom);
            brushes.AddMessage(preset.name, &brush);
        }
        PreferencesToSave()->AddMessage("Brushes", &brushes);
    }
    // Written out, so that the bound of every document's undo history can
    // be found and changed in the settings file.
    int32 megabytes = 0;
    if (PreferencesToSave()->FindInt32(TOVO_HISTORY_MEMORY_KEY, &megabytes) != B_OK)
        PreferencesToSave()->AddInt32(TOVO_HISTORY_MEMORY_KEY,
                                      int32(TOVO_DEFAULT_HISTORY_BYTES >> 20));
    // Whether the tools follow a pen's pressure; written out so that it can
    // be found and turned off in the settings file.
    bool pressure = true;
    if (PreferencesToSave()->FindBool(TOVO_PEN_PRESSURE_KEY, &pressure) != B_OK)
        PreferencesToSave()->AddBool(TOVO_PEN_PRESSURE_KEY, true);
    Transformer::SetPenPressureUsed(pressure);
    UnlockPreferences();
}

QxPreferenceView* TovoDocumentHandler::GetPreferenceEditor(int32 index)
{
    return index == 0 ? new HistoryPreferenceView(this) : nullptr;
}

void TovoDocumentHandler::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case TOVO_NEW_PLAIN_COLOR:
        NewPlainColor(message->GetInt32("width", 1), message->GetInt32("height", 1),
                      message->GetInt32("color", -1));
        break;
    case TOVO_NEW_FROM_FILE:
        open_image_file(message);
        break;
    case TOVO_OFFER_RECOVERY: {
        BMessenger first;
        message->FindMessenger("window", &first);
        OfferRecovery(first);
        break;
    }
    case TOVO_SHOW_ADD_ONS:
        show_add_ons_window(message);
        break;
    default:
        QxDocumentHandler::MessageReceived(message);
        break;
    }
}

void TovoDocumentHandler::show_add_ons_window(BMessage* message)
{
    BLooper* looper = nullptr;
    if (m_add_ons_window.LockTarget() && m_add_ons_window.Target(&looper) && looper != nullptr) {
        BWindow* window = static_cast<BWindow*>(looper);
        if (window->IsHidden())
            window->Show();
        window->Activate();
        window->Unlock();
        return;
    }
    // The first time beside the editor window that asked (its frame comes
    // with the request); later where the user left it.
    BRect frame(60, 80, 320, 440);
    BRect owner;
    LockPreferences();
    bool remembered = PreferencesToSave()->HasRect(kAddOnsFrameKey);
    UnlockPreferences();
    if (!remembered && message->FindRect("frame", &owner) == B_OK)
        frame.OffsetTo(tovo_place_auxiliary(owner, BScreen().Frame(), frame.Width(),
                                            frame.Height()));
    QxAddOnsWindow* window =
        new QxAddOnsWindow(m_transformer_handler, frame, this, "Add-ons", kAddOnsFrameKey);
    m_add_ons_window = BMessenger(window);
    // The window cannot be closed; Escape puts it away until it is asked for.
    // It runs already: its filters change under its lock.
    if (!window->Lock())
        return;
    window->AddCommonFilter(new BMessageFilter(
        B_KEY_DOWN, [](BMessage* key, BHandler**, BMessageFilter* filter) -> filter_result {
            if (key->GetInt32("raw_char", 0) != B_ESCAPE)
                return B_DISPATCH_MESSAGE;
            static_cast<BWindow*>(filter->Looper())->Hide();
            return B_SKIP_MESSAGE;
        }));
    window->Unlock();
}

void TovoDocumentHandler::open_image_file(BMessage* message)
{
    entry_ref ref;
    if (message->FindRef("refs", 0, &ref) != B_OK)
        return;
    BBitmap* bitmap = nullptr;
    if (ConvertFileToBBitmap(&ref, &bitmap) != 0 || bitmap == nullptr) {
        tovo_alert("", "Cannot convert the file to bitmap!", "OK", B_INFO_ALERT);
        return;
    }
    OpenPicture(bitmap, &ref);
}

int32 TovoDocumentHandler::New()
{
    return make_document_window(nullptr, nullptr);
}

int32 TovoDocumentHandler::Open(entry_ref* ref)
{
    if (ref == nullptr)
        return -1;
    if (is_deformation_document(ref))
        return make_document_window(ref, nullptr);
    // Any other file is taken as an image to start a new document on.
    BBitmap* bitmap = nullptr;
    if (ConvertFileToBBitmap(ref, &bitmap) != 0 || bitmap == nullptr)
        return -1;
    return OpenPicture(bitmap, ref);
}

int32 TovoDocumentHandler::OpenBitmap(BBitmap* bitmap)
{
    return make_document_window(nullptr, bitmap);
}

int32 TovoDocumentHandler::OpenPicture(BBitmap* bitmap, const entry_ref* picture)
{
    return make_document_window(nullptr, bitmap, picture);
}

int32 TovoDocumentHandler::NewPlainColor(int32 width, int32 height, int32 color)
{
    return OpenBitmap(tovo_new_plain_bitmap(width, height, color));
}

int32 TovoDocumentHandler::make_document_window(entry_ref* ref, BBitmap* bitmap,
                                                const entry_ref* picture)
{
    TovoDocument* document = new TovoDocument(this, ref);
    BPath picturePath;
    if (picture != nullptr && picturePath.SetTo(picture) == B_OK) {
        // Named after its picture, whose folder the panels then start in.
        document->SetName(picturePath.Leaf());
        document->SetImagePath(picturePath.Path());
    } else if (ref == nullptr || !document->IsRefValid()) {
        // A document whose file could not be read starts untitled, as a new
        // one.
        document->SetName(UntitledText());
    }
    // A plain new document (no file, no picture given) may give way to
    // recovered ones.
    show_document_window(document, bitmap, nullptr,
                         ref == nullptr && bitmap == nullptr && picture == nullptr);
    return 0;
}

void TovoDocumentHandler::show_document_window(TovoDocument* document, BBitmap* bitmap,
                                               std::unique_ptr<RecoveryFile> recovery,
                                               bool plainNew)
{
    TovoEditorWindow* window = new TovoEditorWindow(texteditorwindowarchive, document, bitmap);
    // The window has shown itself at the end of its construction.
    if (window->Lock()) {
        FinishWindowInitialization(window);
        window->Unlock();
    }
    document->StartRecovery(std::move(recovery));
    // Documents left unsaved by a run that was killed or crashed are offered
    // once, after the first window of this run, so that the question shows
    // above it.
    if (!m_recovery_offered.exchange(true)) {
        BMessage offer(TOVO_OFFER_RECOVERY);
        if (plainNew)
            offer.AddMessenger("window", BMessenger(window));
        PostMessage(&offer);
    }
}
