// orvix_shots: takes pictures of the real main window in named scenes, for people to look
// at. tools/screenshots runs it under an Xvfb server of its own with a scratch home.
//
//   orvix_shots --out FOLDER [--design one|classic|both] [--size WxH] [--list] [SCENE...]
//
// Without scene names every scene runs. Each scene runs once per design on a fresh main
// window of the given size (1280 x 800 by default) and writes <picture>-<design>.png into
// FOLDER.

#include "ShotContext.h"

#include "core/OrvixConfig.h"
#include "core/WebEngineSettings.h"
#include "shell/ProgramEntry.h"
#include "shell/TMainForm.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTest>
#include <cstdio>
#include <memory>

namespace {

// The window size the pictures are taken at when none is asked for.
constexpr QSize defaultWindowSize(1280, 800);

// "WxH"; an invalid size when the text is none.
QSize parseWindowSize(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() != 2)
        return {};
    bool wideOk = false;
    bool highOk = false;
    const QSize size(parts[0].toInt(&wideOk), parts[1].toInt(&highOk));
    return wideOk && highOk && !size.isEmpty() ? size : QSize();
}

bool runScene(const ShotScene &scene, ShotDesign design, const QString &out, QSize windowSize)
{
    auto form = std::make_unique<TMainForm>(MainFormStart{scene.arguments});
    form->resize(windowSize);
    form->showInStoredState();
    if (!QTest::qWaitForWindowExposed(form.get())) {
        std::fprintf(stderr, "%s: the main window was not shown\n", qPrintable(scene.name));
        return false;
    }
    ShotContext ctx(*form, out, design);
    try {
        ctx.settle(500);
        scene.run(ctx);
    } catch (const ShotFailure &failure) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(scene.name), qPrintable(failure.message));
        return false;
    }
    for (const QString &file : ctx.savedFiles())
        std::printf("  %s\n", qPrintable(file));
    std::fflush(stdout);
    form->close();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    OrvixConfig::load(OrvixConfig::defaultPath());
    applyWebEngineApplicationSettings(webEngineChromiumFlags(
        OrvixConfig::get().webChromiumFlags.toUtf8(), qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvix"));
    QApplication::setApplicationVersion(QStringLiteral(ORVIX_VERSION));

    QCommandLineParser options;
    options.addHelpOption();
    options.addOption({QStringLiteral("out"), QStringLiteral("Folder for the pictures."),
                       QStringLiteral("folder"), QStringLiteral("build/screenshots")});
    options.addOption({QStringLiteral("design"), QStringLiteral("one, classic or both."),
                       QStringLiteral("design"), QStringLiteral("both")});
    options.addOption(
        {QStringLiteral("size"), QStringLiteral("Window size, WIDTHxHEIGHT."),
         QStringLiteral("size"),
         QStringLiteral("%1x%2").arg(defaultWindowSize.width()).arg(defaultWindowSize.height())});
    options.addOption({QStringLiteral("list"), QStringLiteral("Lists the scenes.")});
    options.addPositionalArgument(QStringLiteral("scene"), QStringLiteral("Scenes to run."));
    options.process(app);

    if (options.isSet(QStringLiteral("list"))) {
        for (const ShotScene &scene : shotScenes())
            std::printf("%-28s %s\n", qPrintable(scene.name), qPrintable(scene.description));
        return 0;
    }
    QList<ShotDesign> designs;
    const QString design = options.value(QStringLiteral("design"));
    if (design != QLatin1String("classic"))
        designs.append(ShotDesign::One);
    if (design != QLatin1String("one"))
        designs.append(ShotDesign::Classic);
    const QSize windowSize = parseWindowSize(options.value(QStringLiteral("size")));
    if (!windowSize.isValid()) {
        std::fprintf(stderr, "--size wants WIDTHxHEIGHT, for example 400x650\n");
        return 2;
    }
    const QString out = options.value(QStringLiteral("out"));
    QDir().mkpath(out);

    QList<ShotScene> chosen;
    const QStringList names = options.positionalArguments();
    for (const ShotScene &scene : shotScenes()) {
        if (names.isEmpty() || names.contains(scene.name))
            chosen.append(scene);
    }
    if (chosen.size() < names.size()) {
        std::fprintf(stderr, "unknown scene among: %s (--list names them)\n",
                     qPrintable(names.join(QLatin1Char(' '))));
        return 2;
    }

    publishVideoLibraryLocation();
    prepareWebEngine();
    int failed = 0;
    for (const ShotScene &scene : chosen) {
        std::printf("%s\n", qPrintable(scene.name));
        for (ShotDesign each : designs)
            failed += runScene(scene, each, out, windowSize) ? 0 : 1;
    }
    return failed == 0 ? 0 : 1;
}
