#pragma once

#include "core/PositionTable.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

class TypedValueReader;
class TypedValueWriter;

// The numbers of one gateway picture of an account's profile configuration ("limage"):
// all the index holds of an entry besides its texts.
struct ImageRecord
{
    qint32 identifier = 0;
    qint32 profile = 0;
    qint32 version = 0;   // a change makes the store fetch the picture again
    qint32 itype = 0;     // readers ask for the type they expect; icons are type 1
    bool loaded = false;  // its file is on disk
    bool loading = false; // asked for and not answered; never stored
};
Q_DECLARE_TYPEINFO(ImageRecord, Q_PRIMITIVE_TYPE);

// A gateway picture with its texts, as the profile configuration lists it.
struct TImageInfo : ImageRecord
{
    QString localName; // kept in the index, not used
    QString LoadURL;   // its own download address; empty when the gateway serves it
};
Q_DECLARE_TYPEINFO(TImageInfo, Q_RELOCATABLE_TYPE);

// What the index files and the picture cache are called, relative to the data folder.
// Every name is made of numbers only, so nothing from the gateway becomes a path.
QString imageIndexFileName(int account);         // "ImageInfo.<n>.dat"
QString accountImageFolderName(int account);     // "LImages/a<n>"
QString imageFileName(const ImageRecord &entry); // "p<profile>i<identifier>.dat"

// One index record, always written with the -2 marker followed by version and URL.
// The older record without marker has the version in fourth place and no URL.
void writeImageInfo(TypedValueWriter &writer, const TImageInfo &entry);
TImageInfo readImageInfo(TypedValueReader &reader);

// The pictures of one account's index, in their order, found by id in constant time.
// An index of a million entries is read at start, so it keeps the bytes it was read from
// and a few numbers per entry; an entry's texts are read from those bytes when asked for.
class ImageIndex
{
public:
    qsizetype size() const { return m_records.size(); }
    bool isEmpty() const { return m_records.isEmpty(); }
    const QList<ImageRecord> &records() const { return m_records; }
    const ImageRecord &at(qsizetype position) const { return m_records.at(position); }
    // The entry with its texts.
    TImageInfo entry(qsizetype position) const;

    // Position of the last entry with that identifier, or -1.
    qsizetype find(int id) const;
    // Position of the first entry from position from on that is neither loaded nor
    // being loaded, or -1.
    qsizetype nextToLoad(qsizetype from = 0) const;

    void append(const TImageInfo &entry);
    void markLoading(qsizetype position);
    void markLoaded(qsizetype position);
    // Every entry being loaded is to be loaded again: the answers it waits for will not come.
    void forgetLoading();
    // Drops the entries whose place in gone is set (gone has one place per entry).
    void remove(const QList<bool> &gone);

    // Replaces the index with the records up to the list end. Throws TypedValueError on
    // damaged values; the records read before stay.
    void read(TypedValueReader &reader);
    void write(TypedValueWriter &writer) const;

private:
    // Fills the look-up anew, or enters the entry at that position.
    void reindex();
    void enter(qsizetype position);

    QList<ImageRecord> m_records;
    // Where each entry's texts are: the place its record starts in m_bytes, or with
    // ownTexts set, its place in m_ownTexts (entries added while running).
    QList<quint32> m_texts;
    QByteArray m_bytes;
    QList<std::pair<QString, QString>> m_ownTexts; // local name, URL
    PositionTable m_positions;                     // the last entry of every id
};

// How a new profile configuration changes the index of the account whose current
// profile is profile: pictures of other profiles and pictures whose version or type
// changed leave the index; pictures not (or no longer) in it are added as new.
struct ImageIndexUpdate
{
    ImageIndex index;          // the index afterwards
    QList<TImageInfo> removed; // the entries that left it, for their files
};
ImageIndexUpdate updateImageIndex(ImageIndex index, const QList<TImageInfo> &incoming,
                                  qint32 profile);

// The built-in picture that stands for a gateway picture while a demo runs; empty for
// ids the demo profiles do not use.
QString demoPictureName(int id);
