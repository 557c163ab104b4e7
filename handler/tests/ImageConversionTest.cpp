/*
 * Checks the conversion between image files and B_RGB32 bitmaps in both directions, together with
 * the formats menu and the export names. Reading is compared with a table of known pixels. Writing
 * takes its types from the menu itself, saves a generated ramp picture in each and reads it back,
 * so the round trip depends on both conversions. A conversion returns 0 on success and -1 on
 * failure; the failure cases run in an application and compare the alerts gathered by an
 * AlertAnswers made anew for each case.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Bitmap.h>
#include <Entry.h>
#include <Font.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <Message.h>
#include <PopUpMenu.h>
#include <TemporaryFolder.h>
#include <TranslatorFormats.h>
#include <TranslatorRoster.h>

#include "HandlerMessages.h"
#include "HandlerTestSupport.h"
#include "conversion/ExportNames.h"
#include "conversion/ImageConversion.h"

namespace fs = std::filesystem;

namespace {

// The fixtures in images/ were made with ImageMagick from picture.txt (its
// pixel list): a 4 x 3 picture whose bottom row holds a pixel of alpha 0 and
// one of alpha 128 where the format keeps alpha; notes.txt is no picture,
// truncated.png the first 60 bytes of picture.png.
const char* kImages = TEST_IMAGES;

struct Rgb
{
    int red, green, blue;
};

// Indexed [y][x], top row first, colours only. The two bottom pixels {200, 100, 50} and {90, 10,
// 200} are the ones the reading test skips for formats that keep alpha.
const Rgb kPicture[3][4] = {
    {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}},
    {{0, 0, 0}, {128, 64, 32}, {10, 200, 90}, {255, 255, 0}},
    {{40, 40, 40}, {200, 100, 50}, {90, 10, 200}, {0, 255, 255}},
};

// A failed lookup is reported with its path but does not end the test, because ASSERT_EQ cannot be
// used in a function that returns a value. The tests of missing files and folders count on B_OK
// for a path whose last part does not exist.
entry_ref ref_for(const std::string& path)
{
    entry_ref ref;
    EXPECT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK) << path;
    return ref;
}

// Fits 32-bit bitmaps only and checks no bounds. Rows are stepped in bytes because BytesPerRow may
// be larger than width * 4. The tests take the result apart as 0xAARRGGBB.
uint32 pixel(const BBitmap* bitmap, int32 x, int32 y)
{
    return ((const uint32*)((const uint8*)bitmap->Bits() + (size_t)y * bitmap->BytesPerRow()))[x];
}

// Reads in binary so the bytes arrive unchanged. A file that cannot be opened gives an empty
// string, not an error.
std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A 64 x 64 picture of smooth colour ramps, every pixel opaque (square, of a
// size that icon formats hold).
BBitmap* ramp_picture()
{
    // BRect edges are inclusive, so 0 to 63 makes 64 pixels. The caller deletes the bitmap.
    BBitmap* bitmap = new BBitmap(BRect(0, 0, 63, 63), B_RGB32);
    for (int32 y = 0; y < 64; y++) {
        uint32* row = (uint32*)((uint8*)bitmap->Bits() + (size_t)y * bitmap->BytesPerRow());
        // No channel spills into its neighbour: red and green end at 63 * 4 = 252, and blue stays
        // between 128 + 0 - 63 = 65 and 128 + 63 - 0 = 191.
        for (int32 x = 0; x < 64; x++)
            row[x] =
                0xFF000000u | (uint32)(x * 4) << 16 | (uint32)(y * 4) << 8 | (uint32)(128 + x - y);
    }
    return bitmap;
}

// The mean difference per channel between two pictures of one size.
double mean_difference(const BBitmap* a, const BBitmap* b)
{
    double sum = 0;
    // The size comes from a alone, so b must be at least as large or pixel() reads past its end;
    // the round trip asserts equal bounds first.
    int32 width = a->Bounds().IntegerWidth() + 1, height = a->Bounds().IntegerHeight() + 1;
    for (int32 y = 0; y < height; y++) {
        for (int32 x = 0; x < width; x++) {
            uint32 p = pixel(a, x, y), q = pixel(b, x, y);
            // Shifts 0, 8 and 16 visit blue, green and red; alpha at 24 is left out, which is why
            // the divisor is 3 per pixel. Two pictures of one pixel that differ by 6 in red alone
            // give 6 / 3 = 2.
            for (int shift = 0; shift < 24; shift += 8)
                sum += std::abs((int)((p >> shift) & 0xFF) - (int)((q >> shift) & 0xFF));
        }
    }
    return sum / (3.0 * width * height);
}

} // namespace

TEST(ImageConversion, ReadsTheCommonFormatsIntoOpaqueBitmaps)
{
    struct Case
    {
        const char* file;
        // Largest difference per channel from the picture (JPEG is lossy).
        int tolerance;
        // Alpha below 255 can change the colour (premultiplied, or dropped).
        bool keepsAlpha;
    } cases[] = {
        {"picture.png", 0, true},   {"picture.jpg", 4, false}, {"picture.bmp", 0, false},
        {"picture.tiff", 0, false}, {"picture.webp", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        entry_ref ref = ref_for(std::string(kImages) + "/" + c.file);
        BBitmap* bitmap = nullptr;
        ASSERT_EQ(ConvertFileToBBitmap(&ref, &bitmap), 0);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->ColorSpace(), B_RGB32);
        // Inclusive edges again: 3 and 2 stand for 4 x 3 pixels.
        EXPECT_EQ(bitmap->Bounds(), BRect(0, 0, 3, 2));
        for (int32 y = 0; y < 3; y++) {
            for (int32 x = 0; x < 4; x++) {
                uint32 value = pixel(bitmap, x, y);
                // Opacity is checked before the skip below, so it also holds for the pixels stored
                // with alpha 0 or 128.
                EXPECT_EQ(value >> 24, 0xFFu) << x << ", " << y;
                if (c.keepsAlpha && y == 2 && (x == 1 || x == 2))
                    continue;
                const Rgb& expected = kPicture[y][x];
                EXPECT_NEAR((int)(value >> 16 & 0xFF), expected.red, c.tolerance) << x << ", " << y;
                EXPECT_NEAR((int)(value >> 8 & 0xFF), expected.green, c.tolerance)
                    << x << ", " << y;
                EXPECT_NEAR((int)(value & 0xFF), expected.blue, c.tolerance) << x << ", " << y;
            }
        }
        delete bitmap;
    }
}

// Every format the formats menu offers is written and read back; formats
// that keep colour exactly give the picture back.
TEST(ImageConversion, WritesEveryWritableFormatAndReadsItBack)
{
    TemporaryFolder folder("tovo-conversion");
    entry_ref directory = ref_for(folder.Path());
    BBitmap* picture = ramp_picture();
    const void* bits = picture->Bits();
    BMenuField* field = GetOutputImageFormatsMenu(0);
    BMenu* menu = field->Menu();
    ASSERT_GE(menu->CountItems(), 5);
    // Four-character type codes, compared with the "type" field of each menu item. A type in
    // neither list is still written and read back, but only its size and the opacity of one pixel
    // are checked.
    const uint32 exact[] = {'PNG ', 'BMP ', 'TIFF', 'TGA ', 'PPM ', 'XPM ', 'ICO ', 'CUR '};
    const uint32 lossy[] = {'JPEG', 'WEBP', 'JP2 ', 'HEIF', 'AVIF'};
    for (int32 i = 0; i < menu->CountItems(); i++) {
        BMenuItem* item = menu->ItemAt(i);
        SCOPED_TRACE(item->Label());
        int32 type = 0;
        ASSERT_EQ(item->Message()->FindInt32("type", &type), B_OK);
        // The name has no extension, so it gives no hint of the format: the type argument has to
        // choose it for writing, and reading has to manage without one.
        std::string name = "picture-" + std::to_string(i);
        ASSERT_EQ(ConvertBBitmapToFile(picture, &directory, name.c_str(), (uint32)type), 0);
        // The picture stays the caller's, as it was.
        EXPECT_EQ(picture->Bits(), bits);
        // From the ramp at x = 10, y = 20: red 10 * 4 = 40, green 20 * 4 = 80, blue 128 + 10 - 20
        // = 118.
        EXPECT_EQ(pixel(picture, 10, 20), 0xFF000000u | 40u << 16 | 80u << 8 | 118u);

        entry_ref written = ref_for(folder.At(name.c_str()));
        BBitmap* back = nullptr;
        ASSERT_EQ(ConvertFileToBBitmap(&written, &back), 0);
        ASSERT_EQ(back->Bounds(), picture->Bounds());
        EXPECT_EQ(pixel(back, 5, 5) >> 24, 0xFFu);
        if (std::find(std::begin(exact), std::end(exact), (uint32)type) != std::end(exact)) {
            // The sum adds whole, non-negative differences, so a mean of 0 means that every colour
            // channel of every pixel matches.
            EXPECT_EQ(mean_difference(picture, back), 0);
        }
        if (std::find(std::begin(lossy), std::end(lossy), (uint32)type) != std::end(lossy)) {
            EXPECT_LT(mean_difference(picture, back), 6);
        }
        delete back;
    }
    // The menu belongs to the field and goes with it, so neither menu nor its items may be used
    // after this.
    delete field;
    delete picture;
}

TEST(ImageConversion, ExportReplacesAnExistingFile)
{
    TemporaryFolder folder("tovo-conversion");
    entry_ref directory = ref_for(folder.Path());
    // The temporary stream closes at the end of the statement, so the old content is on file
    // before the export starts. It is made long on purpose: see the size check below.
    std::ofstream(folder.At("existing.png")) << std::string(10000, 'x');
    BBitmap* picture = ramp_picture();
    ASSERT_EQ(ConvertBBitmapToFile(picture, &directory, "existing.png", B_PNG_FORMAT), 0);
    std::string bytes = read_file(folder.At("existing.png"));
    // Guards the substr below, which throws when its start lies beyond the end of the string.
    ASSERT_GT(bytes.size(), 8u);
    // A PNG file starts with a byte outside ASCII, and the three letters follow it.
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    // Writing over the old bytes without cutting the file short would leave it at 10000 bytes or
    // more, with a tail of x after the picture.
    EXPECT_LT(bytes.size(), 10000u);
    delete picture;
}

TEST(ImageConversion, FormatsMenuListsEachWritableFormatOnce)
{
    run_in_application([] {
        BMenuField* field = GetOutputImageFormatsMenu(0);
        EXPECT_EQ(field->Frame(), BRect(0, 0, 300, 25));
        EXPECT_STREQ(field->Label(), "Format:");
        EXPECT_FLOAT_EQ(field->Divider(), be_plain_font->StringWidth("Format:") + 8);
        EXPECT_TRUE(field->Flags() & B_WILL_DRAW);
        EXPECT_TRUE(field->Flags() & B_NAVIGABLE);
        BMenu* menu = field->Menu();
        EXPECT_STREQ(menu->Name(), "formats");
        EXPECT_TRUE(menu->IsRadioMode());
        EXPECT_TRUE(menu->IsLabelFromMarked());
        // The type 0 passed above marks the first item; it does not mean that nothing is marked.
        EXPECT_EQ(menu->FindMarkedIndex(), 0);

        // The roster's writable image formats, each type once, in order.
        std::vector<uint32> expected;
        BTranslatorRoster* roster = BTranslatorRoster::Default();
        translator_id* translators = nullptr;
        int32 count = 0;
        ASSERT_EQ(roster->GetAllTranslators(&translators, &count), B_OK);
        for (int32 i = 0; i < count; i++) {
            const translation_format* formats = nullptr;
            int32 formatCount = 0;
            roster->GetOutputFormats(translators[i], &formats, &formatCount);
            for (int32 j = 0; j < formatCount; j++) {
                // B_TRANSLATOR_BITMAP is both the group of image formats and the type of the kit's
                // own bitmap stream, and that type is left out. The search keeps the first of
                // equal types, so a second translator offering PNG adds nothing and the order
                // stays that of first appearance.
                if (formats[j].group == B_TRANSLATOR_BITMAP &&
                    formats[j].type != B_TRANSLATOR_BITMAP &&
                    std::find(expected.begin(), expected.end(), formats[j].type) == expected.end())
                    expected.push_back(formats[j].type);
            }
        }
        // The array of ids is the caller's to free, whereas the format lists remain with the
        // roster.
        delete[] translators;
        // Equal counts also make expected[i] a valid index in the loop below.
        ASSERT_EQ(menu->CountItems(), (int32)expected.size());
        int32 jpeg = -1;
        for (int32 i = 0; i < menu->CountItems(); i++) {
            BMessage* message = menu->ItemAt(i)->Message();
            ASSERT_NE(message, nullptr);
            EXPECT_EQ(message->what, (uint32)TOVO_EXPORT_FORMAT);
            EXPECT_EQ(message->GetInt32("index", -1), i);
            EXPECT_EQ((uint32)message->GetInt32("type", 0), expected[(size_t)i]);
            if (expected[(size_t)i] == B_JPEG_FORMAT) {
                jpeg = i;
                EXPECT_STREQ(menu->ItemAt(i)->Label(), "JPEG image");
            }
        }
        // The marking check below needs a JPEG item, so the test stops here if no translator
        // writes that format.
        ASSERT_GE(jpeg, 0);
        delete field;

        field = GetOutputImageFormatsMenu(B_JPEG_FORMAT);
        EXPECT_EQ(field->Menu()->FindMarkedIndex(), jpeg);
        delete field;
        // A type that no item carries marks nothing, unlike 0, which falls to the first item.
        field = GetOutputImageFormatsMenu('NONE');
        EXPECT_EQ(field->Menu()->FindMarkedIndex(), -1);
        delete field;
    });
}

// Each failure shows its alert and returns -1, changing nothing.
TEST(ImageConversion, FailuresAlertAndReturnMinusOne)
{
    run_in_application([] {
        TemporaryFolder folder("tovo-conversion");
        fs::create_directory(folder.At("folder"));
        // The content is a good picture, so only the missing permission can make this case fail.
        std::ofstream(folder.At("locked.png")) << read_file(std::string(kImages) + "/picture.png");
        chmod(folder.At("locked.png").c_str(), 0);
        fs::create_symlink(folder.At("gone.png"), folder.At("dangling.png"));
        const std::string notFound = "File does not exist!\n";
        const std::string notOpened = " cannot be opened!\n";
        const std::string notIdentified = " could not be identified as a bitmap! Please install "
                                          "support for its image format.\n";
        struct Case
        {
            const char* name;
            std::string path;
            std::string text;
        } cases[] = {
            {"missing file", folder.At("gone.png"), notFound},
            {"link to a missing file", folder.At("dangling.png"), notFound},
            {"a folder", folder.At("folder"), folder.At("folder") + notOpened},
            {"unreadable file", folder.At("locked.png"), folder.At("locked.png") + notOpened},
            {"corrupt file", std::string(kImages) + "/truncated.png",
             std::string(kImages) + "/truncated.png" + notIdentified},
            {"no picture", std::string(kImages) + "/notes.txt",
             std::string(kImages) + "/notes.txt" + notIdentified},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Permissions do not stop the superuser from reading.
            if (c.path == folder.At("locked.png") && geteuid() == 0)
                continue;
            // Made anew in each round, so the count of one alert below covers this case alone.
            AlertAnswers alerts;
            entry_ref ref = ref_for(c.path);
            // A marker that is neither null nor a real bitmap. It shows whether a failed call
            // touched the caller's pointer, and it must never be dereferenced or deleted.
            BBitmap* bitmap = (BBitmap*)0x1;
            EXPECT_EQ(ConvertFileToBBitmap(&ref, &bitmap), -1);
            EXPECT_EQ(bitmap, (BBitmap*)0x1);
            ASSERT_EQ(alerts.Alerts().size(), 1u);
            EXPECT_EQ(alerts.Alerts()[0].title, "");
            EXPECT_EQ(alerts.Alerts()[0].text, c.text);
            EXPECT_EQ(alerts.Alerts()[0].buttons, std::vector<std::string>{"OK"});
        }

        // Writing: a file that cannot be made, a format that cannot hold the
        // picture (Windows icons end at 256 pixels) or that no translator
        // writes; an existing file stays as it was.
        std::ofstream(folder.At("kept.ico")) << "old bytes";
        // 300 x 10 pixels, wider than the 256 an icon can hold. The pixels are left unset because
        // the size alone decides the case.
        BBitmap* large = new BBitmap(BRect(0, 0, 299, 9), B_RGB32);
        BBitmap* small = ramp_picture();
        entry_ref directory = ref_for(folder.Path());
        entry_ref missingDirectory = ref_for(folder.At("nowhere"));
        const std::string creation = "Image file creation error.";
        const std::string translation = "Image file translation error! The file was not written.";
        struct WriteCase
        {
            const char* name;
            BBitmap* bitmap;
            entry_ref* directory;
            const char* file;
            uint32 type;
            std::string text;
            const char* button;
        } writes[] = {
            {"missing folder", small, &missingDirectory, "a.png", B_PNG_FORMAT, creation, "Cancel"},
            {"name leaving the folder", small, &directory, "../a.png", B_PNG_FORMAT, creation,
             "Cancel"},
            {"empty name", small, &directory, "", B_PNG_FORMAT, creation, "Cancel"},
            {"too large for the format", large, &directory, "kept.ico", 'ICO ', translation, "OK"},
            {"no such format", small, &directory, "kept.ico", 'NONE', translation, "OK"},
        };
        for (const WriteCase& c : writes) {
            SCOPED_TRACE(c.name);
            AlertAnswers alerts;
            EXPECT_EQ(ConvertBBitmapToFile(c.bitmap, c.directory, c.file, c.type), -1);
            ASSERT_EQ(alerts.Alerts().size(), 1u);
            EXPECT_EQ(alerts.Alerts()[0].title, "Tovo error");
            EXPECT_EQ(alerts.Alerts()[0].text, c.text);
            EXPECT_EQ(alerts.Alerts()[0].buttons, std::vector<std::string>{c.button});
        }
        // Two cases aim at kept.ico and fail in translation, so this catches a writer that empties
        // or replaces the target before it has the translated picture.
        EXPECT_EQ(read_file(folder.At("kept.ico")), "old bytes");
        EXPECT_FALSE(fs::exists(folder.At("nowhere")));
        // Where "../a.png" would have landed, one level above the temporary folder.
        EXPECT_FALSE(fs::exists(fs::path(folder.Path()).parent_path() / "a.png"));
        delete large;
        delete small;
    });
}

// The export panel's names: the format a typed extension names, and the name
// suggested for a document in a format.
TEST(ImageConversion, ExportNamesAndFormatsFollowEachOther)
{
    // Case does not matter and the last dot counts, so "b.c.bmp" is a BMP. The answer is 0 without
    // an extension, with an empty or unknown one, and for ".png", where nothing stands before the
    // dot.
    const struct
    {
        const char* name;
        uint32 type;
    } typed[] = {
        {"a.png", B_PNG_FORMAT}, {"a.PNG", B_PNG_FORMAT},   {"a.jpg", B_JPEG_FORMAT},
        {"a.JPEG", B_JPEG_FORMAT}, {"b.c.bmp", B_BMP_FORMAT}, {"a.tiff", B_TIFF_FORMAT},
        {"a", 0},                {"a.", 0},                 {".png", 0},
        {"a.xyz", 0},            {"", 0},
    };
    for (const auto& c : typed)
        EXPECT_EQ(tovo_format_for_file_name(c.name), c.type) << c.name;
    EXPECT_EQ(tovo_format_for_file_name(nullptr), 0u);

    // An extension is replaced, not added to: "photo.jpg" as PNG becomes "photo.png", and
    // "work.tovo" loses its own too. A name without one gets it appended, and type 0 leaves
    // "photo" as it is.
    const struct
    {
        const char* document;
        uint32 type;
        const char* suggested;
    } suggestions[] = {
        {"Untitled-1", B_PNG_FORMAT, "Untitled-1.png"},
        {"photo.jpg", B_PNG_FORMAT, "photo.png"},
        {"work.tovo", B_BMP_FORMAT, "work.bmp"},
        {"photo.jpg", B_JPEG_FORMAT, "photo.jpg"},
        {"photo", 0, "photo"},
    };
    for (const auto& c : suggestions)
        EXPECT_EQ(tovo_export_suggestion(c.document, c.type), c.suggested) << c.document;
}
