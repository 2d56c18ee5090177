#pragma once

#include <QString>
#include <memory>
#include <vector>

class TypedValueReader;
class TypedValueWriter;
struct FrameFileReading;

// One screen frame of a profile configuration as the controller keeps it and the
// account's frame file ("layouts.<n>.ocf") holds it: a vertical stack ("v"), a horizontal
// row ("h") or a page frame ("p"), with its child frames. The view tree builds its frame
// widgets from these records.
// What a frame record holds of its own frame; the frame widgets carry the same.
struct FrameFields
{
    QString frameAlign = QStringLiteral("d");
    QString frameType = QStringLiteral("p");
    QString framePt = QStringLiteral("r");
    qint32 framePv = 0;
    qint32 framePm = 0;
    qint32 frameId = -1;
    qint32 frameTarget = -1;
    qint32 framePage = -1;
    qint32 baseframeid = 0;
};

struct FrameRecord : FrameFields
{
    // The most frames a profile or a frame file may hold: far beyond any home, and a bound on
    // what a damaged or hostile one can make us build (every page frame builds a page).
    static constexpr int maxFrames = 1000;

    std::vector<std::unique_ptr<FrameRecord>> childeren;

    // Appends a child record and returns it.
    FrameRecord &addChild();

    // SaveToFile passes write failures on (CompressedFileError) and keeps the old file.
    // LoadFromFile does nothing without the file and throws FileFormatError on a damaged one.
    void SaveToFile(const QString &fn) const;
    void LoadFromFile(const QString &fn);
    void SaveToWriter(TypedValueWriter &w) const;
    void LoadFromReader(TypedValueReader &r);

private:
    void readRecord(TypedValueReader &r, FrameFileReading &state);
};
