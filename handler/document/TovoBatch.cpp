// The batch entries of the document handler add-on (see TovoBatch.h).
#include "document/TovoBatch.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <Bitmap.h>
#include <RenderWorkersBudget.h>

#include "conversion/ImageConversion.h"
#include "document/BatchDocument.h"

namespace {

// A PNG when neither the request nor the input says what to write.
const char* const kFallbackFormat = "png";

// An output format as find_output_image_format fills it in: the type goes to write_image_file, the
// extension into the names --apply makes.
struct Format
{
    uint32 type = 0;
    std::string extension;
};

// About what one picture of width x height costs while it is worked on: the
// rubber and its buffer with their border, the clay and shading buffers, the
// shadow map and the pictures.
uint64 working_bytes(int32 width, int32 height)
{
    const uint64 border = 2 * 200;
    uint64 w = uint64(width), h = uint64(height);
    uint64 diagonal = uint64(std::sqrt(double((w + 1) * (w + 1) + (h + 1) * (h + 1)))) + 5;
    // For 1000 x 1000 pixels this is 1400 * 1400 * 16 for the rubbers, 1001 * 1001 * 4 and 1000 *
    // 1000 * 24 for the buffers and pictures, and 1420 * 1420 for the shadow map: about 61 MB.
    return (w + border) * (h + border) * 16 + (w + 1) * (h + 1) * 4 + w * h * (8 + 16) +
           diagonal * diagonal;
}

// Bytes the kernel reckons can be used without swapping. The loop reads a name, a number and a
// unit at a time; the lines up to MemAvailable have all three, and its number is in kB, hence the
// factor 1024.
uint64 available_memory()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    uint64 value = 0;
    std::string unit;
    while (meminfo >> key >> value >> unit) {
        if (key == "MemAvailable:")
            return value * 1024;
    }
    // Without the file or that line, 4 GiB is assumed.
    return uint64(4) << 30;
}

// Lets pictures start only while their working memory fits in what the
// machine has free; one picture may always run, however large.
class MemoryBudget
{
public:
    explicit MemoryBudget(uint64 bytes) : m_free(bytes) {}

    // Blocks until the picture may start. Each Take needs a Give from the same thread before that
    // thread takes again, since the share is noted by thread.
    void Take(uint64 bytes)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        // The test for no running picture lets one through that is larger than the whole budget;
        // without it that picture would wait forever.
        m_changed.wait(lock, [&] { return m_running == 0 || bytes <= m_free; });
        m_free -= std::min(bytes, m_free);
        m_taken[std::this_thread::get_id()] = bytes;
        m_running++;
    }

    void Give()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_free += m_taken[std::this_thread::get_id()];
        m_running--;
        // Waiters ask for different amounts, so all are woken: a single wake-up could reach one
        // that still does not fit while another would.
        m_changed.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    uint64 m_free;
    // Pictures between their Take and their Give.
    int32 m_running = 0;
    std::map<std::thread::id, uint64> m_taken;
};

