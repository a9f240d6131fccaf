// Titles and labels of any content are typeset without crashing or hanging: the
// parser's passes, measuring and painting in every profile. The first byte chooses
// the profile, the rest is the text (UTF-8).
#include <cstddef>
#include <cstdint>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include "vmrequation.h"

namespace {

QGuiApplication *application()
{
    static int argc = 3;
    static char name[] = "fuzz_equation";
    static char platform[] = "-platform";
    static char offscreen[] = "offscreen";
    static char *argv[] = {name, platform, offscreen, nullptr};
    static QGuiApplication *app = new QGuiApplication(argc, argv);
    return app;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    application();
    if (size == 0)
        return 0;
    static const int profiles[] = {VmrProfileMaths, VmrProfilePlain, VmrProfileCompact};
    VmrOptions options(profiles[data[0] % 3]);
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1),
                                           static_cast<int>(size - 1));
    static QImage image(300, 120, QImage::Format_ARGB32);
    QPainter painter(&image);
    VmrEquation equation;
    equation.setText(text, options);
    equation.size(&painter, options);
    equation.horizontalAlignment = Qt::AlignHCenter;
    equation.verticalAlignment = Qt::AlignVCenter;
    equation.draw(&painter, 150, 60, options);
    return 0;
}
