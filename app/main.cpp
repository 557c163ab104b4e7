// The host executable: everything else comes from the framework and the
// document handlers next to it.
#include <Qxmain.h>

int main()
{
    return Qxmain("application/x-vnd.PLEK-Tovo");
}
