#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

// One row of the manifest of built-in icons, pictures and sounds.
struct ManifestEntry
{
    QString name;   // as views ask for it ("IM007", "design01icon2", "chime")
    QString kind;   // "icon", "picture" or "sound"
    QString source; // how it is made: "mdi:glyph[+badge]", "svg:file", "paint:painter[:args]",
                    // "icon:number" (another name for a numbered icon) or "wav:file"
    QSize size;     // natural size of a picture (and of an icon the build draws); else invalid
    QString group;  // what family it belongs to
    QString shows;  // what the picture shows or the sound sounds like
    QString usedBy; // the part of the program that asks for it

    friend bool operator==(const ManifestEntry &, const ManifestEntry &) = default;
};

// The manifest "resources/images/manifest.tsv": one tab-separated row per
// resource, '#' starts a comment line. Names are looked up without regard to
// case, as the image store matches resource names.
class ResourceManifest
{
public:
    // Rows that cannot be read are skipped and described in errors.
    static ResourceManifest parse(const QString &text, QStringList *errors = nullptr);
    // The manifest compiled into the program, read whole on first use.
    static const ResourceManifest &builtin();
    // The entry of the built-in manifest with that name, as builtin().find(name) gives it, read
    // from the manifest's text the first time the name is asked for; nullptr when there is none.
    // A start asks for a few entries: reading all rows for them took a noticeable share of it.
    static const ManifestEntry *builtinEntry(const QString &name);
    // The entry parse(text).find(name) gives, reading only the rows of that name.
    static std::optional<ManifestEntry> findIn(QByteArrayView text, const QString &name);

    const ManifestEntry *find(const QString &name) const;
    const QList<ManifestEntry> &entries() const { return m_entries; }

private:
    static ResourceManifest read(const QString &text, QStringList *errors, bool textKept);

    QList<ManifestEntry> m_entries;
    QHash<QString, qsizetype> m_index;
};
