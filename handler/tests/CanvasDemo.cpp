// A window laid out as the editor window lays out its canvas and tool
// buttons, over a document of the built tool add-ons showing the default
// picture, for trying the canvas by hand and for screenshots. With
// "--twirl" the picture starts twirled. Not a test: run it under a display.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <Application.h>
#include <Bitmap.h>
#include <Entry.h>
#include <List.h>
#include <Looper.h>
#include <Matter.h>
#include <Transformer.h>
#include <Window.h>
#include <clay/IlluminationMessages.h>
#include <host/QxBitmapView.h>
#include <widgets/QxDDBackground.h>

#include "Deformations.h"
#include "DocumentTestSupport.h"
#include "HandlerMessages.h"
#include "ToolButtonTestSupport.h"
#include "buttons/DDRenderedButton.h"
#include "buttons/DDRenderedButtonList.h"
#include "buttons/DDThinSlider.h"
#include "canvas/DDTovoBitmapView.h"
#include "conversion/ImageConversion.h"
#include "document/TovoDocument.h"
#include "light/QxDDClayBorder.h"

namespace {

// Splits the work on one document between two threads. The window's thread applies tool selections
// itself, but passes each TOVO_SET_BITMAP message on to a second looper, which gives the bitmap to
// the document, renders the matter again and invalidates the canvas. That looper takes the
// document's lock first and the window's second. The main function builds handler, document and
// window in that order, can deform the matter before the window is shown, and tears down the
// document before the handler once the application loop has ended.
const float kMenuBottom = 15;

class DemoWindow;

// Takes the canvas's scaled images into the document, as the editor
// window's processing looper does.
class ProcessLooper : public BLooper
{
public:
    ProcessLooper(BWindow* window, TovoDocument* document, DDTovoBitmapView* canvas)
        : BLooper("processlooper"), m_window(window), m_document(document), m_canvas(canvas)
    {
    }
    // Handles TOVO_SET_BITMAP alone and leaves other messages to BLooper. It runs in this looper's
    // own thread, so the wait for the document's lock doesn't hold up the window's message loop.
    void MessageReceived(BMessage* message) override
    {
        if (message->what != TOVO_SET_BITMAP) {
            BLooper::MessageReceived(message);
            return;
        }
        void* pointer = nullptr;
        message->FindPointer("bitmap", &pointer);
        m_document->SetBitmap(nullptr, (BBitmap*)pointer);
        // The document's lock comes before the window's. The window's thread already holds its own
        // lock while it handles a message, so doing this work there would take the two in the
        // opposite order and could deadlock against this looper.
        BAutolock documentLock(m_document->DocumentLock());
        // Lock() fails once the window is gone; the early return then leaves nothing locked,
        // because the BAutolock releases the document. While the lock is held, the window's loop
        // can't handle a message in the middle of the rendering.
        if (!m_window->Lock())
            return;
        Matter* matter = m_document->GetMatter();
        // A new bitmap has to be filled from the matter over the whole image, not just a changed
        // part. The layer state picks which of the two renderers does it.
        if (matter->LayerState() & MATTER_LAYER_RUBBER)
            matter->RenderRubber(matter->ImageBounds());
        else
            matter->RenderClay(matter->ImageBounds());
        m_canvas->Invalidate();
        m_window->Unlock();
    }

private:
    BWindow* m_window;
    TovoDocument* m_document;
    DDTovoBitmapView* m_canvas;
};

// Comparison for BList::SortItems, which passes pointers to the list's slots, hence the double
// indirection. Tools whose "Flags" is exactly 1 come first; a missing entry counts as 0 and falls
// in the second group. Within a group strcmp orders the names by byte, so "Zoom" sorts before
// "bend".
int sort_tools(const void* a, const void* b)
{
    Transformer* first = *(Transformer**)a;
    Transformer* second = *(Transformer**)b;
    bool firstRubber = first->GetInfo()->GetInt32("Flags", 0) == 1;
    bool secondRubber = second->GetInfo()->GetInt32("Flags", 0) == 1;
    if (firstRubber != secondRubber)
        return firstRubber ? -1 : 1;
    return std::strcmp(first->GetInfo()->GetString("Name", ""),
                       second->GetInfo()->GetString("Name", ""));
}

class DemoWindow : public BWindow
{
public:
    DemoWindow(TovoDocument* document, BBitmap* image)
        : BWindow(frame_for(image), "Tovo canvas", B_TITLED_WINDOW, B_WILL_ACCEPT_FIRST_CLICK),
          m_document(document)
    {
        const BRect bounds = Bounds();
        const float R = bounds.right, B = bounds.bottom;
        m_host = new QxBitmapView(bounds, "background", B_FOLLOW_ALL, B_WILL_DRAW);
        m_host->AddDirectDrawer(
            new QxDDBackground(bounds, "tiled", QxColor{200, 180, 160, 255}, true));

        // These margins mirror frame_for(), so the canvas comes out exactly as large as the image.
        // For image bounds 319 wide, R is 319 + 5 + 182 = 506 and the canvas runs from 5 to 324,
        // again 319 wide.
        m_canvas = new DDTovoBitmapView(BRect(5, kMenuBottom + 5, R - 182, B - 9), "bitmapview",
                                        nullptr, document);
        m_canvas->SetShadow(8, 0.6f, 0);
        m_canvas->SetOwnership(false);
        m_host->AddDirectDrawer(m_canvas);
        document->SetView(m_canvas);
        BRect c = m_canvas->Frame();
        // Both sliders are placed from the canvas's actual frame, in the gap between it and the
        // column of tools that starts at R - 163.
        DDThinSlider* vertical =
            new DDThinSlider(BRect(c.right + 3, c.top, c.right + 4, c.bottom), "vslider", false);
        DDThinSlider* horizontal =
            new DDThinSlider(BRect(c.left, c.bottom + 3, c.right, c.bottom + 4), "hslider", true);
        m_host->AddDirectDrawer(vertical);
        m_host->AddDirectDrawer(horizontal);
        m_canvas->SetThinSliders(horizontal, vertical);

        BMessage borderStyle;
        borderStyle.AddInt32("red", 200);
        borderStyle.AddInt32("green", 180);
        borderStyle.AddInt32("blue", 160);
        illumination_t panelLight = {0.57735f, 0.57735f, -0.57735f, 0.8f, 0.8f, 0.8f,
                                     0.4f,     0.4f,     0.4f,      0.8f, 0.8f};
        material_t panelMaterial = {1, 1, 0, 0};
        Archive_illumination_t(&borderStyle, &panelLight, nullptr);
        Archive_material_t(&borderStyle, &panelMaterial, nullptr);
        m_host->AddDirectDrawer(
            new QxDDClayBorder(BRect(R - 163, kMenuBottom + 5, R - 5, kMenuBottom + 107),
                               "clayborder", 12, 0, &borderStyle));

        m_list = new DDRenderedButtonList(BRect(R - 163, 283, R - 5, B - 5), "buttonlistview");
        m_list->SetSelectionMessage(new BMessage(TOVO_SELECT_TOOL));
        m_list->SetEditorSelectionMessage(new BMessage(TOVO_SELECT_EDITOR));
        m_host->AddDirectDrawer(m_list);
        for (int32 i = 0; i < document->CountTransformers(); i++)
            m_tools.AddItem(document->TransformerAt(i));
        // Sorting has to come before the buttons are made: button i stands for m_tools item i, and
        // the "index" of a selection message is looked up in this same list.
        m_tools.SortItems(sort_tools);
        BMessage rubber = tool_button_style(240, 180, 180);
        BMessage clay = tool_button_style(200, 180, 220);
        BRect l = m_list->Frame();
        for (int32 i = 0; i < m_tools.CountItems(); i++) {
            Transformer* tool = (Transformer*)m_tools.ItemAt(i);
            bool isRubber = tool->GetInfo()->GetInt32("Flags", 0) == 1;
            DDRenderedButton* button = new DDRenderedButton(
                BRect(l.left, l.top + 20 * i, l.right, l.top + 20 * i + 20), "rb",
                tool->GetInfo()->GetString("Name", ""), 0x40, isRubber ? &rubber : &clay,
                tool->GetInfo()->GetBool("HasEditor", false));
            m_list->ButtonList()->AddItem(button);
            button->SetTargetSetable(m_list);
            m_host->AddDirectDrawer(button);
        }
        AddChild(m_host);

        // The canvas shows a copy, and the document gets both: the untouched image as its first
        // argument and the copy as its second.
        BBitmap* working = new BBitmap(image);
        m_canvas->SetBitmap(working);
        document->SetBitmap(image, working);

        // The window's loop starts only with Show(), so messages posted to the window during
        // construction wait in its queue, and m_process is set before a TOVO_SET_BITMAP can be
        // forwarded to it.
        m_process = new ProcessLooper(this, document, m_canvas);
        m_process->Run();

        // Selects the first sorted tool through the same path as a click; the Enable() call below
        // brings its button in line, since the message handler doesn't touch the buttons.
        BMessage select(TOVO_SELECT_TOOL);
        select.AddInt32("index", 0);
        PostMessage(&select);
        if (m_list->ButtonList()->CountItems() > 0)
            ((DDRenderedButton*)m_list->ButtonList()->ItemAt(0))->Enable(true, false);
    }