// Writes the line, its newline and the flush under one lock, so lines from several threads do not
// mix. The flush shows each line at once even when the stream is a pipe or a file.
void report(FILE* stream, std::mutex* lock, const std::string& line)
{
    std::lock_guard<std::mutex> guard(*lock);
    std::fputs(line.c_str(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

// The text after the last dot of the file name, without the dot: "a.b/sky.tar.gz" gives "gz". A
// name without a dot, or with only a leading one such as ".sky", gives an empty string.
std::string extension_of(const std::string& path)
{
    std::string name = std::filesystem::path(path).filename().string();
    size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot + 1);
}

std::string size_text(const BBitmap* bitmap)
{
    // Bounds are inclusive: a bitmap 640 pixels wide has an integer width of 639.
    return std::to_string(bitmap->Bounds().IntegerWidth() + 1) + " x " +
           std::to_string(bitmap->Bounds().IntegerHeight() + 1);
}

// Compares device and inode rather than text, so links and other spellings of a path are
// recognised. A path that does not exist matches nothing, which is the usual case for a new
// output.
bool same_file(const std::string& a, const std::string& b)
{
    struct stat first, second;
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// One picture of --apply, and where its output goes.
struct ApplyJob
{
    std::string input;
    std::string output;
    Format format;
    // Set when the job is refused before it starts.
    std::string refused;
};

// The error line of a file.
void report_error(const TovoBatchRequest* request, std::mutex* lock, const std::string& file,
                  const std::string& error)
{
    report(request->errors, lock, "tovo: " + file + ": " + error);
}

// Reads the request's document; false after its error line.
bool open_document(BatchDocument* document, const TovoBatchRequest* request, std::mutex* lock)
{
    std::string error;
    if (document->Open(request->document, &error) == 0)
        return true;
    report_error(request, lock, request->document, error);
    return false;
}

} // namespace

// Runs on the caller's thread in order of cost: the format is settled before the document is
// opened, and the output name is checked before anything is rendered, so a wrong command line
// fails early.
extern "C" int tovo_batch_export(const TovoBatchRequest* request)
{
    std::mutex lock;
    const std::string output = request->output;
    Format format;
    // An explicit format wins over the output's extension, and the output name is kept as given
    // even when the two disagree.
    const std::string asked = request->format != nullptr && request->format[0] != '\0'
                                  ? request->format
                                  : extension_of(output);
    if (!find_output_image_format(asked.c_str(), &format.type, &format.extension)) {
        report(request->errors, &lock,
               "tovo: " + output + ": " +
                   (asked.empty()
                        ? std::string("no extension to tell the format; use --format")
                        : "no installed image plug-in writes the format \"" + asked + "\""));
        return TOVO_EXIT_USAGE;
    }

    BatchDocument document(request->applicationFolder);
    std::string error;
    if (!open_document(&document, request, &lock))
        return TOVO_EXIT_DOCUMENT;
    // A slip of the keyboard must not cost the document or its picture.
    if (same_file(output, request->document) || same_file(output, document.PicturePath())) {
        report_error(request, &lock, output,
                     same_file(output, request->document)
                         ? "would replace the document itself; choose another name"
                         : "would replace the document's own picture; choose another name");
        return TOVO_EXIT_NOT_ALL_WRITTEN;
    }
    // Only -2 is reported as a document that cannot be read; other failures count as an output not
    // written.
    if (int32 prepared = document.PrepareWithOwnPicture(&error); prepared != 0) {
        report_error(request, &lock, request->document, error);
        return prepared == -2 ? TOVO_EXIT_DOCUMENT : TOVO_EXIT_NOT_ALL_WRITTEN;
    }
    // The rendered bitmap belongs to this function and is freed on each way out.
    std::unique_ptr<BBitmap> rendered(document.RenderFullSize(document.SourcePicture()));
    if (rendered == nullptr) {
        report_error(request, &lock, request->document, "not enough memory to render it");
        return TOVO_EXIT_NOT_ALL_WRITTEN;
    }
    if (write_image_file(rendered.get(), output.c_str(), format.type, request->quality, &error) !=
        0) {
        report_error(request, &lock, output, error);
        return TOVO_EXIT_NOT_ALL_WRITTEN;
    }
    report(request->progress, &lock, "wrote " + output + " (" + size_text(rendered.get()) + ")");
    return TOVO_EXIT_OK;
}

// Settles the format, the folder, the document and the output names on the caller's thread, then
// shares the pictures out among threads that render with the one prepared document. A failing
// picture gets its error line and the others go on; the exit code tells at the end whether one was
// missed.
extern "C" int tovo_batch_apply(const TovoBatchRequest* request)
{
    std::mutex lock;
    Format requested;
    const bool formatGiven = request->format != nullptr && request->format[0] != '\0';
    if (formatGiven &&
        !find_output_image_format(request->format, &requested.type, &requested.extension)) {
        report(request->errors, &lock,
               std::string("tovo: no installed image plug-in writes the format \"") +
                   request->format + "\"");
        return TOVO_EXIT_USAGE;
    }
    const std::filesystem::path folder = request->outputDirectory;
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    // The folder is tested itself, because create_directories also returns false, without an
    // error, for a folder that already exists.
    if (!std::filesystem::is_directory(folder)) {
        report(request->errors, &lock,
               "tovo: " + folder.string() + ": cannot be made a folder" +
                   (made ? ": " + made.message() : std::string()));
        return TOVO_EXIT_NOT_ALL_WRITTEN;
    }

    BatchDocument document(request->applicationFolder);
    if (!open_document(&document, request, &lock))
        return TOVO_EXIT_DOCUMENT;
    std::string error;
    if (document.PrepareWithoutPicture(&error) != 0) {
        report_error(request, &lock, request->document, error);
        return TOVO_EXIT_DOCUMENT;
    }

    // Names first, so that no output silently replaces an input or another
    // input's output.
    std::vector<ApplyJob> jobs(request->inputCount);
    std::map<std::string, std::string> outputs;
    for (int32 i = 0; i < request->inputCount; i++) {
        ApplyJob& job = jobs[i];
        job.input = request->inputs[i];
        job.format = requested;
        // Without a requested format each output keeps its input's format, so one run may write
        // several formats.
        if (!formatGiven && !find_output_image_format(extension_of(job.input).c_str(),
                                                      &job.format.type, &job.format.extension))
            find_output_image_format(kFallbackFormat, &job.format.type, &job.format.extension);
        std::string stem = std::filesystem::path(job.input).stem().string();
        if (stem.empty() || stem == "." || stem == "..")
            stem = "picture";
        job.output = (folder / (stem + (job.format.extension.empty() ? std::string()
                                                                     : "." + job.format.extension)))
                         .string();
        // The first input with a given output name keeps it. With the format png, a/sky.jpg and
        // b/sky.png both become sky.png in the folder, and the second is refused.
        auto [earlier, added] = outputs.emplace(job.output, job.input);
        if (!added)
            job.refused = "its output " + job.output + " would replace that of " + earlier->second;
        if (job.refused.empty() && same_file(job.output, request->document))
            job.refused = "its output " + job.output + " would replace the document";
        // The job's own input is compared too, so writing into the folder of the inputs is refused
        // where the name and format stay the same. This runs before the first output is written,
        // while existing files are still the user's own.
        for (int32 j = 0; j < request->inputCount && job.refused.empty(); j++) {
            if (same_file(job.output, request->inputs[j]))
                job.refused =
                    "its output " + job.output + " would replace the input " + request->inputs[j];
        }
    }

    // Hands out the job indexes: the atomic increment gives each index to one thread, so a job
    // needs no lock of its own.
    std::atomic<int32> next{0};
    std::atomic<int32> written{0};
    std::atomic<int32> finished{0};
    const int32 total = request->inputCount;
    MemoryBudget budget(available_memory() / 2);
    auto work = [&] {
        for (int32 i = next++; i < total; i = next++) {
            ApplyJob& job = jobs[i];
            // A refused job starts with its reason set, which skips the reading and rendering and
            // leads straight to the error line.
            std::string reason = job.refused;
            BBitmap* picture = nullptr;
            if (reason.empty() && read_image_file(job.input.c_str(), &picture, &reason) == 0) {
                std::unique_ptr<BBitmap> owned(picture);
                // The size is known only once the picture is read, so a waiting thread already
                // holds its decoded input.
                budget.Take(working_bytes(picture->Bounds().IntegerWidth() + 1,
                                          picture->Bounds().IntegerHeight() + 1));
                std::unique_ptr<BBitmap> rendered(document.RenderFullSize(picture));
                // The share goes back before the file is written, so another picture can start
                // rendering while this one is encoded.
                budget.Give();
                if (rendered == nullptr)
                    reason = "not enough memory to render it";
                else if (write_image_file(rendered.get(), job.output.c_str(), job.format.type,
                                          request->quality, &reason) == 0) {
                    written++;
                    // Failures raise the count as well, so the numbers on the progress stream can
                    // skip: after one failure the first success may read [2/5].
                    report(request->progress, &lock,
                           "[" + std::to_string(++finished) + "/" + std::to_string(total) +
                               "] wrote " + job.output + " (" + size_text(rendered.get()) + ")");
                    continue;
                } else {
                    reason = job.output + ": " + reason;
                }
            }
            ++finished;
            report_error(request, &lock, job.input, reason);
        }
    };
    int32 threads = request->jobs > 0
                        ? request->jobs
                        : RenderWorkersBudget::UsableProcessors(RenderWorkersBudget::Sources());
    // No more threads than pictures, and at least the caller's own: 8 jobs for 3 inputs make 3
    // threads, two of them started here.
    threads = std::max<int32>(1, std::min<int32>(threads, total));
    std::vector<std::thread> workers;
    for (int32 i = 1; i < threads; i++)
        workers.emplace_back(work);
    work();
    // The threads use this function's locals by reference, so they have to end before it returns
    // and before the written count is compared.
    for (std::thread& worker : workers)
        worker.join();
    return written == total ? TOVO_EXIT_OK : TOVO_EXIT_NOT_ALL_WRITTEN;
}
