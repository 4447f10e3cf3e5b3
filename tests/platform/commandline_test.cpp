#include "platform/commandline.h"

#include <gtest/gtest.h>

namespace {

// The toolkit's own options pass with the values they take, with one dash or two; any other option
// is the one refused, whatever follows it, and so is a toolkit option whose value is missing.
TEST(CommandLine, AWindowedProgramRefusesTheFirstOptionNeitherItsOwnNorTheToolkits)
{
    const struct {
        QStringList args; // after the program's name
        QString refused;
        bool valueMissing = false;
    } cases[] = {
        {{}, {}},
        {{"-platform", "offscreen"}, {}},
        {{"--platform", "offscreen:configfile=/tmp/screens.json", "-style", "Fusion", "-reverse"}, {}},
        {{"-style=Fusion", "--stylesheet=a.qss", "-qmljsdebugger=port:3768", "-widgetcount"}, {}},
        {{"--qmljsdebugger", "port:3768,block"}, {}},
        {{"-platformpluginpath", "/p", "-platformtheme", "gtk3", "-plugin", "evdevmouse"}, {}},
        {{"-qwindowgeometry", "900x700", "-qwindowicon", "q.png", "-qwindowtitle", "t", "-session", "1a2b"}, {}},
        // The X11 platform's.
        {{"-display", ":1", "-geometry", "640x480+0+0", "-name", "x", "-visual", "0x21"}, {}},
        {{"-nograb", "--dograb", "-title", "t", "--icon", "q.png"}, {}},
        {{"-geometry", "-0-0", "-qwindowgeometry", "-10+10"}, {}},
        {{"--bogus"}, "--bogus"},
        {{"-x", "--bogus"}, "-x"},
        {{"-platform", "offscreen", "--bogus", "-style", "Fusion"}, "--bogus"},
        {{"-stylefusion"}, "-stylefusion"},
        {{"---platform", "offscreen"}, "---platform"},
        {{"-sync"}, "-sync"},
        {{"plain", "-", "words", "-5"}, {}},
        {{"--version=1"}, "--version=1"},
        // A value that is an option, or empty, is no value.
        {{"-platform", "--bogus"}, "-platform", true},
        {{"-platform", ""}, "-platform", true},
        {{"-qwindowtitle", "-reverse"}, "-qwindowtitle", true},
        {{"-style", "Fusion", "--display"}, "--display", true},
        {{"-name"}, "-name", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const RefusedOption r = refusedWindowedOption(QStringList{"quorvel"} + c.args);
        EXPECT_EQ(r.option, c.refused);
        EXPECT_EQ(r.valueMissing, c.valueMissing);
    }
}

} // namespace
