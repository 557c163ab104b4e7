// The batch work of the host executable: --export and --apply run as a user
// runs them, the built tovo in a plain environment (no display, no Qt
// platform chosen), on documents saved by the document code.
#include <gtest/gtest.h>

#include <sys/wait.h>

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
#include <TranslatorFormats.h>

#include "Deformations.h"
#include "DocumentTestSupport.h"
#include "ImageConversion.h"
#include "PictureFiles.h"
#include "TovoDocument.h"

namespace fs = std::filesystem;

namespace {

struct TovoRun
{
    int status = -1;
    std::string out;
    std::string err;
};

std::string read_text(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void write_picture(BBitmap* bitmap, const std::string& path, uint32 type)
{
    std::string error;
    ASSERT_EQ(write_image_file(bitmap, path.c_str(), type, -1, &error), 0) << error;
}

class BatchTest : public testing::Test
{
protected:
    void SetUp() override
    {
        use_temporary_settings();
        char name[] = "/tmp/tovo-batch-XXXXXX";
        m_folder = mkdtemp(name);
        m_handler = new StandInHandler(TOVO_APP_FOLDER, false);
    }
    void TearDown() override
    {
        quit_handler(m_handler);
        fs::remove_all(m_folder);
    }

    std::string At(const std::string& name) const { return m_folder + "/" + name; }

    // A document over a 300 x 200 picture file, twirled, saved at path.
    void SaveTwirledDocument(const std::string& path, const std::string& picture)
    {
        std::unique_ptr<BBitmap> image(make_picture(300, 200));
        write_picture(image.get(), picture, B_PNG_FORMAT);
        TovoDocument document(m_handler, nullptr);
        document.SetImagePath(picture.c_str());
        BBitmap* source = new BBitmap(image.get());
        document.SetBitmap(source, new BBitmap(source));
        document.GetMatter()->EnableLayer(MATTER_LAYER_RUBBER);
        twirl_strokes(document.GetMatter());
        std::ofstream(path).close();
        entry_ref ref;
        ASSERT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK);
        ASSERT_EQ(document.Save(&ref), 0);
    }

    // The built tovo with arguments, as from a plain shell.
    TovoRun Tovo(const std::string& arguments)
    {
        TovoRun run;
        std::string out = At("stdout.txt"), err = At("stderr.txt");
        std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" +
                              std::string(TOVO_EXECUTABLE) + "' " + arguments + " >'" + out +
                              "' 2>'" + err + "'";
        int status = std::system(command.c_str());
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = read_text(out);
        run.err = read_text(err);
        fs::remove(out);
        fs::remove(err);
        return run;
    }

    // Files of the folder that are not the given ones (leftovers of writes).
    static std::vector<std::string> OtherFiles(const std::string& folder,
                                               const std::vector<std::string>& expected)
    {
        std::vector<std::string> others;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            std::string name = entry.path().filename().string();
            if (std::find(expected.begin(), expected.end(), name) == expected.end())
                others.push_back(name);
        }
        return others;
    }

    std::string m_folder;
    StandInHandler* m_handler = nullptr;
};

TEST_F(BatchTest, ExportRendersTheSavedDeformationInFullQuality)
{
    SaveTwirledDocument(At("twirl.tovo"), At("picture.png"));

    TovoRun run = Tovo("--export '" + At("twirl.tovo") + "' '" + At("twirl.png") + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("wrote " + At("twirl.png") + " (300 x 200)"), std::string::npos)
        << run.out;

    // What the document shows once reopened, every layer rendered in full
    // quality.
    entry_ref ref;
    get_ref_for_path(At("twirl.tovo").c_str(), &ref);
    TovoDocument reopened(m_handler, &ref);
    std::unique_ptr<BBitmap> picture = read_picture(At("picture.png"));
    BBitmap* source = new BBitmap(picture.get());
    reopened.SetBitmap(source, new BBitmap(source));
    Matter* matter = reopened.GetMatter();
    matter->SetLayerState(MATTER_LAYER_RUBBER | MATTER_LAYER_SHADOW | MATTER_LAYER_SURFACE);
    matter->SetSpeedFlag(false);
    matter->RenderClay(matter->ImageBounds());

    std::unique_ptr<BBitmap> exported = read_picture(At("twirl.png"));
    ASSERT_NE(exported, nullptr);
    EXPECT_EQ(differing_pixels(exported.get(), reopened.GetWorkingBitmap()), 0);
    EXPECT_GT(differing_pixels(exported.get(), picture.get()), 1000) << "not deformed";
}

