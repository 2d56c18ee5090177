/*
 * Writes a tree of frame records to a compressed file and reads it back depth first, each record's
 * own fields before its list of children. No field names are written, so the writer and readRecord
 * must keep the same order. One FrameFileReading passes through the whole recursion, so its counts
 * cover the file, not a single record.
 */
#include "model/FrameRecord.h"

#include "core/CompressedFile.h"
#include "core/FileFormatError.h"
#include "core/TypedValueFile.h"
#include "core/TypedValueStream.h"

struct FrameFileReading
{
    int frames = 0;
    int depth = 0;
};

namespace {

const QString recordVersion = QStringLiteral("V002");
// Far beyond any screen; a damaged or hostile file must not exhaust the stack or the memory
// (every page frame builds a page of its own).
constexpr int maxNesting = 64;
constexpr int maxFrames = 100;

[[noreturn]] void wrongFormat()
{
    throw FileFormatError("Wrong file format");
}

} // namespace

FrameRecord &FrameRecord::addChild()
{
    childeren.push_back(std::make_unique<FrameRecord>());
    return *childeren.back();
}

void FrameRecord::SaveToFile(const QString &fn) const
{
    TypedValueWriter writer;
    SaveToWriter(writer);
    SaveCompressedFile(fn, writer.bytes());
}

void FrameRecord::SaveToWriter(TypedValueWriter &w) const
{
    w.writeText(recordVersion);
    w.writeText(frameType);
    w.writeText(framePt);
    for (const qint32 number : {baseframeid, framePv, framePm, frameId, frameTarget, framePage})
        w.writeInteger(number);
    w.writeText(frameAlign);
    w.writeListStart();
    for (const auto &child : childeren)
        child->SaveToWriter(w);
    w.writeListEnd();
}

void FrameRecord::LoadFromFile(const QString &fn)
{
    LoadTypedValueFile(fn, [this](TypedValueReader &r) { LoadFromReader(r); });
}

void FrameRecord::LoadFromReader(TypedValueReader &r)
{
    FrameFileReading state;
    readRecord(r, state);
}

void FrameRecord::readRecord(TypedValueReader &r, FrameFileReading &state)
{
    // Checked before anything of the record is read. The root enters at depth 0, so 64 nested
    // levels pass and a record at depth 64 is refused.
    if (++state.frames > qMin<qint64>(maxFrames, honestRecords(r)) || state.depth >= maxNesting)
        wrongFormat();
    const QString first = r.readText();
    // Decided for each record: without the version mark the first text already is the frame type,
    // and no alignment follows, so "d" stands in.
    const bool versioned = first == recordVersion;
    frameType = versioned ? r.readText() : first;
    framePt = r.readText();
    for (qint32 *number : {&baseframeid, &framePv, &framePm, &frameId, &frameTarget, &framePage})
        *number = r.readInteger();
    frameAlign = versioned ? r.readText() : QStringLiteral("d");
    r.readListStart();
    ++state.depth;
    while (!r.endOfList())
        addChild().readRecord(r, state);
    --state.depth;
    r.readListEnd();
}