    ~DemoWindow() override
    {
        // BLooper::Quit() must be called with the looper locked and deletes the object itself, so
        // no unlock or delete follows.
        if (m_process->Lock())
            m_process->Quit();
    }

    // Closing the window also ends the application, which lets Run() return in main so that the
    // cleanup there is reached.
    bool QuitRequested() override
    {
        be_app->PostMessage(B_QUIT_REQUESTED);
        return true;
    }

    void MessageReceived(BMessage* message) override
    {
        switch (message->what) {
        case TOVO_SELECT_TOOL: {
            int32 index = message->GetInt32("index", -1);
            // ItemAt() returns null for an index outside the list, including the default -1, so
            // such a message leaves the document with no active tool and prints "none".
            Transformer* tool = (Transformer*)m_tools.ItemAt(index);
            std::printf("tool %ld: %s\n", (long)index,
                        tool != nullptr ? tool->GetInfo()->GetString("Name", "") : "none");
            m_document->SetActiveTransformer(tool);
            break;
        }
        case TOVO_TOOL_ABOUT:
            std::printf("About tool %ld\n", (long)message->GetInt32("index", -1));
            break;
        case TOVO_SET_BITMAP:
            m_process->PostMessage(message);
            break;
        case TOVO_OPTIMAL_WINDOW_SIZE: {
            BRect bounds = m_canvas->Bitmap()->Bounds();
            // Same margins as frame_for(), but at least 300 high, so that the window still reaches
            // below the top of the button list at 283.
            ResizeTo(bounds.Width() + 5 + 182, std::max(bounds.Height() + 20 + 9, 300.0f));
            break;
        }
        default:
            BWindow::MessageReceived(message);
        }
    }

private:
    // Static because it supplies the base class's frame before any member exists. The 20 is
    // kMenuBottom + 5, the canvas's top; 5, 182 and 9 are its other margins, and a change to one
    // must be made in the constructor and the resize case too.
    static BRect frame_for(BBitmap* image)
    {
        BRect bounds = image->Bounds();
        return BRect(20, 40, 20 + bounds.Width() + 5 + 182, 40 + bounds.Height() + 20 + 9);
    }

