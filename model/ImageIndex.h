#pragma once

#include <QHash>
#include <QList>
#include <QString>

class TypedValueReader;
class TypedValueWriter;

// One gateway picture of an account's profile configuration ("limage").
// The numbers come first: an index of a million entries is a million of these.
struct TImageInfo
{
    qint32 identifier = 0;
    qint32 profile = 0;
    qint32 version = 0;   // a change makes the store fetch the picture again
    qint32 itype = 0;     // readers ask for the type they expect; icons are type 1
    bool loaded = false;  // its file is on disk
    bool loading = false; // asked for and not answered; never stored
    QString localName;    // kept in the index, not used
    QString LoadURL;      // its own download address; empty when the gateway serves it
};
Q_DECLARE_TYPEINFO(TImageInfo, Q_RELOCATABLE_TYPE);

// What the index files and the picture cache are called, relative to the data folder.
// Every name is made of numbers only, so nothing from the gateway becomes a path.
QString imageIndexFileName(int account);        // "ImageInfo.<n>.dat"
QString accountImageFolderName(int account);    // "LImages/a<n>"
QString imageFileName(const TImageInfo &entry); // "p<profile>i<identifier>.dat"

// One index record, always written with the -2 marker followed by version and URL.
// The older record without marker has the version in fourth place and no URL.
void writeImageInfo(TypedValueWriter &writer, const TImageInfo &entry);
TImageInfo readImageInfo(TypedValueReader &reader);

// Position of the last entry with that identifier, or -1.
int findImageInfo(const QList<TImageInfo> &index, int id);
// The position of the last entry of every identifier, for look-ups by the thousand.
QHash<int, qsizetype> lastPositions(const QList<TImageInfo> &index);

// Position of the first entry from position from on that is neither loaded nor being
// loaded, or -1.
int nextImageToLoad(const QList<TImageInfo> &index, qsizetype from = 0);

// How a new profile configuration changes the index of the account whose current
// profile is profile: pictures of other profiles and pictures whose version or type
// changed leave the index; pictures not (or no longer) in it are added as new.
struct ImageIndexUpdate
{
    QList<TImageInfo> index;   // the index afterwards
    QList<TImageInfo> removed; // the entries that left it, for their files
};
ImageIndexUpdate updateImageIndex(QList<TImageInfo> index, const QList<TImageInfo> &incoming,
                                  qint32 profile);

// The built-in picture that stands for a gateway picture while a demo runs; empty for
// ids the demo profiles do not use.
QString demoPictureName(int id);
