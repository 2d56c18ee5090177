/*
 * Keeps the current account's pictures on disk, with an index of them, and gives views their icons
 * and pictures. processImageArray merges an incoming list into the index, deletes the files of
 * dropped pictures and starts fetching. From then on tryLoadNextImage asks for one picture and
 * parseData stores the answer and asks for the next, until none is left. Picture paths go by
 * m_account, which Load sets and switchAccountImages moves along. In a demo run getImage answers
 * with built-in pictures and nothing is fetched.
 */
#include "widgets/TLocalImages.h"
#include "core/NumberRoutines.h"
#include "core/OptionStrings.h"
#include "model/TorvixPageComponent.h"

#include "core/CompressedFile.h"
#include "core/FileFormatError.h"
#include "core/OrvixBase.h"
#include "core/OrvixLog.h"
#include "core/PathExchange.h"
#include "core/TorvixSettings.h"
#include "core/TypedValueFile.h"
#include "core/TypedValueStream.h"
#include "model/IKanzo.h"
#include "widgets/BitmapRoutines.h"
#include "widgets/BuiltinImages.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMovie>
#include <QThread>

namespace {

TLocalImages *store = nullptr;

// The player an image control gets for its first animated GIF, kept as its child.
const QString gifPlayerName = QStringLiteral("gifPlayer");

int currentAccountNr()
{
    return Kanzo() ? Kanzo()->currentAccountNr() : 0;
}

qint32 currentProfile()
{
    const TorvixSettings *account = Kanzo() ? Kanzo()->currentAccount() : nullptr;
    return account ? account->Profile : 0;
}

bool demoRuns()
{
    return Kanzo() && Kanzo()->demoNumber() != 0;
}

} // namespace

TLocalImages *LocalImages()
{
    return store;
}

TLocalImages::TLocalImages(QObject *parent)
    : QObject(parent)
{
    store = this;
    setImageStore(this);
}

TLocalImages::~TLocalImages()
{
    // A store made later may have taken this one's place; it then stays registered.
    if (store == this) {
        store = nullptr;
        setImageStore(nullptr);
    }
}

QImage TLocalImages::getPageImage(const TorvixPageComponent &page) const
{
    // The icon from the options "Image" (prefix and icon number), "IconID" and "IInv".
    bool hasImage = false;
    const QString image = GetOptionValue(page.extra, QStringLiteral("Image"), &hasImage);
    if (!page.isPage() || !hasImage)
        return {};
    bool inverted = false;
    GetOptionValue(page.extra, QStringLiteral("IInv"), &inverted);
    const int id = StrToIntSafe(GetOptionValue(page.extra, QStringLiteral("IconID")), 0);
    // mid(2) skips the two characters of the prefix, so a prefix followed by "12" gives code 12.
    // Text that is no number falls back to 0, for which getIcon has no icon.
    return getIcon(StrToIntSafe(image.mid(2), 0), id, inverted);
}

QImage TLocalImages::getResourceImage(const QString &name, QSize size)
{
    return BuiltinImages::namedPicture(name, size);
}

QImage TLocalImages::imageNamedOfColor(const QString &name, ArgbColor color)
{
    QImage image = getResourceImage(name);
    if (color != 0)
        colorBitmap(image, color);
    return image;
}

QImage TLocalImages::getIcon(int code, int imageId, bool invert) const
{
    QImage icon;
    // Codes 1 to 998 are built-in icons and 999 is the account's own picture imageId, of type 1.
    // With any other code, or 999 without a positive id, the icon stays null.
    if (code >= 1 && code <= 998)
        icon = BuiltinImages::builtinIcon(code);
    else if (code == 999 && imageId > 0)
        icon = scaleBitmap(getImage(imageId, 1));
    if (invert)
        invertBitmap(icon);
    return icon;
}

QImage TLocalImages::getImage(int id, int type) const
{
    if (demoRuns())
        return getResourceImage(demoPictureName(id)); // an empty name gives no picture
    const ImageRecord *entry = findImageInfo(id);
    if (!entry || entry->itype != type)
        return {};
    return loadBitmapFile(picturePath(*entry));
}

