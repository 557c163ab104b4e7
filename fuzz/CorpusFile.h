#pragma once

// Seed files of a corpus, for the corpus writers. Any thread; no locks.

#include <string>

class BMessage;

// Writes the message flattened as folder/name; false when the file could not
// be written whole.
bool write_corpus_message(const std::string& folder, const char* name, const BMessage& message);
