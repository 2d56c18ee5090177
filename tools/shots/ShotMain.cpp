// orvix_shots: takes pictures of the real main window in named scenes, for people to look
// at. tools/screenshots runs it under an Xvfb server of its own with a scratch home.
//
//   orvix_shots --out FOLDER [--design one|classic|both] [--language CODE] [--size WxH]
//               [--scheme N] [--list] [SCENE...]
//
// Without scene names every scene runs. Each scene runs once per design on a fresh main
// window (in the language CODE, as if chosen in the settings earlier, and of the size WxH,
// default 1280x800) and writes <picture>-<design>.png into FOLDER.

#include "ShotContext.h"

#include "core/DeviceIdentity.h"
#include "core/Localisation.h"
#include "core/OrvixBase.h"
#include "core/OrvixConfig.h"
#include "core/WebEngineSettings.h"
#include "gateway/SettingsFile.h"
#include "shell/ProgramEntry.h"
#include "shell/TMainForm.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTest>
#include <cstdio>
#include <memory>

namespace {

// The window size pictures are taken at unless --size names another.
constexpr QSize defaultWindowSize(1280, 800);

// The language the user chose in the settings earlier: the settings file carries it.
void storeLanguage(const QString &code)
{
    const QString path = GetAppDataFolder() + settingsFileName;
    KanzoSettingsValues values;
    try {
        loadSettingsFile(path, values);
    } catch (const SettingsFileError &) {
        // written afresh below
    }
    if (values.DeviceName.isEmpty())
        values.DeviceName = GetDeviceName(); // as a first start names the device
    setCurrentLanguage(code);
    saveSettingsFile(path, values);
}

QSize sizeOption(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('x'));
    const QSize size = parts.size() == 2 ? QSize(parts[0].toInt(), parts[1].toInt()) : QSize();
    return size.isEmpty() ? defaultWindowSize : size;
}

bool runScene(const ShotScene &scene, ShotDesign design, const QString &out, QSize size,
              const QString &language, std::optional<int> scheme)
{
    if (!language.isEmpty())
        storeLanguage(language);
    std::unique_ptr<TMainForm> form;
    // A start of the program's window, after the window before it closed as at a quit.
    const auto start = [&]() -> TMainForm * {
        if (form)
            form->close();
        form.reset();
        form = std::make_unique<TMainForm>(MainFormStart{scene.arguments});
        form->resize(size);
        form->showInStoredState();
        return QTest::qWaitForWindowExposed(form.get()) ? form.get() : nullptr;
    };
    if (!start()) {
        std::fprintf(stderr, "%s: the main window was not shown\n", qPrintable(scene.name));
        return false;
    }
    ShotContext ctx(*form, out, design, scheme, start);
    bool done = true;
    try {
        ctx.settle(500);
        scene.run(ctx);
    } catch (const ShotFailure &failure) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(scene.name), qPrintable(failure.message));
        done = false;
    }
    for (const QString &file : ctx.savedFiles())
        std::printf("  %s\n", qPrintable(file));
    // Texts looked up that the language's table lacks: shown in English unless the gateway
    // named them (page and row names come from the profile).
    const QSet<QString> misses = untranslatedLookups();
    QStringList missed(misses.begin(), misses.end());
    missed.sort();
    for (const QString &key : std::as_const(missed))
        std::printf("  untranslated: \"%s\"\n", qPrintable(key));
    std::fflush(stdout);
    form->close();
    form.reset();
    // The window saves its accounts and their cached pages as it closes: the next scene starts
    // without them (a first start), and without a gateway a scene left behind to warn about.
    QDir(GetAppDataFolder()).removeRecursively();
    return done;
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
    options.addOption({QStringLiteral("language"),
                       QStringLiteral("Language code the windows start in (en, de, fr, ...)."),
                       QStringLiteral("code")});
    options.addOption({QStringLiteral("size"), QStringLiteral("Window size, e.g. 400x650."),
                       QStringLiteral("WxH"), QStringLiteral("1280x800")});
    options.addOption({QStringLiteral("scheme"),
                       QStringLiteral("Colour scheme (0 to 6) of the design one pictures."),
                       QStringLiteral("n")});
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

    const QSize size = sizeOption(options.value(QStringLiteral("size")));
    const QString language = options.value(QStringLiteral("language"));
    const std::optional<int> scheme =
        options.isSet(QStringLiteral("scheme"))
            ? std::optional<int>(options.value(QStringLiteral("scheme")).toInt())
            : std::nullopt;
    publishVideoLibraryLocation();
    prepareWebEngine();
    int failed = 0;
    for (const ShotScene &scene : chosen) {
        std::printf("%s\n", qPrintable(scene.name));
        for (ShotDesign each : designs)
            failed += runScene(scene, each, out, size, language, scheme) ? 0 : 1;
    }
    return failed == 0 ? 0 : 1;
}
