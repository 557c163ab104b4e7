/*
 * Joins folder and name with a slash, then delegates the writing.
 */
#include "CorpusFile.h"

#include <GeneratedFiles.h>

bool write_corpus_message(const std::string& folder, const char* name, const BMessage& message)
{
    return write_generated_message(folder + "/" + name, message);
}
