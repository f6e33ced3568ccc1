// quillow-render-icon: renders an SVG picture into square PNG files.
//
//   quillow-render-icon <picture.svg> <size> <out.png> [<size> <out.png>]...
//
// Each size is a width and height in pixels (1..1024). The picture keeps its
// aspect ratio, centred on a transparent ground. Exits with 1 and a message on
// standard error when the picture cannot be read or a PNG cannot be written,
// and with 2 on bad arguments.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <string>

namespace {

int usage()
{
    std::fputs("usage: quillow-render-icon <picture.svg> <size> <out.png> [<size> <out.png>]...\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || (argc - 2) % 2 != 0)
        return usage();

    // Text in the picture needs the font database, which needs an application
    // object; the build runs this on the offscreen platform. It gets no
    // arguments of ours, so none is taken for a Qt option.
    // A build machine may have no display, so the offscreen platform is the
    // default here.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);

    const QString picture = QString::fromLocal8Bit(argv[1]);
    QSvgRenderer renderer(picture);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "quillow-render-icon: cannot read the picture %s\n", argv[1]);
        return 1;
    }
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);

    for (int i = 2; i < argc; i += 2) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || size < 1 || size > 1024)
            return usage();

        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, size, size));
        painter.end();

        if (!image.save(QString::fromLocal8Bit(argv[i + 1]), "PNG")) {
            std::fprintf(stderr, "quillow-render-icon: cannot write %s\n", argv[i + 1]);
            return 1;
        }
    }
    return 0;
}
