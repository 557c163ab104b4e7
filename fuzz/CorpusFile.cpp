#include "CorpusFile.h"

#include <vector>

#include <GeneratedFiles.h>
#include <Message.h>

bool write_corpus_message(const std::string& folder, const char* name, const BMessage& message)
{
    std::vector<char> bytes(static_cast<size_t>(message.FlattenedSize()));
    if (message.Flatten(bytes.data(), ssize_t(bytes.size())) != B_OK)
        return false;
    return write_generated_file(folder + "/" + name, bytes.data(), bytes.size());
}
