#pragma once

#include "core/ColorRoutines.h"
#include "gateway/IImageStore.h"
#include "model/ImageIndex.h"

#include <QImage>
#include <QList>
#include <QObject>

class QLabel;
class TorvixPageComponent;
class TypedValueReader;
class TypedValueWriter;

// The one image store of the program: the built-in icons and pictures, the pictures of
// the bundle's Images folder, and the pictures the gateway's profile configuration lists,
// downloaded once per account and kept with an index file in the data folder.
//
// The index in memory belongs to one account (the current one when Load ran) and always
// agrees with that account's files: it follows the account when accounts exchange places
// and is emptied when the account's images are cleared. Pictures are fetched one at a
// time through the controller, each request after the previous answer.
// Main thread only; a null QImage means "no picture".
class TLocalImages : public QObject, public IImageStore
{
    Q_OBJECT
public:
    // Becomes the process-wide store (LocalImages()) while it lives.
    explicit TLocalImages(QObject *parent = nullptr);
    ~TLocalImages() override;

    // The built-in picture of that name, or the bundle's "Images/<name>" file: fitted into
    // size with its aspect kept, at its natural size when size is invalid.
    static QImage getResourceImage(const QString &name, QSize size = QSize());
    // getResourceImage tinted with the colour (unless the colour is 0).
    static QImage imageNamedOfColor(const QString &name, ArgbColor color);

    // Icon code 1 to 998 is a built-in icon; 999 is the gateway picture imageId of
    // type 1, scaled to an icon. Inverted when invert is set.
    QImage getIcon(int code, int imageId, bool invert) const;
    // The gateway picture id when its entry has that type and its file exists; while a
    // demo runs, the built-in picture that stands for it.
    QImage getImage(int id, int type) const;
    // Shows the gateway picture in label, playing it when it is an animated GIF.
    // Nothing happens for a null label or an id of another type or not in the index.
    void setImageToImage(QLabel *label, int id, int type) const;

    // The icon a page's options name (Image, IInv, IconID); null for other components.
    QImage getPageImage(const TorvixPageComponent &page) const;

    // The entry with that identifier that comes last in the index, or nullptr.
    const ImageRecord *findImageInfo(int id) const;
    const ImageIndex &info() const { return m_index; }
    // The account whose index is in memory.
    int account() const { return m_account; }

    void SaveToWriter(TypedValueWriter &writer) const;
    // Replaces the index with the records up to the list end; throws TypedValueError on
    // damaged values.
    void LoadFromReader(TypedValueReader &reader);
    // Reads the current account's index. A damaged file leaves the index empty (and
    // says so in the log): its pictures are then fetched again.
    void Load();
    // Writes the whole index atomically; false (and a log line) when that failed. Asked
    // from another thread, the save is handed to the main thread (and true returned).
    bool Save();

    // Brings the index in line with a new profile configuration of the current account's
    // profile, deletes the files of pictures that left it and starts fetching the
    // missing ones.
    void processImageArray(const QList<TImageInfo> &incoming) override;
    // Asks the controller for the first picture neither loaded nor being loaded, while the
    // index's account is the one shown (not a demo, not another account the settings
    // dialog looks at): pictures come from the gateway of the account shown.
    void tryLoadNextImage() override;
    // The controller's answer (a successful reply) for a picture it was asked for: bytes
    // that decode as a picture become its file; other bytes leave the entry skipped
    // until the next Load, and an answer for an entry no longer waiting (the index was
    // loaded again) is dropped. Then the index is saved and the next picture asked for.
    // A failed request goes to tryLoadNextImage instead.
    void parseData(int id, const QByteArray &bytes) override;
    // The pictures being loaded are loaded again later: their answers are dropped.
    void accountTurnEnded() override;

    // Forgets the images of account n: its index file and its picture folder (and the
    // index in memory when it is n's). For changed connection data and removed accounts.
    void ClearImagesOfAccount(int n) override;
    // Exchanges the index files and picture folders of accounts a and b.
    void switchAccountImages(int a, int b) override;

private:
    QString indexPath(int account) const;
    QString folderPath(int account) const;
    QString picturePath(const ImageRecord &entry) const;
    bool storePicture(const ImageRecord &entry, const QByteArray &bytes) const;

    // Replaces the index in memory.
    void setIndex(ImageIndex index);

    ImageIndex m_index;
    qsizetype m_loadFrom = 0; // every entry before it is loaded or being loaded
    int m_account = 0;
};

// The store of the running program, or nullptr while none exists.
TLocalImages *LocalImages();
