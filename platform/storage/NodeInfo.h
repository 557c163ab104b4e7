#pragma once

#include <StorageDefs.h>

class BNode;

enum app_verb
{
    B_OPEN = 0,
};

// The MIME type and preferred application of a node (which stays the
// caller's and must outlive this object).
//
// GetType finds the type, in this order: the "BEOS:TYPE" attribute (Linux's
// "user.mime_type"); the file's own 'MIMS' resource named "BEOS:TYPE"; a
// guess from the content and name: ELF files are
// "application/x-vnd.Be-elfexecutable", flattened 'Doc!' messages and files
// named *.tovo are "application/x-PLEK-tovotransformation", folders are
// "application/x-vnd.Be-directory". B_ENTRY_NOT_FOUND when nothing tells.
// SetType writes the attribute, and returns B_UNSUPPORTED on a file system
// without extended attributes.
class BNodeInfo
{
public:
    BNodeInfo();
    explicit BNodeInfo(BNode* node);
    ~BNodeInfo();

    status_t SetTo(BNode* node);
    status_t InitCheck() const { return m_status; }

    // type holds at least B_MIME_TYPE_LENGTH bytes.
    status_t GetType(char* type) const;
    // A null type removes the attribute.
    status_t SetType(const char* type);

    // The "BEOS:PREF_APP" attribute; signature holds B_MIME_TYPE_LENGTH bytes.
    status_t GetPreferredApp(char* signature, app_verb verb = B_OPEN) const;
    status_t SetPreferredApp(const char* signature, app_verb verb = B_OPEN);

private:
    status_t ReadTextAttribute(const char* name, char* buffer) const;
    status_t WriteTextAttribute(const char* name, const char* text);

    BNode* m_node;
    status_t m_status;
};

// MIME types the storage services know by themselves.
#define B_ELF_EXECUTABLE_MIME_TYPE "application/x-vnd.Be-elfexecutable"
#define B_DIRECTORY_MIME_TYPE "application/x-vnd.Be-directory"
#define B_TOVO_DOCUMENT_MIME_TYPE "application/x-PLEK-tovotransformation"
