#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class DockLayout;
class TypedValueReader;
class TypedValueWriter;
struct FrameFileReading;

// One screen frame: a vertical stack ("v") or a horizontal row ("h") of child frames, or a
// page frame ("p") that shows a page stack. Child frames are the frame's child widgets and
// are freed with it. The page stack itself belongs to the view tree and joins the page
// frames there; until then a page frame stays empty.
class TorvixFrame : public QWidget
{
    Q_OBJECT
public:
    explicit TorvixFrame(QObject *AOwner, QWidget *parent = nullptr);
    ~TorvixFrame() override;

    QPointer<QWidget> layout; // the layout view the tree is attached to
    QList<TorvixFrame *> childeren;
    QPointer<QObject> xOwner;
    QString frameAlign = QStringLiteral("d");
    QString frameType = QStringLiteral("p");
    QString framePt = QStringLiteral("r");
    qint32 framePv = 0;
    qint32 framePm = 0;
    qint32 frameId = -1;
    qint32 frameTarget = -1;
    qint32 framePage = -1;
    qint32 baseframeid = 0;

    // Appends a child frame; the frame becomes its parent widget and owner.
    void addChildFrame(TorvixFrame *child);

    // SaveToFile passes write failures on (CompressedFileError) and keeps the old file.
    // LoadFromFile does nothing without the file and throws FileFormatError on a damaged one.
    void SaveToFile(const QString &fn) const;
    void LoadFromFile(const QString &fn);
    void SaveToWriter(TypedValueWriter &w) const;
    void LoadFromReader(TypedValueReader &r);
    void Init() {}

    // Attaches the tree to the layout view, this frame inside bparent.
    void setLayout(QWidget *blayout, QWidget *bparent);
    // Sizes, docks, shows and hides the child frames, recursively.
    void doLayout(QObject *Sender);

    // -2 stands for baseframeid.
    TorvixFrame *getFrameById(int idtf);
    TorvixFrame *getFirstVisibleFrame();
    bool hasMultipleFrames() const;
    bool isVis() const;

    void willShow();
    void willHide();

private:
    void readRecord(TypedValueReader &r, FrameFileReading &state);
    void sizeChildren(bool vertical);
    bool isPageFrame() const;

    DockLayout *m_dock;
};
