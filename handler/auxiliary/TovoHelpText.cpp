/*
 * Lists the help text as runs of one font and colour, with what can be done in black and the keys
 * or clicks for it in green. The caller shows the runs in order; line breaks and tabs are part of
 * the texts.
 */
#include "auxiliary/TovoHelpText.h"

std::vector<tovo_help_run> tovo_help_runs()
{
    const rgb_color black = {0, 0, 0, 255};
    const rgb_color keys = {0, 80, 0, 255};
    // A copy, so the new size leaves the system's bold font as it is.
    BFont title(be_bold_font);
    title.SetSize(18);
    BFont plain(be_plain_font);
    return {
        {"Tovo Help\n", title, rgb_color{50, 50, 140, 255}},
        {"\nScroll Image \t\t\t", plain, black},
        {"Control + left drag\n", plain, keys},
        {"Scale Image\t\t\t", plain, black},
        {"Alt + left drag\n", plain, keys},
        {"Zoom View\t\t\t", plain, black},
        {"Ctrl + wheel, View menu\n", plain, keys},
        {"Select Rubber/Clay Tool\t", plain, black},
        {"click on tool button\n", plain, keys},
        {"Open Tool Editor\t\t\t", plain, black},
        {"click on editor button\n", plain, keys},
        {"Move Light Source\t\t", plain, black},
        {"Shift + drag on image\n", plain, keys},
        {"\nYou can import and export more image file types by installing additional "
         "image formats.\n",
         plain, black},
    };
}