void TLocalImages::setImageToImage(QLabel *label, int id, int type) const
{
    const ImageRecord *entry = findImageInfo(id);
    if (!label || !entry || entry->itype != type)
        return;
    const QString file = picturePath(*entry);
    // The player is found again by its name, so a label that shows one GIF after another reuses it
    // instead of gathering players.
    auto *player = label->findChild<QMovie *>(gifPlayerName, Qt::FindDirectChildrenOnly);
    if (isAnimatedGif(file)) {
        if (!player) {
            player = new QMovie(label);
            player->setObjectName(gifPlayerName);
        }
        player->stop();
        player->setFileName(file);
        label->setMovie(player);
        player->start();
        return;
    }
    // The player stays the label's child for a later GIF; without the stop it would run on unseen
    // behind the still picture.
    if (player)
        player->stop();
    label->setPixmap(QPixmap::fromImage(loadBitmapFile(file)));
}

// The pointer leads into m_index, so use it before the index is changed or replaced.
const ImageRecord *TLocalImages::findImageInfo(int id) const
{
    const qsizetype at = m_index.find(id);
    return at < 0 ? nullptr : &m_index.at(at);
}

void TLocalImages::setIndex(ImageIndex index)
{
    m_index = std::move(index);
    // The old position belongs to the old index; the search for pictures to load starts over with
    // the new one.
    m_loadFrom = 0;
}

void TLocalImages::SaveToWriter(TypedValueWriter &writer) const
{
    m_index.write(writer);
}

void TLocalImages::LoadFromReader(TypedValueReader &reader)
{
    m_loadFrom = 0;
    m_index.read(reader);
}

void TLocalImages::Load()
{
    // Set before anything else, since the index path, the picture paths and the check in
    // tryLoadNextImage all depend on it.
    m_account = currentAccountNr();
    setIndex({});
    const QString path = indexPath(m_account);
    try {
        LoadTypedValueFile(path, [this](TypedValueReader &reader) { LoadFromReader(reader); });
    } catch (const FileFormatError &error) {
        // Half an index could call pictures loaded that belong to nothing in it.
        setIndex({});
        Log(QStringLiteral("LocalImages.Load: the image index %1 is damaged (%2); "
                           "its pictures will be fetched again")
                .arg(path, QString::fromUtf8(error.what())));
    }
}

bool TLocalImages::Save()
{
    // A call from another thread is queued to the store's own thread. The true it returns means
    // only that the save was handed over, not that it was written.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this] { Save(); }, Qt::QueuedConnection);
        return true;
    }
    TypedValueWriter writer;
    SaveToWriter(writer);
    try {
        SaveCompressedFile(indexPath(m_account), writer.bytes());
        return true;
    } catch (const CompressedFileError &error) {
        Log(QStringLiteral("LocalImages.Save: %1").arg(QString::fromUtf8(error.what())));
        return false;
    }
}

void TLocalImages::processImageArray(const QList<TImageInfo> &incoming)
{
    ImageIndexUpdate update = updateImageIndex(m_index, incoming, currentProfile());
    // The records removed are no longer in the new index, so this is the last point at which their
    // file names are known.
    for (const TImageInfo &gone : std::as_const(update.removed))
        QFile::remove(picturePath(gone));
    setIndex(std::move(update.index));
    Save();
    tryLoadNextImage();
}

void TLocalImages::tryLoadNextImage()
{
    IKanzo *kanzo = Kanzo();
    // The current account can differ from the one whose index is held here. Fetching then would
    // put one account's pictures into the other's folder.
    if (!kanzo || demoRuns() || kanzo->currentAccountNr() != m_account)
        return;
    const qsizetype next = m_index.nextToLoad(m_loadFrom);
    // The next search starts where this one stopped. With nothing left it starts at the end, until
    // m_loadFrom is set back to 0.
    m_loadFrom = next < 0 ? m_index.size() : next;
    if (next < 0)
        return;
    // Marked before the request goes out, because parseData drops an answer whose entry is not
    // marked as loading.
    m_index.markLoading(next);
    kanzo->getLocalImage(m_index.entry(next));
}