// A document whose picture has no file carries it: the export renders the
// saved clay and rubber over it.
TEST_F(BatchTest, ExportUsesThePictureTheDocumentCarries)
{
    {
        std::unique_ptr<BBitmap> image(make_picture(300, 200));
        TovoDocument document(m_handler, nullptr);
        BBitmap* source = new BBitmap(image.get());
        document.SetBitmap(source, new BBitmap(source));
        twirl_strokes(document.GetMatter());
        float* clay = document.GetMatter()->GetClay();
        for (int32 i = 0; i < 301 * 201; i++)
            clay[i] = (i % 301 > 100 && i % 301 < 140 && i / 301 > 60 && i / 301 < 100) ? 4 : 0;
        std::ofstream(At("carried.tovo")).close();
        entry_ref ref;
        ASSERT_EQ(get_ref_for_path(At("carried.tovo").c_str(), &ref), B_OK);
        ASSERT_EQ(document.Save(&ref), 0);
    }
    TovoRun run = Tovo("--export '" + At("carried.tovo") + "' '" + At("carried.png") + "'");
    ASSERT_EQ(run.status, 0) << run.err;

    entry_ref ref;
    get_ref_for_path(At("carried.tovo").c_str(), &ref);
    TovoDocument reopened(m_handler, &ref);
    BBitmap* picture = reopened.TakeStoredPicture();
    ASSERT_NE(picture, nullptr);
    reopened.SetBitmap(picture, new BBitmap(picture));
    std::unique_ptr<BBitmap> exported = read_picture(At("carried.png"));
    ASSERT_NE(exported, nullptr);
    EXPECT_EQ(differing_pixels(exported.get(), reopened.GetWorkingBitmap()), 0);

    // With its clay damaged the document is not exported as if it had none.
    BMessage archive('Doc!');
    reopened.Archive(&archive, true);
    archive.RemoveName("clay");
    archive.AddData("clay", B_RAW_TYPE, "lumps", 5);
    std::vector<char> bytes((size_t)archive.FlattenedSize());
    archive.Flatten(bytes.data(), (ssize_t)bytes.size());
    std::ofstream(At("damaged.tovo"), std::ios::binary)
        .write(bytes.data(), (std::streamsize)bytes.size());
    run = Tovo("--export '" + At("damaged.tovo") + "' '" + At("damaged.png") + "'");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("the clay"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(At("damaged.png")));
}

TEST_F(BatchTest, ExportFormatFollowsTheExtensionOrTheOption)
{
    SaveTwirledDocument(At("twirl.tovo"), At("picture.png"));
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
        EXPECT_EQ(bytes.compare(0, std::strlen(test.magic), test.magic), 0) << test.output;
    }
    // A lower quality makes a smaller JPEG.
    Tovo("--export '" + At("twirl.tovo") + "' '" + At("best.jpg") + "' --quality 100");
    EXPECT_LT(fs::file_size(At("b.jpg")), fs::file_size(At("best.jpg")));
}

TEST_F(BatchTest, ExportFailuresNameTheFileAndLeaveNoPartialOutput)
{
    SaveTwirledDocument(At("twirl.tovo"), At("picture.png"));
    {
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
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.err.find("tovo: " + test.named + ": "), 0u) << run.err;
        EXPECT_FALSE(fs::exists(test.output)) << test.output;
    }
    // Neither the document nor its picture is written over.
    const std::string documentBytes = read_text(At("twirl.tovo"));
    const std::string pictureBytes = read_text(At("picture.png"));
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
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(At("picture.png")), std::string::npos) << run.err;
    EXPECT_EQ(OtherFiles(m_folder, {"twirl.tovo", "damaged.tovo", "text.tovo"}),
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
        bad << read_text(At("large.png")).substr(0, 200);
    }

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
                       At("other/one.png") + "' -o '" + m_folder + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(read_text(At("one.png")), before);
    EXPECT_NE(run.err.find("tovo: " + At("one.png") + ": "), std::string::npos) << run.err;

    run = Tovo("--apply '" + At("twirl.tovo") + "' '" + At("one.png") + "' '" +
               At("other/one.png") + "' -o '" + At("out") + "' --format jpeg");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(fs::exists(At("out/one.jpg")));
    EXPECT_NE(run.err.find("tovo: " + At("other/one.png") + ": "), std::string::npos) << run.err;
}

TEST_F(BatchTest, ApplyOfADamagedDocumentWritesNothing)
{
    std::ofstream(At("text.tovo")) << "not a document\n";
    std::unique_ptr<BBitmap> picture(make_picture(120, 80));
    write_picture(picture.get(), At("one.png"), B_PNG_FORMAT);
    TovoRun run =
        Tovo("--apply '" + At("text.tovo") + "' '" + At("one.png") + "' -o '" + At("out") + "'");
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err.find("tovo: " + At("text.tovo") + ": "), 0u) << run.err;
    EXPECT_TRUE(!fs::exists(At("out")) || fs::is_empty(At("out")));
}

} // namespace
