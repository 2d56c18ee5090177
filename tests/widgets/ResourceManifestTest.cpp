/*
 * Checks the reader of the tab-separated resource manifest, first on small texts written here and
 * then on the manifest built into the program. The same rows can be reached in several ways:
 * parse() reads everything and reports bad lines, findIn() looks for one name in the raw UTF-8
 * bytes, and builtin() and builtinEntry() serve the built-in data. The tests hold these ways
 * against each other, so a change to the row rules in one of them has to be made in the others
 * too.
 */
#include "widgets/ResourceManifest.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Seven columns, of which the fourth, the size, is empty and so gives an invalid QSize. The row
// ends with its own newline because the tests join further rows directly to it.
const QString goodRow = QStringLiteral("IM007\ticon\tmdi:lightbulb\t\tlights\tlamp\tcells\n");

} // namespace

TEST(ResourceManifest, ReadsRowsAndSkipsCommentsAndBadRows)
{
    QStringList errors;
    const ResourceManifest manifest = ResourceManifest::parse(
        QStringLiteral("# comment\n\n") + goodRow +
            QStringLiteral("linen4\tpicture\tpaint:texture:linen4\t512x512\tdemo\tlinen\tstore\n"
                           "short\trow\n"
                           "im007\ticon\tmdi:power\t\tlights\ttwice\tcells\n"
                           "nosource\tpicture\t\t\tg\ts\tu\n"),
        &errors);
    ASSERT_EQ(manifest.entries().size(), 2);
    EXPECT_EQ(errors, QStringList({QStringLiteral("line 5: expected 7 columns"),
                                   QStringLiteral("line 6: name given twice"),
                                   QStringLiteral("line 7: name or source missing")}));
    const ManifestEntry *linen = manifest.find(QStringLiteral("LINEN4"));
    ASSERT_NE(linen, nullptr);
    EXPECT_EQ(linen->source, QStringLiteral("paint:texture:linen4"));
    EXPECT_EQ(linen->size, QSize(512, 512));
    EXPECT_FALSE(manifest.find(QStringLiteral("IM007"))->size.isValid());
    EXPECT_EQ(manifest.find(QStringLiteral("im007"))->source, QStringLiteral("mdi:lightbulb"));
    EXPECT_EQ(manifest.find(QStringLiteral("missing")), nullptr);
}

// Finding the rows of one name reads as the whole manifest does: comments, bad rows before a
// good one, a name given twice, any case, white space around a name, Windows line ends, a name
// that begins a longer one, a name beyond ASCII and a last line without its end.
TEST(ResourceManifest, FindingOneNameAgreesWithReadingAll)
{
    const QString text = QStringLiteral("# IM007\tcomment\n\n"
                                        "short\trow\n"
                                        "short\tpicture\tpaint:a\t\tg\ts\tu\n") +
                         goodRow +
                         QStringLiteral("im007\ticon\tmdi:power\t\tlights\ttwice\tcells\n"
                                        "IM0070\ticon\tmdi:power\t\tlights\tlonger\tcells\r\n"
                                        "  Spaced \tpicture\tsvg:s.svg\t10x20\tg\ts\tu\r\n"
                                        "nosource\tpicture\t\t\tg\ts\tu\n"
                                        "nosource\tpicture\tsvg:n.svg\t\tg\ts\tu\n"
                                        "Grüße\tsound\twav:g.wav\t\tg\ts\tu\n"
                                        "last\tsound\twav:l.wav\t\tg\ts\tu");
    const ResourceManifest whole = ResourceManifest::parse(text);
    const QByteArray bytes = text.toUtf8();
    // Besides names that exist, the list has near misses: "IM00" only begins other names, "#
    // IM007" is the first cell of a comment line and "row" stands in a second column. The full
    // parse supplies the expected answer for each.
    for (const char *name :
         {"IM007", "im007", "IM0070", "IM00", "short", "spaced", "SPACED", "nosource", "GRÜßE",
          "grüße", "last", "missing", "", "#", "# IM007", "row"}) {
        SCOPED_TRACE(name);
        const ManifestEntry *expected = whole.find(QString::fromUtf8(name));
        const std::optional<ManifestEntry> found =
            ResourceManifest::findIn(bytes, QString::fromUtf8(name));
        // Asserted in both directions, since found may be dereferenced below only when the full
        // parse has the name as well.
        ASSERT_EQ(found.has_value(), expected != nullptr);
        if (expected) {
            EXPECT_TRUE(*found == *expected) << found->source.toStdString();
        }
    }
    // A fixed answer beside the comparison, which would also pass if both readers were wrong
    // alike: the first nosource row lacks its source, so the second one counts.
    EXPECT_EQ(ResourceManifest::findIn(bytes, QStringLiteral("nosource"))->source,
              QStringLiteral("svg:n.svg"));
}

TEST(ResourceManifest, BuiltinEntriesAreTheWholeManifestsEntries)
{
    for (const ManifestEntry &entry : ResourceManifest::builtin().entries()) {
        for (const QString &name : {entry.name, entry.name.toUpper(), entry.name.toLower()}) {
            const ManifestEntry *found = ResourceManifest::builtinEntry(name);
            ASSERT_NE(found, nullptr) << name.toStdString();
            EXPECT_TRUE(*found == entry) << name.toStdString();
        }
        // These are pointers, so the test asks for the very same entry whatever the case, not just
        // for an equal copy.
        EXPECT_EQ(ResourceManifest::builtinEntry(entry.name),
                  ResourceManifest::builtinEntry(entry.name.toUpper()));
    }
    for (const char *missing : {"IM999", "", "manifest", "IM00"})
        EXPECT_EQ(ResourceManifest::builtinEntry(QString::fromLatin1(missing)), nullptr) << missing;
}

TEST(ResourceManifest, BuiltinManifestIsCleanAndCoversEveryIconNumber)
{
    ASSERT_FALSE(ResourceManifest::builtin().entries().isEmpty());
    // The resource is parsed again here because this call of parse() hands over the list of
    // errors.
    QFile file(QStringLiteral(":/images/manifest.tsv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList errors;
    const ResourceManifest manifest =
        ResourceManifest::parse(QString::fromUtf8(file.readAll()), &errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();

    QSet<int> icons;
    for (const ManifestEntry &entry : manifest.entries()) {
        EXPECT_TRUE(QStringList({QStringLiteral("icon"), QStringLiteral("picture"),
                                 QStringLiteral("animation"), QStringLiteral("sound")})
                        .contains(entry.kind))
            << entry.name.toStdString();
        EXPECT_FALSE(entry.shows.isEmpty() || entry.usedBy.isEmpty()) << entry.name.toStdString();
        if (entry.kind == QLatin1String("picture") || entry.kind == QLatin1String("animation")) {
            EXPECT_TRUE(entry.size.isValid()) << entry.name.toStdString();
        }
        // The number follows the two-letter prefix: "IM007" gives 7. A name without a number there
        // gives 0, which the final count catches.
        if (entry.kind == QLatin1String("icon"))
            icons.insert(entry.name.mid(2).toInt());
    }
    for (int number = 1; number <= 486; ++number) {
        const bool gap = number == 91 || (number >= 93 && number <= 100);
        EXPECT_EQ(icons.contains(number), !gap) << number;
    }
    // The gaps are 91 and 93 to 100, nine numbers, which leaves 477. As the loop has looked only
    // at 1 to 486, this count is what rejects a number outside that range.
    EXPECT_EQ(icons.size(), 486 - 9);
}
