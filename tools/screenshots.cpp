// Renders the game's windows offscreen and saves them as PNG pictures for the README.
//
//   scripts/screenshots            (builds this and writes docs/*.png)

#include "app/GameState.h"
#include "app/QtPlatform.h"
#include "core/MainForm.h"
#include "ui/Fonts.h"
#include "ui/MainFormView.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    rolla::ui::installFontSubstitutes();
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs"));

    rolla::QtPlatform platform;
    rolla::MainForm form(platform.platform());
    form.show();
    QCoreApplication::processEvents();

    auto save = [&](QWidget *window, const char *name) {
        const QString path = out.filePath(QString::fromLatin1(name));
        if (!window->grab().save(path))
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        else
            std::printf("%s\n", qPrintable(path));
    };
    save(&form.view(), "main-window.png");
    return 0;
}
