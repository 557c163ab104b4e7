// The batch work of the host executable: --export and --apply run as a user
// runs them, the built tovo in a plain environment (no display, no Qt
// platform chosen), on documents saved by the document code.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <Bitmap.h>
#include <Entry.h>
#include <Matter.h>
#include <Message.h>
#include <TranslatorFormats.h>

#include "Deformations.h"
#include "DocumentTestSupport.h"
#include "PictureFiles.h"
#include "StandInHandlerTest.h"
#include "conversion/ImageConversion.h"
#include "document/TovoDocument.h"

namespace fs = std::filesystem;

namespace {

// Builds documents in this process with TovoDocument and Matter, then lets a separate tovo process
// render them and judges it from outside. A test saves its document in the fixture's folder, runs
// the executable through a shell, and looks at the exit code, the captured text and the files left
// behind. The expected codes follow one scheme: 0 for complete success, 1 when a picture or an
// output fails, 2 when no output format can be settled, 3 when the document itself is unusable.
// Since the processes share only files, everything must be written and closed before the run
// starts.
struct TovoRun
{
    // Stays -1 when the shell could not be started or did not end by exiting, so it never matches
    // an expected code.
    int status = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened gives an empty string, not an error. Pictures are read this way
// too, for comparing their raw bytes.
std::string read_text(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The assertion leaves only this helper: the test is marked as failed, but the caller carries on.
// The same holds for the assertions in SaveDocument.
void write_picture(BBitmap* bitmap, const std::string& path, uint32 type)
{
    std::string error;
    ASSERT_EQ(write_image_file(bitmap, path.c_str(), type, -1, &error), 0) << error;
}

class BatchTest : public StandInHandlerTest
{
protected:
    BatchTest() : StandInHandlerTest(false, "tovo-batch") {}

    std::string At(const std::string& name) const { return m_root + "/" + name; }

    // Bits, to be combined: TWIRL | CLAY is 3 and passes both tests in SaveDocument. The
    // combination is an int, hence the type of the parameter there.
    enum Deformation
    {
        TWIRL = 1,
        CLAY = 2,
    };

    // A document over a 300 x 200 picture file, twirled and/or with a bump
    // of clay, saved at path. Without keepPicture the picture file is gone
    // before the save, so the document carries the picture itself.
    void SaveDocument(const std::string& path, const std::string& picture, int deformation,
                      bool keepPicture = true)
    {
        std::unique_ptr<BBitmap> image(make_picture(300, 200));
        write_picture(image.get(), picture, B_PNG_FORMAT);
        TovoDocument document(m_handler, nullptr);
        document.SetImagePath(picture.c_str());
        // The document gets two separate bitmaps with the same pixels. The one in image is not
        // handed over, since the unique_ptr deletes it when this method ends.
        BBitmap* source = new BBitmap(image.get());
        document.SetBitmap(source, new BBitmap(source));
        Matter* matter = document.GetMatter();
        if (deformation & TWIRL) {
            matter->EnableLayer(MATTER_LAYER_RUBBER);
            twirl_strokes(matter);
        }
        if (deformation & CLAY) {
            // A round bump of 12 pixels' height, radius 30, at (200, 120).
            float* clay = matter->GetClay();
            // The clay is an array of heights stored row by row, so the sample at (i, j) is at j *
            // width + i. Samples outside the bump keep the height they have.
            for (int32 j = 0; j < matter->ClayIntegerHeight(); j++) {
                for (int32 i = 0; i < matter->ClayIntegerWidth(); i++) {
                    // The height falls along a quarter of a cosine: 12 at distance 0, about 8.5 at
                    // 15, and towards 0 at 30, so the bump meets the clay around it without a
                    // step.
                    float distance = std::hypot(i - 200.0f, j - 120.0f);
                    if (distance < 30)
                        clay[j * matter->ClayIntegerWidth() + i] =
                            12 * std::cos(distance / 30 * 1.5707963f);
                }
            }
        }
        if (!keepPicture)
            fs::remove(picture);
        // Puts an empty file at path first, so that the entry_ref handed to Save names a file that
        // exists.
        std::ofstream(path).close();
        entry_ref ref;
        ASSERT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK);
        ASSERT_EQ(document.Save(&ref), 0);
    }
    void SaveTwirledDocument(const std::string& path, const std::string& picture)
    {
        SaveDocument(path, picture, TWIRL);
    }

    // The built tovo with arguments, as from a plain shell.
    TovoRun Tovo(const std::string& arguments)
    {
        // The arguments go into the shell command as they are. Callers put paths in single quotes
        // themselves, and no path may contain a single quote.
        TovoRun run;
        std::string out = At("stdout.txt"), err = At("stderr.txt");
        std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" +
                              std::string(TOVO_EXECUTABLE) + "' " + arguments + " >'" + out +
                              "' 2>'" + err + "'";
        // Returns only when the command has ended, so both capture files are complete when they
        // are read below.
        int status = std::system(command.c_str());
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = read_text(out);
        run.err = read_text(err);
        // The capture files lie in the same folder as the documents. They are removed so that
        // OtherFiles on that folder reports only what tovo left there.
        fs::remove(out);
        fs::remove(err);
        return run;
    }

    // Files of the folder that are not the given ones (leftovers of writes).
    static std::vector<std::string> OtherFiles(const std::string& folder,
                                               const std::vector<std::string>& expected)
    {
        // Compares bare names in this one folder, subfolders included as entries but not entered.
        // It finds extra files only: an expected name that is missing is not reported. The folder
        // must exist, or the iterator throws.
        std::vector<std::string> others;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            std::string name = entry.path().filename().string();
            if (std::find(expected.begin(), expected.end(), name) == expected.end())
                others.push_back(name);
        }
        return others;
    }
};

TEST_F(BatchTest, ExportRendersTheSavedDeformationInFullQuality)
{
    SaveTwirledDocument(At("twirl.tovo"), At("picture.png"));

    TovoRun run = Tovo("--export '" + At("twirl.tovo") + "' '" + At("twirl.png") + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // 300 x 200 is the size of the picture SaveDocument makes.
    EXPECT_NE(run.out.find("wrote " + At("twirl.png") + " (300 x 200)"), std::string::npos)
        << run.out;

    // What the document shows once reopened, every layer rendered in full
    // quality.
    entry_ref ref;
    get_ref_for_path(At("twirl.tovo").c_str(), &ref);
    TovoDocument reopened(m_handler, &ref);
    // Read back from the file the document names, so that this rendering and tovo's start from the
    // same pixels.
    std::unique_ptr<BBitmap> picture = read_picture(At("picture.png"));
    BBitmap* source = new BBitmap(picture.get());
    reopened.SetBitmap(source, new BBitmap(source));
    Matter* matter = reopened.GetMatter();
    matter->SetLayerState(MATTER_LAYER_RUBBER | MATTER_LAYER_SHADOW | MATTER_LAYER_SURFACE);
    matter->SetSpeedFlag(false);
    matter->RenderClay(matter->ImageBounds());

    std::unique_ptr<BBitmap> exported = read_picture(At("twirl.png"));
    ASSERT_NE(exported, nullptr);
    // No tolerance is needed: PNG keeps pixels exactly, and both sides render the same saved
    // deformation.
    EXPECT_EQ(differing_pixels(exported.get(), reopened.GetWorkingBitmap()), 0);
    // Guards the check above, which would also pass if neither side had deformed anything. More
    // than 1000 of the 60000 pixels must have changed.
    EXPECT_GT(differing_pixels(exported.get(), picture.get()), 1000) << "not deformed";
}

TEST_F(BatchTest, ExportFormatFollowsTheExtensionOrTheOption)
{
    SaveTwirledDocument(At("twirl.tovo"), At("picture.png"));
    // The cases e.out and f.png separate the two sources of the format: the option serves where
    // the extension says nothing, and wins where the two disagree. They also cover both spellings,
    // with a space and with an equals sign.
    struct Case
    {
        const char* output;
        const char* options;
        int status;
        const char* magic; // the first bytes of the file written, or null
    } cases[] = {
        {"a.png", "", 0, "\x89PNG"},
        {"b.jpg", "--quality 40", 0, "\xFF\xD8\xFF"},
        {"c.JPEG", "", 0, "\xFF\xD8\xFF"},
        {"d.bmp", "", 0, "BM"},
        {"e.out", "--format png", 0, "\x89PNG"},
        {"f.png", "--format=jpg", 0, "\xFF\xD8\xFF"},
        {"g", "", 2, nullptr},
        {"h.nosuchformat", "", 2, nullptr},
        {"i.png", "--format nosuchformat", 2, nullptr},
    };
    for (const Case& test : cases) {
        TovoRun run =
            Tovo("--export '" + At("twirl.tovo") + "' '" + At(test.output) + "' " + test.options);
        EXPECT_EQ(run.status, test.status) << test.output << ": " << run.err;
        if (test.magic == nullptr) {
            EXPECT_FALSE(fs::exists(At(test.output))) << test.output;
            EXPECT_NE(run.err.find(At(test.output)), std::string::npos) << run.err;
            continue;
        }
        std::string bytes = read_text(At(test.output));
        // A file that is missing or shorter than the magic compares as different, so it fails here
        // without a separate check.
        EXPECT_EQ(bytes.compare(0, std::strlen(test.magic), test.magic), 0) << test.output;
    }
    // A lower quality makes a smaller JPEG.
    Tovo("--export '" + At("twirl.tovo") + "' '" + At("best.jpg") + "' --quality 100");
    // b.jpg is left over from the loop above, where it was written with quality 40.
    EXPECT_LT(fs::file_size(At("b.jpg")), fs::file_size(At("best.jpg")));
}

TEST_F(BatchTest, ExportFailuresNameTheFileAndLeaveNoPartialOutput)
{
    SaveTwirledDocument(At("twirl.tovo"), At("picture.png"));
    {
        // The block closes the stream, so the half document is on disk before tovo reads it.
        std::ofstream damaged(At("damaged.tovo"), std::ios::binary);
        std::string bytes = read_text(At("twirl.tovo"));
        damaged << bytes.substr(0, bytes.size() / 2);
    }
    std::ofstream(At("text.tovo")) << "not a document\n";

    struct Case
    {
        std::string document;
        std::string output;
        int status;
        // The path the error line must start with: the document when that is at fault (status 3),
        // the output when it cannot be written (status 1).
        std::string named;
    } cases[] = {
        {At("missing.tovo"), At("out.png"), 3, At("missing.tovo")},
        {At("damaged.tovo"), At("out.png"), 3, At("damaged.tovo")},
        {At("text.tovo"), At("out.png"), 3, At("text.tovo")},
        // A folder nobody may write into, root included.
        {At("twirl.tovo"), "/proc/tovo-out.png", 1, "/proc/tovo-out.png"},
        {At("twirl.tovo"), At("nofolder/out.png"), 1, At("nofolder/out.png")},
    };
    for (const Case& test : cases) {
        TovoRun run = Tovo("--export '" + test.document + "' '" + test.output + "'");
        EXPECT_EQ(run.status, test.status) << test.document << " " << run.err;
        // Counts line ends: a failure is reported in exactly one line.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        // Position 0 means that the line begins with this text, not merely that it contains it.
        EXPECT_EQ(run.err.find("tovo: " + test.named + ": "), 0u) << run.err;
        EXPECT_FALSE(fs::exists(test.output)) << test.output;
    }
    // Neither the document nor its picture is written over.
    const std::string documentBytes = read_text(At("twirl.tovo"));
    const std::string pictureBytes = read_text(At("picture.png"));
    // The explicit format matters for twirl.tovo, whose extension names no picture format. With
    // it, the run gets as far as the target and is refused because of that, with status 1 instead
    // of 2.
    for (const std::string& target : {At("twirl.tovo"), At("picture.png")}) {
        TovoRun run = Tovo("--export '" + At("twirl.tovo") + "' '" + target + "' --format png");
        EXPECT_EQ(run.status, 1) << target;
        EXPECT_EQ(run.err.find("tovo: " + target + ": would replace"), 0u) << run.err;
    }
    EXPECT_EQ(read_text(At("twirl.tovo")), documentBytes);
    EXPECT_EQ(read_text(At("picture.png")), pictureBytes);

    // The picture the document names is gone.
    fs::remove(At("picture.png"));
    TovoRun run = Tovo("--export '" + At("twirl.tovo") + "' '" + At("out.png") + "'");
    // The document can still be read, so a missing picture gives 1 and not 3.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(At("picture.png")), std::string::npos) << run.err;
    // Folders are listed too, so this also shows that the failed run above did not create
    // nofolder.
    EXPECT_EQ(OtherFiles(m_root, {"twirl.tovo", "damaged.tovo", "text.tovo"}),
              std::vector<std::string>());
}

TEST_F(BatchTest, ApplyWritesEveryReadablePictureAndNamesTheBadOne)
{
    SaveTwirledDocument(At("twirl.tovo"), At("picture.png"));
    std::unique_ptr<BBitmap> large(make_picture(640, 480));
    std::unique_ptr<BBitmap> small(make_picture(150, 100));
    write_picture(large.get(), At("large.png"), B_PNG_FORMAT);
    write_picture(small.get(), At("small.bmp"), B_BMP_FORMAT);
    {
        // A PNG cut short: it looks like a picture but is not whole.
        std::ofstream bad(At("broken.png"), std::ios::binary);
        // The first 200 bytes still hold the PNG signature, so the file is recognised and fails
        // only while being decoded.
        bad << read_text(At("large.png")).substr(0, 200);
    }

    // The broken picture stands between the two good ones, so small.bmp shows that the run goes on
    // after a failure. The failure still decides the exit code.
    TovoRun run =
        Tovo("--apply '" + At("twirl.tovo") + "' '" + At("large.png") + "' '" + At("broken.png") +
             "' '" + At("small.bmp") + "' --output-dir '" + At("out") + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.find("tovo: " + At("broken.png") + ": "), 0u) << run.err;
    EXPECT_NE(run.out.find("wrote " + At("out/large.png") + " (640 x 480)"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("wrote " + At("out/small.bmp") + " (150 x 100)"), std::string::npos)
        << run.out;
    EXPECT_EQ(OtherFiles(At("out"), {"large.png", "small.bmp"}), std::vector<std::string>());

    // Each output is its picture deformed (the twirl scaled to its size).
    for (const auto& [input, original] :
         {std::pair{"large.png", large.get()}, std::pair{"small.bmp", small.get()}}) {
        std::unique_ptr<BBitmap> output = read_picture(At(std::string("out/") + input));
        ASSERT_NE(output, nullptr) << input;
        int32 differing = differing_pixels(output.get(), original);
        // BitsLength() / 4 is the number of pixels, at four bytes each, and a twentieth of them
        // must differ: more than 15360 for the 640 x 480 picture and more than 750 for the 150 x
        // 100 one.
        EXPECT_GT(differing, original->BitsLength() / 4 / 20) << input;
        EXPECT_GE(differing, 0) << input;
    }
}

TEST_F(BatchTest, ApplyRefusesToReplaceItsInputsOrItsOwnOutputs)
{
    SaveTwirledDocument(At("twirl.tovo"), At("picture.png"));
    std::unique_ptr<BBitmap> picture(make_picture(120, 80));
    write_picture(picture.get(), At("one.png"), B_PNG_FORMAT);
    fs::create_directory(At("other"));
    write_picture(picture.get(), At("other/one.png"), B_PNG_FORMAT);
    const std::string before = read_text(At("one.png"));

    // Into the inputs' own folder, and two inputs of one name.
    TovoRun run = Tovo("--apply '" + At("twirl.tovo") + "' '" + At("one.png") + "' '" +
                       At("other/one.png") + "' -o '" + m_root + "'");
    // Both inputs would end up as one.png in the root folder, which is itself the first input.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(read_text(At("one.png")), before);
    EXPECT_NE(run.err.find("tovo: " + At("one.png") + ": "), std::string::npos) << run.err;

    // With a JPEG format both inputs map to out/one.jpg. The first one is written and stays. The
    // second is refused by name, and the run ends with 1.
    run = Tovo("--apply '" + At("twirl.tovo") + "' '" + At("one.png") + "' '" +
               At("other/one.png") + "' -o '" + At("out") + "' --format jpeg");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(fs::exists(At("out/one.jpg")));
    EXPECT_NE(run.err.find("tovo: " + At("other/one.png") + ": "), std::string::npos) << run.err;
}

// Everything the document holds comes along: the clay (also without any
// rubber, where the clay alone says the size it was made for) and the
// picture carried inside the document when its file is gone.
TEST_F(BatchTest, ClayAndACarriedPictureComeAlong)
{
    SaveDocument(At("bump.tovo"), At("bump-picture.png"), CLAY);
    SaveDocument(At("both.tovo"), At("carried.png"), TWIRL | CLAY, false);
    // Makes sure that the export below can get the picture only from inside the document.
    ASSERT_FALSE(fs::exists(At("carried.png")));
    std::unique_ptr<BBitmap> picture(make_picture(300, 200));

    TovoRun run = Tovo("--export '" + At("both.tovo") + "' '" + At("both.png") + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    std::unique_ptr<BBitmap> both = read_picture(At("both.png"));
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->Bounds(), picture->Bounds());

    // Applied at the size of the picture it was made on, the clay alone
    // shades the picture, and most strongly around the bump (its slopes and
    // shadow), not evenly as a light on flat clay would.
    write_picture(picture.get(), At("same.png"), B_PNG_FORMAT);
    run = Tovo("--apply '" + At("bump.tovo") + "' '" + At("same.png") + "' -o '" + At("out") + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    std::unique_ptr<BBitmap> bumped = read_picture(At("out/same.png"));
    ASSERT_NE(bumped, nullptr);
    // Gives the first of a pixel's four bytes. Rows are stepped by BytesPerRow, as a row may be
    // longer than its pixels need.
    auto channels = [](const BBitmap* bitmap, int32 x, int32 y) {
        return (const uint8*)bitmap->Bits() + y * bitmap->BytesPerRow() + x * 4;
    };
    double near = 0, far = 0;
    int32 nearCount = 0, farCount = 0;
    for (int32 y = 0; y < 200; y++) {
        for (int32 x = 0; x < 300; x++) {
            const uint8* a = channels(bumped.get(), x, y);
            const uint8* b = channels(picture.get(), x, y);
            // Sums the first three bytes' differences and leaves the fourth out. The bytes are
            // promoted to int before subtracting, so 10 - 30 gives -20 and counts as 20 instead of
            // wrapping.
            double difference =
                std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
            // Pixels from 30 to 60 away from the centre count for neither side, since the bump's
            // shadow may reach into that ring.
            if (std::hypot(x - 200.0, y - 120.0) < 30) {
                near += difference;
                nearCount++;
            } else if (std::hypot(x - 200.0, y - 120.0) > 60) {
                far += difference;
                farCount++;
            }
        }
    }
    near /= nearCount;
    far /= farCount;
    // Even shading fails, as near equals far then. With far at 10, near must exceed 25. The 5
    // keeps tiny differences from passing when far is close to 0.
    EXPECT_GT(near, 2 * far + 5) << "near the bump " << near << ", far from it " << far;
}

TEST_F(BatchTest, DamagedDocumentsWriteNothing)
{
    std::ofstream(At("text.tovo")) << "not a document\n";
    // A document whose clay field is damaged: the window would open it
    // without its clay, after an alert.
    SaveDocument(At("bump.tovo"), At("bump-picture.png"), CLAY);
    {
        std::string bytes = read_text(At("bump.tovo"));
        BMessage message;
        ASSERT_EQ(message.Unflatten(bytes.data(), (ssize_t)bytes.size()), B_OK);
        const void* data = nullptr;
        ssize_t size = 0;
        ASSERT_EQ(message.FindData("clay", B_RAW_TYPE, &data, &size), B_OK);
        // The garbage is as long as the real field and replaces it inside a message that is
        // otherwise whole. Unlike text.tovo, the file still unflattens, and only the content of
        // the clay is wrong.
        std::string garbage(size_t(size), '\x5a');
        ASSERT_EQ(message.ReplaceData("clay", B_RAW_TYPE, garbage.data(), size), B_OK);
        // Sized after the replacement, from the message as it will be written.
        std::vector<char> flattened(size_t(message.FlattenedSize()));
        ASSERT_EQ(message.Flatten(flattened.data(), (ssize_t)flattened.size()), B_OK);
        std::ofstream(At("damaged-clay.tovo"), std::ios::binary)
            .write(flattened.data(), (std::streamsize)flattened.size());
    }
    std::unique_ptr<BBitmap> picture(make_picture(120, 80));
    write_picture(picture.get(), At("one.png"), B_PNG_FORMAT);
    for (const char* name : {"text.tovo", "damaged-clay.tovo"}) {
        TovoRun run =
            Tovo("--apply '" + At(name) + "' '" + At("one.png") + "' -o '" + At("out") + "'");
        EXPECT_EQ(run.status, 3) << name;
        EXPECT_EQ(run.err.find("tovo: " + At(name) + ": "), 0u) << run.err;
        // The output folder may or may not have been made, but it must hold nothing. The order
        // matters, as is_empty throws for a path that does not exist.
        EXPECT_TRUE(!fs::exists(At("out")) || fs::is_empty(At("out")));
        run = Tovo("--export '" + At(name) + "' '" + At("out.png") + "'");
        EXPECT_EQ(run.status, 3) << name << " " << run.err;
        EXPECT_FALSE(fs::exists(At("out.png")));
    }
}

} // namespace
