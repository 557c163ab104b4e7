// The editor window's brush keys and the brush outline over the canvas.

#include <gtest/gtest.h>

#include <DecayFunction.h>
#include <InterfaceDefs.h>
#include <Locker.h>
#include <QxApplication.h>
#include <TestInput.h>
#include <Transformer.h>

#include "EditorTestSupport.h"
#include "canvas/DDTovoBitmapView.h"
#include "document/TovoDocument.h"
#include "window/TovoEditorWindow.h"

namespace {

using EditorBrushTest = EditorApplicationTest;

int32 reach(TovoDocument* document)
{
    BAutolock lock(document->DocumentLock());
    return document->GetDecayFunction()->EffectiveLength();
}

} // namespace

// ']' grows and '[' shrinks the document's brush; with Ctrl held they do
// nothing. While the rubber tool is active the canvas shows the outline at
// the pointer with the brush's radius, which follows the keys.
TEST_F(EditorBrushTest, KeysResizeTheBrushAndTheOutlineFollows)
{
    RunApplication([&](QxApplication*) {
        TovoEditorWindow* window = WaitForEditorWindow("Untitled-1");
        ASSERT_NE(window, nullptr);
        TovoDocument* document = window->GetTovoDocument();
        ASSERT_TRUE(wait_until([&] {
            SyncProcessing(window);
            BAutolock lock(document->DocumentLock());
            Transformer* tool = document->ActiveTransformer();
            return tool != nullptr && document->GetMatter() != nullptr &&
                   tool->GetInfo()->GetInt32("Flags", 0) == TRANSFORMER_RUBBER_TOOL;
        }));
        ASSERT_EQ(reach(document), 48);

        // Each key changes the reach by its factor (within a cell: the
        // profile is resampled); Ctrl+] is no brush key.
        struct Key
        {
            const char* key;
            uint32 modifiers;
            float factor;
        } keys[] = {
            {"]", 0, 1.25f}, {"]", B_CONTROL_KEY, 1}, {"[", 0, 0.8f},
            {"[", 0, 0.8f},  {"]", 0, 1.25f},
        };
        for (const Key& key : keys) {
            SCOPED_TRACE(testing::Message() << key.key << " " << key.modifiers);
            const int32 before = reach(document);
            ASSERT_EQ(BTestInput::KeyDown(window, key.key, key.modifiers), B_OK);
            SyncProcessing(window);
            SyncProcessing(window);
            EXPECT_NEAR(reach(document), before * key.factor, 1.01f);
            if (key.factor != 1) {
                EXPECT_NE(reach(document), before);
            }
        }

        // The pointer over the canvas: the outline is there, in image
        // coordinates, as wide as the brush.
        DDTovoBitmapView* canvas = window->Canvas();
        window->Lock();
        BRect frame = canvas->Frame();
        window->Unlock();
        BPoint inside = frame.LeftTop() + BPoint(70, 50);
        ASSERT_EQ(BTestInput::MouseMoved(window, inside, 0), B_OK);
        auto outline_is = [&](float radius) {
            return wait_until([&] {
                if (!window->Lock())
                    return false;
                const BrushOutline& outline = canvas->Outline();
                bool ok = outline.IsShown() && outline.Radius() == radius &&
                          outline.Centre() == canvas->ImagePoint(inside);
                window->Unlock();
                return ok;
            });
        };
        EXPECT_TRUE(outline_is((float)reach(document)));
        ASSERT_EQ(BTestInput::KeyDown(window, "]", 0), B_OK);
        SyncProcessing(window);
        SyncProcessing(window);
        EXPECT_GT(reach(document), 55);
        EXPECT_TRUE(outline_is((float)reach(document)));
    });
}
