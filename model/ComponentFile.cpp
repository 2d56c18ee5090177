// The component file "components.<n>.ocf": the page component tree of one account.
#include "model/ComponentFile.h"

#include "core/CompressedFile.h"
#include "core/DialogHooks.h"
#include "core/FileFormatError.h"
#include "core/TypedValueFile.h"
#include "core/TypedValueStream.h"
#include "model/TorvixPageComponent.h"

namespace {

const QString headerPrefix = QStringLiteral("orvixComponentFileVersion");
// The record layout written; older ones are still read.
constexpr int writtenVersion = 2;
const QString header = headerPrefix + QLatin1Char(' ') + QString::number(writtenVersion);
const QString repeatKind = QStringLiteral("linkedpage");
// Far beyond any configuration; a damaged or hostile file must not exhaust the stack or the
// memory.
constexpr int maxNesting = 64;
constexpr int maxRecords = 100000;

[[noreturn]] void wrongFormat()
{
    throw FileFormatError("Wrong file format");
}

// A file of a newer program may hold records this one cannot read: it is refused whole, like
// any damaged cache, never half read.
int headerVersion(const QString &text)
{
    bool ok = false;
    const int version = text.mid(headerPrefix.size() + 1).toInt(&ok);
    if (!ok || version < 1 || version > writtenVersion)
        throw FileFormatError("unsupported version");
    return version;
}

} // namespace

void TorvixPageComponent::SaveToFile(const QString &fn)
{
    try {
        TypedValueWriter writer;
        writer.writeText(header);
        ComponentFileWriting state;
        SaveToWriter(writer, state);
        SaveCompressedFile(fn, writer.bytes());
    } catch (const CompressedFileError &) {
        ShowWarning(QStringLiteral("Could not write local components file."));
    }
}

void TorvixPageComponent::SaveToWriter(TypedValueWriter &w, ComponentFileWriting &state)
{
    const auto written = state.donelist.constFind(this);
    if (written != state.donelist.cend()) {
        w.writeText(QString());
        w.writeText(repeatKind);
        w.writeInteger(*written);
        return;
    }
    ++state.vnr;
    for (const QString *text : {&Name, &cType, &statusgroup, &sendgroup, &value, &extra, &extraraw})
        w.writeText(*text);
    w.writeInteger(iex);
    state.donelist.insert(this, int(state.donelist.size()));
    w.writeListStart();
    for (TorvixPageComponent *child : childeren)
        child->SaveToWriter(w, state);
    w.writeListEnd();
}

void TorvixPageComponent::LoadFromFile(const QString &fn)
{
    ComponentFileReading state;
    if (LoadTypedValueFile(fn, [&](TypedValueReader &r) { LoadFromReader(r, state); }))
        Init();
}

void TorvixPageComponent::LoadFromReader(TypedValueReader &r, ComponentFileReading &state)
{
    if (++state.records > qMin<qint64>(maxRecords, honestRecords(r)))
        wrongFormat();
    QString text = r.readText();
    // Only the file's first value can be the header, so no caption is ever taken for one.
    if (state.records == 1 && text.left(headerPrefix.size()) == headerPrefix) {
        state.version = headerVersion(text);
        text = r.readText();
    }
    Name = text;
    cType = r.readText();
    if (cType != repeatKind) {
        readFullRecord(r, state);
        return;
    }
    const int number = r.readInteger();
    if (number < 0 || number >= state.donelist.size())
        wrongFormat();
    linkedpage = state.donelist.at(number);
    if (state.openRecords.contains(linkedpage))
        wrongFormat(); // a node listed below itself
}

void TorvixPageComponent::readFullRecord(TypedValueReader &r, ComponentFileReading &state)
{
    ++state.vnr;
    for (QString *text : {&statusgroup, &sendgroup, &value, &extra})
        *text = r.readText();
    if (state.version < 2) {
        extraraw.clear();
        iex = 0;
    } else {
        extraraw = r.readText();
        iex = r.readInteger();
    }
    state.donelist.append(this);
    if (state.openRecords.size() >= maxNesting)
        wrongFormat();
    state.openRecords.append(this);
    r.readListStart();
    while (!r.endOfList()) {
        auto *child = new TorvixPageComponent(this);
        child->LoadFromReader(r, state);
        if (child->linkedpage) {
            childeren.append(child->linkedpage);
            delete child;
        } else {
            childeren.append(child);
        }
    }
    r.readListEnd();
    state.openRecords.removeLast();
    Init();
}
