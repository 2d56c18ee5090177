/*
 * Checks the points where the program hands something to the desktop: opening an address or file,
 * raising its window and playing a sound. The decision about an address is tested apart from the
 * opening, so no browser starts. Window raising goes through a replaceable hook, which the test
 * counts.
 */
#include "core/DialogHooks.h"
#include "core/OutsidePrograms.h"

#include "core/AlertSound.h"
#include "core/OrvixBase.h"
#include "support/TestFolders.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

struct OpenUrlCase
{
    QString text;
    bool allowed;
    QString target;
};

TEST(OutsideProgramsTest, OpenUrlOpensWebAddressesAndOurOwnFilesOnly)
{
    orvixtest::ScratchFolder data;
    orvixtest::ScratchFolder elsewhere;
    const QString folder = data.path();
    for (const QString &path :
         {data.file("export.csv"), data.file("new&file.txt"), elsewhere.file("secret.txt")})
        QFile(path).open(QIODevice::WriteOnly);
    // A link inside the data folder that leads out of it: link/secret.txt exists, yet must be
    // refused because its real place is elsewhere.
    QFile::link(elsewhere.path(), data.file(QStringLiteral("link")));
    // Begins with the data folder's path but climbs out to the neighbouring scratch folder, so
    // comparing the start of the text isn't enough.
    const QString outside = folder + "../" + QDir(elsewhere.path()).dirName() + "/secret.txt";
    // Characters with a meaning to a shell must come through unchanged.
    const QString odd = QStringLiteral("http://host/a b;c'd\"e&f=$(g)");

    const OpenUrlCase cases[] = {
        {"www.example.com/path?q=1", true, "http://www.example.com/path?q=1"},
        {"HTTPS://Example.com/X", true, "HTTPS://Example.com/X"},
        {"http://example.com", true, "http://example.com"},
        {"  https://example.com/x  ", true, "https://example.com/x"},
        {"localhost:8080/x", true, "http://localhost:8080/x"},
        {"192.168.1.5:80", true, "http://192.168.1.5:80"},
        {odd, true, odd},
        {"open https://example.com/a", true, "https://example.com/a"},
        {"OPEN " + folder + "export.csv", true, data.file("export.csv")},
        {"open " + folder + "new&amp;file.txt", true, folder + "new&file.txt"},
        {"", false, {}},
        {"http://", false, {}},
        {"javascript:alert(1)", false, {}},
        {"file:///etc/passwd", false, {}},
        {"mailto:someone@example.com", false, {}},
        {"ftp://example.com/x", false, {}},
        {"smb:", false, {}},
        {"open /etc/passwd", false, {}},
        {"open /Applications", false, {}},
        {"open " + outside, false, {}},
        {"open " + folder + "missing.txt", false, {}},
        {"open " + folder + "link/secret.txt", false, {}},
        {"open relative.txt", false, {}},
        {"open file:///etc/passwd", false, {}},
        {"open -x", false, {}},
    };
    for (const OpenUrlCase &c : cases) {
        const OpenUrlDecision decision = DecideOpenUrl(c.text, folder);
        EXPECT_EQ(decision.allowed, c.allowed) << c.text.toStdString();
        EXPECT_EQ(decision.target, c.target) << c.text.toStdString();
        // A reason is given exactly when the request is refused.
        EXPECT_EQ(decision.reason.isEmpty(), c.allowed) << c.text.toStdString();
    }
    // Without a data folder no file qualifies, not even one that was allowed above.
    EXPECT_FALSE(DecideOpenUrl("open " + folder + "export.csv", QString()).allowed);
}

TEST(OutsideProgramsTest, BringAppToFrontAsksTheMainWindow)
{
    dialogHooks() = DialogHooks{};
    BringAppToFront(); // no main window: nothing happens
    int asked = 0;
    dialogHooks().bringToFront = [&asked] { ++asked; };
    BringAppToFront();
    EXPECT_EQ(asked, 1);
    // The hook refers to the local counter, so it must not outlive this test.
    dialogHooks() = DialogHooks{};
}

TEST(OutsideProgramsTest, MissingAlertSoundIsIgnored)
{
    EXPECT_TRUE(AlertSoundSource(QStringLiteral("no such sound")).isEmpty());
    EXPECT_TRUE(AlertSoundSource(QString()).isEmpty());
    for (const char *name : {"bell", "Door bell_2-b"})
        EXPECT_TRUE(IsPlainSoundName(name)) << name;
    // A sound name is a bare name, without folder, extension or accented letters.
    for (const char *name : {"", "../bell", "a/b", "bell.mp3", "b\\c", "caf\u00e9"})
        EXPECT_FALSE(IsPlainSoundName(QString::fromUtf8(name))) << name;
    PlayAlertSound(QStringLiteral("no such sound"));
}

} // namespace
