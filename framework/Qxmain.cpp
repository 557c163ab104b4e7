/*
 * Takes one application object from creation to deletion on the calling thread.
 */
#include "Qxmain.h"

#include "QxApplication.h"

int Qxmain(const char* signature)
{
    QxApplication* application = new QxApplication(signature);
    if (application->Error() == 0)
        application->Run();
    delete application;
    return 0;
}
