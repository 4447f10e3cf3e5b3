#include "platform/commandline.h"

#include <gtest/gtest.h>

namespace {

// The toolkit's own options pass with the values they take, with one dash or two; any other option
// is the one refused, whatever follows it.
TEST(CommandLine, AWindowedProgramRefusesTheFirstOptionNeitherItsOwnNorTheToolkits)
{
    const struct {
        QStringList args; // after the program's name
        QString unknown;
    } cases[] = {
        {{}, {}},
        {{"-platform", "offscreen"}, {}},
        {{"--platform", "offscreen:configfile=/tmp/screens.json", "-style", "Fusion", "-reverse"}, {}},
        {{"-style=Fusion", "--stylesheet=a.qss", "-qmljsdebugger=port:3768", "-widgetcount"}, {}},
        {{"-display", ":1", "-geometry", "640x480+0+0", "-session", "1a2b", "-name", "x"}, "-name"},
        {{"-platformpluginpath", "/p", "-platformtheme", "gtk3", "-plugin", "evdevmouse"}, {}},
        {{"-qwindowgeometry", "900x700", "-qwindowicon", "q.png", "-qwindowtitle", "--bogus"}, {}},
        {{"--bogus"}, "--bogus"},
        {{"-x", "--bogus"}, "-x"},
        {{"-platform", "offscreen", "--bogus", "-style", "Fusion"}, "--bogus"},
        {{"-stylefusion"}, "-stylefusion"},
        {{"---platform", "offscreen"}, "---platform"},
        {{"plain", "-", "words"}, {}},
        {{"--version=1"}, "--version=1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        EXPECT_EQ(unknownWindowedOption(QStringList{"quorvel"} + c.args), c.unknown);
    }
}

} // namespace
