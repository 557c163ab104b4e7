#pragma once

// The document handler the document fuzz target and its corpus writer give
// their documents: no tools, the distance table, and /tmp as the application
// folder. Its settings go to a temporary folder.

#include <cstdlib>
#include <string>

#include <Entry.h>
#include <IMP_Distances.h>
#include <QxDocumentHandler.h>

#include "TovoHandlerServices.h"

class FuzzDocumentHandler : public QxDocumentHandler, public TovoHandlerServices
{
public:
    // Points the settings folder at a new temporary folder first.
    static FuzzDocumentHandler* Make()
    {
        char settings[] = "/tmp/tovo-fuzz-settings-XXXXXX";
        if (mkdtemp(settings) == nullptr)
            return nullptr;
        setenv("XDG_CONFIG_HOME", settings, 1);
        static entry_ref folder;
        get_ref_for_path("/tmp", &folder);
        return new FuzzDocumentHandler(&folder);
    }

    QxAddOnHandler* GetTransformerHandler() override { return nullptr; }
    IMP_Distances* GetDistanceTable() override { return &m_distances; }

private:
    explicit FuzzDocumentHandler(entry_ref* folder)
        : QxDocumentHandler("application/x-vnd.tovo-document-fuzz", folder, folder),
          m_distances(201)
    {
    }

    IMP_Distances m_distances;
};