void TLocalImages::parseData(int id, const QByteArray &bytes)
{
    // Only what was asked for is taken: an answer that arrives after the index was
    // loaded again (another account) has no entry waiting for it.
    const qsizetype at = m_index.find(id);
    // The file is stored first, so an entry is marked loaded only when its picture is on disk. If
    // storing fails, the fetching still goes on with the next picture.
    if (at >= 0 && m_index.at(at).loading && storePicture(m_index.at(at), bytes))
        m_index.markLoaded(at);
    Save();
    tryLoadNextImage();
}

void TLocalImages::accountTurnEnded()
{
    // Requests still unanswered are forgotten and the search goes back to the first entry, so
    // those pictures can be asked for again.
    m_index.forgetLoading();
    m_loadFrom = 0;
}

void TLocalImages::ClearImagesOfAccount(int n)
{
    // Both removals run before either result is looked at, so a failure with the index does not
    // leave the folder untried.
    const bool indexGone = RemovePath(indexPath(n));
    const bool picturesGone = RemovePath(folderPath(n));
    if (!indexGone || !picturesGone)
        Log(QStringLiteral("LocalImages.ClearImagesOfAccount: the images of account %1 "
                           "could not all be deleted")
                .arg(n));
    if (n == m_account)
        setIndex({});
}

void TLocalImages::switchAccountImages(int a, int b)
{
    if (a == b)
        return;
    const QString folder = baseState().appDataFolder;
    const bool indexes =
        ExchangePaths(indexPath(a), indexPath(b), folder + QLatin1String("ImageInfo.dqt"));
    const bool pictures =
        ExchangePaths(folderPath(a), folderPath(b), folder + QLatin1String("LImages/aqt"));
    if (!indexes || !pictures) {
        // An index beside another account's pictures would show those pictures.
        Log(QStringLiteral("LocalImages.switchAccountImages: exchanging the images of "
                           "accounts %1 and %2 failed; both are fetched again")
                .arg(a)
                .arg(b));
        // If the store holds one of the two accounts, this empties its index in memory as well.
        ClearImagesOfAccount(a);
        ClearImagesOfAccount(b);
    }
    // The index in memory follows its files: holding account 1 while 1 and 3 are exchanged, the
    // store goes on as 3. Otherwise the next Save would write it over the other account's index.
    if (m_account == a)
        m_account = b;
    else if (m_account == b)
        m_account = a;
}

QString TLocalImages::indexPath(int account) const
{
    return baseState().appDataFolder + imageIndexFileName(account);
}

QString TLocalImages::folderPath(int account) const
{
    return baseState().appDataFolder + accountImageFolderName(account);
}

QString TLocalImages::picturePath(const ImageRecord &entry) const
{
    return folderPath(m_account) + QLatin1Char('/') + imageFileName(entry);
}

bool TLocalImages::storePicture(const ImageRecord &entry, const QByteArray &bytes) const
{
    // Decoding serves only as a check; the bytes are stored as they came, so an animated GIF keeps
    // its frames.
    if (parseDataToBitmap(bytes).isNull()) {
        Log(QStringLiteral("LocalImages.parseData: picture %1 is no picture we can read")
                .arg(entry.identifier));
        return false;
    }
    // This reason stands when mkpath fails; a failed write replaces it with the error's own text.
    QString failure = QStringLiteral("its folder cannot be made");
    if (QDir().mkpath(folderPath(m_account))) {
        try {
            SaveFileAtomically(picturePath(entry), bytes);
            return true;
        } catch (const CompressedFileError &error) {
            failure = QString::fromUtf8(error.what());
        }
    }
    Log(QStringLiteral("LocalImages.parseData: picture %1 not stored: %2")
            .arg(entry.identifier)
            .arg(failure));
    return false;
}
