// The host executable. Batch options are served here, without a window or a
// display; everything else comes from the framework and the document
// handlers next to the executable.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <Application.h>
#include <Qxmain.h>
#include <image.h>

#include "CommandLine.h"
#include "document/TovoBatch.h"

namespace {

const char* const kSignature = "application/x-vnd.PLEK-Tovo";
const char* const kHandlerFile = "Document Handlers/TovoHandler";

std::string application_folder()
{
    char path[PATH_MAX];
    if (get_executable_path(path, sizeof(path)) != B_OK)
        return std::string();
    std::string folder = path;
    size_t slash = folder.rfind('/');
    return slash == std::string::npos ? std::string() : folder.substr(0, slash);
}

// The batch entries live in the document handler, beside the document code
// they use; the add-on stays loaded until the process ends.
int run_batch(const TovoCommandLine& line)
{
    // Qt's image readers warn on standard error about the files they cannot
    // read; a batch run says that itself, once per file.
    setenv("QT_LOGGING_RULES", "*.warning=false", 0);
    std::string folder = application_folder();
    std::string handler = folder + "/" + kHandlerFile;
    image_id image = folder.empty() ? B_ENTRY_NOT_FOUND : load_add_on(handler.c_str());
    void* entry = nullptr;
    const char* name =
        line.mode == TovoCommandLine::EXPORT ? "tovo_batch_export" : "tovo_batch_apply";
    if (image < 0 || get_image_symbol(image, name, B_SYMBOL_TYPE_TEXT, &entry) != B_OK) {
        const char* reason = image < 0 ? get_add_on_load_error() : "";
        std::fprintf(stderr, "tovo: %s: the document handler cannot be loaded%s%s\n",
                     handler.c_str(), reason[0] != '\0' ? ": " : "", reason);
        return TOVO_EXIT_INSTALLATION;
    }

    std::vector<const char*> inputs;
    for (const std::string& input : line.inputs)
        inputs.push_back(input.c_str());
    TovoBatchRequest request = {};
    request.applicationFolder = folder.c_str();
    request.document = line.document.c_str();
    request.output = line.output.c_str();
    request.inputs = inputs.data();
    request.inputCount = int32(inputs.size());
    request.outputDirectory = line.outputDirectory.c_str();
    request.format = line.format.c_str();
    request.quality = line.quality;
    request.jobs = 0;
    request.progress = stdout;
    request.errors = stderr;
    return reinterpret_cast<tovo_batch_function>(entry)(&request);
}

} // namespace

int main(int argc, char** argv)
{
    TovoCommandLine line = parse_tovo_command_line(argc, argv);
    switch (line.mode) {
    case TovoCommandLine::HELP:
        std::fputs(tovo_help_text().c_str(), stdout);
        return TOVO_EXIT_OK;
    case TovoCommandLine::VERSION:
        std::fputs(tovo_version_text().c_str(), stdout);
        return TOVO_EXIT_OK;
    case TovoCommandLine::USAGE:
        std::fprintf(stderr, "tovo: %s\nTry 'tovo --help' for more information.\n",
                     line.error.c_str());
        return TOVO_EXIT_USAGE;
    case TovoCommandLine::EXPORT:
    case TovoCommandLine::APPLY:
        return run_batch(line);
    case TovoCommandLine::OPEN:
        break;
    }
    // The application reads the files to open from the process's arguments;
    // while it runs, a later launch opens its files in it.
    set_application_launch_flags(B_SINGLE_LAUNCH);
    return Qxmain(kSignature);
}
