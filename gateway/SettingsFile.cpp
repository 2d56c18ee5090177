/*
 * Loads and saves the program's settings as a compressed stream of strings: a header, the numbered
 * values, the selected account's index, the account count and then the accounts. One table,
 * slots(), describes how each value is written and read, so both directions share its order, and
 * valuesOfVersion tells which values an older header holds. Loading fills the caller's record as
 * far as the content allows, returns a failure text and leaves at least one account with a valid
 * index. Saving writes the newest header with the full table.
 */
#include "gateway/SettingsFile.h"
#include "core/CompressedFile.h"
#include "core/FileFormatError.h"
#include "core/Localisation.h"
#include "core/NumberRoutines.h"
#include "core/PathExchange.h"
#include "core/SettingsPin.h"
#include "core/StreamStrings.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QThread>
#include <array>
#include <cmath>
#include <functional>

namespace {

using Values = KanzoSettingsValues;

// A settings file holds a few accounts; anything near this is damaged or hostile.
constexpr qsizetype maxSettingsBytes = 16 * 1024 * 1024;
// The smallest stored account is more than one empty counted string.
constexpr qint64 minAccountBytes = 4;

const QString errorInSettingsFile = QStringLiteral("Error in settings file");
const QString wrongFileFormat = QStringLiteral("Wrong file format");

// Which of the values 2 to 22 each header holds, as bits by value number.
constexpr quint32 span(int first, int last)
{
    // Value n is bit n, so span(5, 9) gives 0x3E0, and number 22 still fits in 32 bits.
    quint32 bits = 0;
    for (int number = first; number <= last; ++number)
        bits |= 1u << number;
    return bits;
}

// Indexed by the header's position in settingsFileHeaders(), so the two lists must grow together
// and at the end. A file with header c, index 2, holds values 5 to 9, 19 and 20; reading any other
// from it would put the stream out of step.
constexpr std::array<quint32, 12> valuesOfVersion = {
    0,                          // "orvixSettingsV1"
    span(5, 9),                 // b
    span(5, 9) | span(19, 20),  // c
    span(5, 9) | span(19, 21),  // d
    span(5, 9) | span(19, 22),  // e
    span(5, 9) | span(18, 22),  // f
    span(5, 13) | span(18, 22), // g
    span(5, 14) | span(18, 22), // h
    span(4, 14) | span(18, 22), // i
    span(4, 15) | span(18, 22), // j
    span(4, 22),                // k
    span(2, 22),                // l
};

qint32 decimalInteger(const QString &text)
{
    // Empty text, text that is no number and values outside 32 bits all throw, which ends the load
    // at that point.
    bool ok = false;
    const qint32 value = text.toInt(&ok, 10);
    if (!ok)
        throw ConversionError("'" + text.toStdString() + "' is not a valid integer value");
    return value;
}

QString flagText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// The scale is written with the system's decimal separator and read with either.
QString scaleText(float scale)
{
    // Seven significant digits; 1.25 becomes "1,25" where the decimal separator is a comma.
    QString text = QString::number(double(scale), 'g', 7);
    text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return text;
}

float scaleFrom(const QString &text)
{
    try {
        // "1,5" and "1.5" both give 1.5; "0", a negative number or unreadable text gives 1, so a
        // bad scale does not fail the load.
        const float scale = float(StrToFloatAnySep(text));
        // A scale that cannot size a font counts as unreadable.
        return std::isfinite(scale) && scale > 0 ? scale : 1.0f;
    } catch (const ConversionError &) {
        return 1.0f;
    }
}

QString languageFrom(const QString &code)
{
    // Reading this value switches the running program's language. If the code cannot be loaded,
    // the current language is loaded again, and the record then names that one.
    if (LoadLanguage(code))
        setCurrentLanguage(code);
    else
        LoadLanguage(currentLanguage());
    return currentLanguage();
}

// One stored value: its number in file order and how it maps to the record.
struct Slot
{
    int number;
    std::function<QString(const Values &)> write;
    std::function<void(Values &, const QString &)> read;
};

Slot textSlot(int number, QString Values::*field)
{
    return {number, [=](const Values &v) { return v.*field; },
            [=](Values &v, const QString &text) { v.*field = text; }};
}

Slot integerSlot(int number, qint32 Values::*field)
{
    return {number, [=](const Values &v) { return QString::number(v.*field); },
            [=](Values &v, const QString &text) { v.*field = decimalInteger(text); }};
}

Slot flagSlot(int number, bool Values::*field)
{
    // Anything but "0" reads as true, an empty string included.
    return {number, [=](const Values &v) { return flagText(v.*field); },
            [=](Values &v, const QString &text) { v.*field = text != QLatin1String("0"); }};
}

const std::vector<Slot> &slots()
{
    // The order of the rows is the order in the file, for reading and writing alike. A new value
    // needs a new header and its own row in valuesOfVersion, or older files would be read out of
    // step.
    static const std::vector<Slot> table = {
        textSlot(2, &Values::DeviceName),
        // Stored, but a load never restores it.
        {3, [](const Values &v) { return flagText(v.DeviceNameChanged); },
         [](Values &, const QString &) {}},
        integerSlot(4, &Values::introdone),
        integerSlot(5, &Values::WinState),
        integerSlot(6, &Values::WinLeft),
        integerSlot(7, &Values::WinTop),
        integerSlot(8, &Values::WinWidth),
        integerSlot(9, &Values::WinHeight),
        // Only ever stored hashed; older files kept the PIN in the clear.
        {10, [](const Values &v) { return SettingsPinForStorage(v.SetupPIN); },
         [](Values &v, const QString &text) { v.SetupPIN = SettingsPinForStorage(text); }},
        flagSlot(11, &Values::PINreqScene),
        flagSlot(12, &Values::PINreqScheduler),
        flagSlot(13, &Values::PINreqAlert),
        flagSlot(14, &Values::PINreqSimu),
        flagSlot(15, &Values::PINreqStyle),
        flagSlot(16, &Values::PINreqFirmwareUpdate),
        flagSlot(17, &Values::PINreqSEM),
        flagSlot(18, &Values::FSButtons),
        flagSlot(19, &Values::autosnap),
        flagSlot(20, &Values::autohide),
        {21, [](const Values &v) { return scaleText(v.GSF); },
         [](Values &v, const QString &text) { v.GSF = scaleFrom(text); }},
        {22, [](const Values &) { return currentLanguage(); },
         [](Values &v, const QString &code) { v.Lang = languageFrom(code); }},
    };
    return table;
}

void setWindowDefaults(Values &values)
{
    const Values defaults;
    values.WinState = defaults.WinState;
    values.WinLeft = defaults.WinLeft;
    values.WinTop = defaults.WinTop;
    values.WinWidth = defaults.WinWidth;
    values.WinHeight = defaults.WinHeight;
}

// Reads as far as the content allows; throws at the first thing that is wrong.
void readSettings(const QByteArray &compressed, Values &values)
{
    QByteArray content = ZlibDecompress(compressed, maxSettingsBytes);
    QBuffer stream(&content);
    stream.open(QIODevice::ReadOnly);
    // indexOf gives -1 for an unknown header and 0 for the first one, which holds no numbered
    // values, only the account part.
    const int version = int(settingsFileHeaders().indexOf(ReadStringFromStream(stream)));
    // Only headers k and l hold values 16 and 17, so these flags are reset and not left over from
    // an earlier load. Most other values absent from an older file keep what the caller's record
    // had.
    values.PINreqFirmwareUpdate = false;
    values.PINreqSEM = false;
    // Neither case supplies window values. For an unknown header they are set before the throw, so
    // the caller still gets the defaults.
    if (version <= 0)
        setWindowDefaults(values);
    if (version < 0)
        throw FileFormatError(wrongFileFormat.toStdString());
    for (const Slot &slot : slots()) {
        // The version is 0 or more here and thus a valid index. A value the header lacks consumes
        // nothing from the stream.
        if (valuesOfVersion[version] & (1u << slot.number))
            slot.read(values, ReadStringFromStream(stream));
    }
    values.accountnr = decimalInteger(ReadStringFromStream(stream));
    const qint32 count = decimalInteger(ReadStringFromStream(stream));
    // The count is checked against what the remaining bytes could hold: with 40 bytes left, more
    // than 10 accounts are refused before any is created.
    if (count < 0 || count > stream.bytesAvailable() / minAccountBytes)
        throw FileFormatError(errorInSettingsFile.toStdString());
    for (qint32 i = 0; i < count; ++i) {
        // Accounts are added one by one, so those read before a damaged one are kept.
        auto account = std::make_unique<TorvixSettings>();
        account->LoadFromStream(stream);
        values.settings.push_back(std::move(account));
    }
}

void addNewAccount(Values &values)
{
    auto account = std::make_unique<TorvixSettings>();
    account->Username.clear();
    account->Password.clear();
    account->SharedKey.clear();
    account->setLocal(QString());
    account->setRemote(QString());
    account->Profile = 0;
    account->Accountname = QStringLiteral("New account");
    values.settings.push_back(std::move(account));
    // Runs only when no account was read, so index 0 selects the new one. Window values that the
    // file did supply are dropped as well.
    values.accountnr = 0;
    setWindowDefaults(values);
}

// The file's bytes. What is no plain file (a pipe would hold the start for good) or cannot be
// read throws FileFormatError, as a damaged file does.
QByteArray settingsBytes(const QString &path)
{
    if (!QFileInfo(path).isFile())
        throw FileFormatError("The settings file is no plain file");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileFormatError("The settings file could not be read: " +
                              file.errorString().toStdString());
    // One byte more than allowed is asked for, so an oversized file shows by its length without
    // being read whole.
    const QByteArray bytes = file.read(maxSettingsBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw FileFormatError("The settings file could not be read: " +
                              file.errorString().toStdString());
    if (bytes.size() > maxSettingsBytes)
        throw FileFormatError(errorInSettingsFile.toStdString());
    return bytes;
}

bool onMainThread()
{
    // Without an application object there is no thread to compare with, and the caller counts as
    // being on the main thread.
    const QCoreApplication *app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

} // namespace

const QStringList &settingsFileHeaders()
{
    static const QStringList headers = {
        QStringLiteral("orvixSettingsV1"),  QStringLiteral("orvixSettingsV1b"),
        QStringLiteral("orvixSettingsV1c"), QStringLiteral("orvixSettingsV1d"),
        QStringLiteral("orvixSettingsV1e"), QStringLiteral("orvixSettingsV1f"),
        QStringLiteral("orvixSettingsV1g"), QStringLiteral("orvixSettingsV1h"),
        QStringLiteral("orvixSettingsV1i"), QStringLiteral("orvixSettingsV1j"),
        QStringLiteral("orvixSettingsV1k"), QStringLiteral("orvixSettingsV1l"),
    };
    return headers;
}

QString readSettingsFile(const QString &path, KanzoSettingsValues &values, int *accountsRead)
{
    values.DeviceNameChanged = false;
    values.settings.clear();
    QString failure;
    const QFileInfo file(path);
    // exists() follows links and is false for a link to nothing; isSymLink() still sends that to
    // settingsBytes, where it fails. No file at all is no failure: the text stays empty and a new
    // account is added.
    if (file.exists() || file.isSymLink()) {
        try {
            readSettings(settingsBytes(path), values);
        } catch (const FileFormatError &error) {
            failure = QString::fromStdString(error.what());
        } catch (const std::exception &) {
            failure = errorInSettingsFile;
        }
    }
    // Counted before a new account is added, so 0 tells the caller that none came from the file.
    if (accountsRead)
        *accountsRead = int(values.settings.size());
    if (values.settings.empty())
        addNewAccount(values);
    // The list is not empty here, so the upper bound is at least 0: with two accounts, a stored 5
    // becomes 1 and -1 becomes 0.
    values.accountnr = qBound(0, values.accountnr, int(values.settings.size()) - 1);
    return failure;
}

QString loadSettingsFile(const QString &path, KanzoSettingsValues &values, int *accountsRead)
{
    const QString failure = readSettingsFile(path, values, accountsRead);
    // The unreadable file has to be out of the way before a later save writes to the same path.
    // When this throws, values has already been filled.
    if (!failure.isEmpty() && !KeepAside(path))
        throw SettingsFileError(failure.toStdString() + "; the file could not be moved aside");
    return failure;
}

void saveSettingsFile(const QString &path, const KanzoSettingsValues &values)
{
    if (!onMainThread())
        throw SettingsFileError("the settings file is only written from the main thread");
    QByteArray content;
    QBuffer stream(&content);
    stream.open(QIODevice::WriteOnly);
    // The newest header promises values 2 to 22, so every row must be written, followed by index,
    // count and accounts in the order readSettings takes them. Value 22 stores the current
    // language, not the record's Lang.
    WriteStringToStream(settingsFileHeaders().constLast(), stream);
    for (const Slot &slot : slots())
        WriteStringToStream(slot.write(values), stream);
    WriteStringToStream(QString::number(values.accountnr), stream);
    WriteStringToStream(QString::number(values.settings.size()), stream);
    for (const auto &account : values.settings)
        account->SaveToStream(stream);
    try {
        SaveFileAtomically(path, ZlibCompress(content, 9));
    } catch (const CompressedFileError &error) {
        throw SettingsFileError(error.what());
    }
}