    TovoDocument* m_document;
    QxBitmapView* m_host;
    DDTovoBitmapView* m_canvas;
    DDRenderedButtonList* m_list;
    ProcessLooper* m_process;
    // Borrowed pointers to the document's transformers, in button order; BList doesn't delete its
    // items.
    BList m_tools;
};

} // namespace

int main(int argc, char** argv)
{
    BApplication application("application/x-vnd.tovo-canvas-demo");
    use_temporary_settings();
    StandInHandler* handler = new StandInHandler(TOVO_APP_FOLDER, true);
    TovoDocument* document = new TovoDocument(handler, nullptr);
    std::string path = std::string(TOVO_APP_FOLDER) + "/Transformations/Default Image";
    entry_ref ref;
    BBitmap* image = nullptr;
    if (get_ref_for_path(path.c_str(), &ref) != B_OK || ConvertFileToBBitmap(&ref, &image) != 0) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 1;
    }
    DemoWindow* window = new DemoWindow(document, image);
    if (argc > 1 && std::strcmp(argv[1], "--twirl") == 0) {
        // The process looper is already running at this point, so the matter is changed under the
        // document's lock.
        BAutolock lock(document->DocumentLock());
        // There is no break, so the last tool with "Flags" 1 ends up active. The selection queued
        // by the window replaces it once the window's loop runs.
        for (int32 i = 0; i < document->CountTransformers(); i++)
            if (document->TransformerAt(i)->GetInfo()->GetInt32("Flags", 0) == 1)
                document->SetActiveTransformer(document->TransformerAt(i));
        Matter* matter = document->GetMatter();
        twirl_strokes(matter);
        matter->RenderRubber(matter->ImageBounds());
    }
    window->Show();
    application.Run();
    // The document was built on the handler, so it goes first.
    delete document;
    quit_handler(handler);
    return 0;
}
